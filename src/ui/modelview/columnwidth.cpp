/*
 * Turns a column's share into a pixel width by whole-number rounding, halves going to the even
 * number, and sets those widths on a table view.
 */
#include "ui/modelview/columnwidth.h"

#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravin {

int shareOfWidth(int width, int percent) noexcept {
    const long long scaled = static_cast<long long>(width) * percent;
    long long q = scaled / 100;
    const long long r = std::llabs(scaled % 100);
    // For example, 250 × 7 = 1750 gives q 17 and r 50; 17 is odd, so the result is 18. A negative
    // product moves one further from zero.
    if (r > 50 || (r == 50 && q % 2 != 0)) {
        q += scaled < 0 ? -1 : 1;
    }
    return static_cast<int>(q);
}

int shareOfWidth(int width, double share) noexcept {
    // The share is rounded to a whole percent first, so 0.07 becomes 7.
    return shareOfWidth(width, static_cast<int>(std::lround(share * 100)));
}

int columnWidth(int clientWidth, double share, bool narrower) noexcept {
    // The subtraction can go below zero for a tiny share, so the width is clamped at 0.
    return std::max(0, shareOfWidth(clientWidth, share) - (narrower ? 2 : 1));
}

void applyColumnShares(QTableView& view, const std::vector<ColumnSpec>& columns, int clientWidth,
                       bool lastNarrower) {
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool narrower = lastNarrower && c + 1 == columns.size();
        view.setColumnWidth(static_cast<int>(c),
                            columnWidth(clientWidth, columns[c].share, narrower));
    }
}

}  // namespace dravin
