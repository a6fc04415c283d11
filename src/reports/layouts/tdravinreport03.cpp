/*
 * Lays out the full 24-column table for either full table size from the designs the caller
 * supplies. The column header is built first, because the headings and the rule lookups index the
 * edges it creates. Each heading is then placed between the rules of its level. Finally each cell
 * position is paired with the field at the same index in fullTableCells to make the detail cells.
 */
#include "reports/layouts/tdravinreport03.h"

#include <vector>

namespace dravin {

TDravinReport03::TDravinReport03(TDravinDataT& data, int variantCode, LayoutGroup group,
                                 const ReportOptions& options, const FrameDesign& frame,
                                 const HeaderDesign& header, const CellPositions& cells,
                                 printed::FullTableSize size)
    : TDravinReport00(data, variantCode, group, options, frame) {
    buildColumnHeader(header);

    // A group heading runs from 1.5 down to its group line. Headings under a rule start 0.8 below
    // it, and name headings end where the column numbers begin.
    constexpr double kTop = 1.5;
    const double bottom = header.numbersTop;
    for (const printed::Heading& h : printed::fullTableHeadings(size)) {
        const QString text = QString::fromUtf8(h.text);
        const Alignment alignment = h.leftAligned ? Alignment::Left : Alignment::Center;
        switch (h.level) {
            case printed::HeadingLevel::Group:
                addHeading(text, h.first, h.last, kTop, groupRuleY(h.first), alignment);
                break;
            case printed::HeadingLevel::SubGroup:
                addHeading(text, h.first, h.last, groupRuleY(h.first) + 0.8, subGroupRuleY(h.first),
                           alignment);
                break;
            case printed::HeadingLevel::Name: {
                // A name heading starts under the sub-group line where a sub-group covers its
                // column, else under the group line.
                const double top = printed::standsUnder(printed::HeadingLevel::SubGroup, h.first)
                                       ? subGroupRuleY(h.first)
                                       : groupRuleY(h.first);
                addHeading(text, h.first, h.last, top + 0.8, bottom, alignment);
                break;
            }
        }
    }

    const auto& fields = printed::fullTableCells();
    std::vector<CellDesign> design;
    // Fields are taken by the cell's own index, so the positions must follow the order of
    // fullTableCells.
    for (size_t i = 0; i < cells.size(); ++i) {
        CellDesign c{fields[i].field, cells[i].first, cells[i].second};
        // Cells 2–5 all stand in column 3, and only the last of them, the room count, draws the
        // column's right rule. Cell 26, the owner, is left-aligned like its heading.
        if (i == 2) {
            c.alignment = Alignment::Right;
            c.lastOfColumn = false;
        } else if (i == 3) {
            c.alignment = Alignment::Left;
            c.lastOfColumn = false;
        } else if (i == 4) {
            c.lastOfColumn = false;
        } else if (i == 26) {
            c.alignment = Alignment::Left;
        }
        design.push_back(c);
    }
    addCells(design);
}

}  // namespace dravin
