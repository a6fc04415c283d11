#pragma once

#include <vector>

namespace dravin {

// One column of a grid over the space table: the field it shows (a lookup field shows the
// looked-up text), its title, its share of the grid's width and how it looks.
struct GridColumn {
    enum class Look { Normal, Coefficient, Result };
    const char* field;
    const char* title;
    double share;
    bool readOnly = false;
    Look look = Look::Normal;
    bool centred = true;
    bool titleLeft = false;
};

// One tab of the main window: its caption, the grid's name and its columns.
struct SpaceGrid {
    const char* caption;
    const char* grid;
    std::vector<GridColumn> columns;
};

// The five tabs of the main window in order, for the window and for what shows the
// space table as the window does (the CSV export).
const std::vector<SpaceGrid>& spaceGrids();

}  // namespace dravin
