#pragma once

class QTableView;

namespace dravin {

// What every grid of the program shares: rows 20 pixels high, column titles with narrow
// margins, so that the designed titles fit the designed column widths, and the delegate
// whose Return commits safely (GridDelegate).
void applyGridLook(QTableView* grid);

}  // namespace dravin
