#pragma once

#include <QObject>

#include <vector>

#include "ui/modelview/columnspec.h"

class QTableView;

namespace dravin {

// The column widths of a window's grids, each column a share of the grid's client width:
// the layout's shares until the user drags a column edge of a grid, the widths the user
// left from then on, as shares again, so that they follow the window's size.
class GridWidths final : public QObject {
public:
    explicit GridWidths(QObject* parent = nullptr) : QObject(parent) {}

    // The grid with its layout's columns; its last column drawn narrower where asked.
    void addGrid(QTableView* view, const std::vector<ColumnSpec>& columns, bool lastNarrower);
    // Sets every grid's columns for the client width.
    void apply(int clientWidth);

    // The user's shares of a grid (by the order added); empty while it has the layout's.
    const std::vector<double>& userShares(size_t grid) const { return mGrids.at(grid).user; }
    // Takes shares kept from another run; shares that do not fit the columns are ignored.
    void setUserShares(size_t grid, std::vector<double> shares);
    size_t count() const noexcept { return mGrids.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Grid {
        QTableView* view;
        std::vector<double> shares;  // the layout's
        bool lastNarrower;
        std::vector<double> user;
    };
    int widthOf(const Grid& grid, size_t column) const;
    void applyTo(Grid& grid) const;
    void takeUserWidths(Grid& grid);

    std::vector<Grid> mGrids;
    int mClientWidth = 0;
};

}  // namespace dravin
