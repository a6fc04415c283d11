/*
 * Converts per-grid shares of the client width into pixel column widths, using the layout's shares
 * or, once set, the user's. apply stores the width and resizes every registered grid. A mouse
 * release on a header viewport reads the pixel widths back and keeps them as user shares only if
 * any differs from the computed width. setUserShares restores saved shares, and nothing is resized
 * until apply has given a positive width.
 */
#include "ui/modelview/gridwidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <cmath>

#include "ui/modelview/columnwidth.h"

namespace dravin {

void GridWidths::addGrid(QTableView* view, const std::vector<ColumnSpec>& columns,
                         bool lastNarrower) {
    std::vector<double> shares;
    for (const ColumnSpec& c : columns) {
        shares.push_back(c.share);
    }
    // user starts empty, which makes widthOf use the layout's shares.
    mGrids.push_back({view, std::move(shares), lastNarrower, {}});
    // A drag of a column edge ends with the button's release on the header.
    view->horizontalHeader()->viewport()->installEventFilter(this);
}

void GridWidths::apply(int clientWidth) {
    mClientWidth = clientWidth;
    for (Grid& g : mGrids) {
        applyTo(g);
    }
}

void GridWidths::setUserShares(size_t grid, std::vector<double> shares) {
    Grid& g = mGrids.at(grid);
    // A vector of the wrong length is dropped, so widthOf never indexes past user.
    if (shares.size() != g.shares.size()) {
        return;
    }
    g.user = std::move(shares);
    applyTo(g);
}

int GridWidths::widthOf(const Grid& g, size_t column) const {
    if (!g.user.empty()) {
        // For example, a user share of 0.25 at a client width of 800 gives 200 pixels.
        return static_cast<int>(std::lround(g.user[column] * mClientWidth));
    }
    const bool narrower = g.lastNarrower && column + 1 == g.shares.size();
    return columnWidth(mClientWidth, g.shares[column], narrower);
}

void GridWidths::applyTo(Grid& g) const {
    // Before apply has run, the width is 0 and the columns stay as they are.
    if (mClientWidth <= 0) {
        return;
    }
    for (size_t c = 0; c < g.shares.size(); ++c) {
        g.view->setColumnWidth(static_cast<int>(c), widthOf(g, c));
    }
}

void GridWidths::takeUserWidths(Grid& g) {
    std::vector<double> user;
    bool changed = false;
    for (size_t c = 0; c < g.shares.size(); ++c) {
        const int width = g.view->columnWidth(static_cast<int>(c));
        user.push_back(static_cast<double>(width) / mClientWidth);
        // A click with no drag leaves every width equal to widthOf, so the layout's shares stay in
        // force.
        changed = changed || width != widthOf(g, c);
    }
    if (changed) {
        g.user = std::move(user);
    }
}

bool GridWidths::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && mClientWidth > 0) {
        for (Grid& g : mGrids) {
            if (watched == g.view->horizontalHeader()->viewport()) {
                takeUserWidths(g);
            }
        }
    }
    // Returns false so the header still gets the release and finishes its own resize.
    return false;
}

}  // namespace dravin
