#pragma once

#include <vector>

#include "ui/modelview/columnspec.h"

class QTableView;

namespace dravin {

// The nearest whole number to width × percent / 100, exact halves to the even one.
// Worked on whole numbers, so that 7 % of 150 is exactly 10.5 and goes to 10.
int shareOfWidth(int width, int percent) noexcept;

// The same for a share written as a fraction of two decimals (0.07).
int shareOfWidth(int width, double share) noexcept;

// A grid column's width: its share of the grid's client width less one pixel for its
// rule, two for a column drawn narrower, never below zero.
int columnWidth(int clientWidth, double share, bool narrower = false) noexcept;

// Sets every column of the grid to its width for the client width; the last one is
// drawn narrower where asked.
void applyColumnShares(QTableView& view, const std::vector<ColumnSpec>& columns, int clientWidth,
                       bool lastNarrower);

}  // namespace dravin
