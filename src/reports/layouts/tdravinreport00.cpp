/*
 * Builds the banded report that every apportionment layout shares, and gives the concrete layouts
 * the means to place their columns. Construction runs in a fixed order. The constructor sets paper
 * and margins, binds detail rows to the space table and header values to the general-data table,
 * and builds the page header, footer, closing block and empty column-header and detail bands. The
 * layout then calls buildColumnHeader, which fixes the column edges that addHeading, the rule
 * lookups and addCells index, and ends with finishConstruction, which sets fonts and heights on
 * the controls already added. At print time beforeDetail numbers the ordinary rows and styles or
 * hides the total rows.
 */
#include "reports/layouts/tdravinreport00.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "reports/engine/band.h"
#include "reports/engine/fieldcontrol.h"
#include "reports/engine/linecontrol.h"
#include "reports/engine/memocontrol.h"
#include "reports/engine/pagenumbercontrol.h"
#include "reports/engine/paginator.h"
#include "reports/engine/tabledatasource.h"
#include "reports/engine/textcontrol.h"
#include "reports/engine/textmeasurer.h"
#include "reports/layouts/printedtexts.h"
#include "study/tdravindatat.h"

namespace dravin {
namespace {

// Rows whose IDXoros kind is at least this value print as totals; a row of exactly this kind is a
// floor total, which only some paper variants print.
constexpr int kFloorTotalKind = 990;
constexpr double kFooterHeight = 4.2;
// The point size of the title, the date (Name9) and the engineer line.
constexpr double kHeadingPointSize = 12;
constexpr double kCellInset = 0.5;
// The least factor a name cell may shrink to before its words are broken.
constexpr double kNameSmallestScale = 0.75;

// The code, when it belongs to the group.
int codeOfGroup(int code, LayoutGroup group) {
    // A code outside 0–13 already throws inside groupOfCode. The code is returned unchanged so
    // that the check can sit in a constructor's initialiser list.
    if (groupOfCode(code) != group) {
        throw RangeError("Η παραλλαγή πίνακα " + std::to_string(code) + " ανήκει σε άλλη διάταξη.");
    }
    return code;
}

// Codes 2–3 take A3 portrait; 4–5 and 8–9 take A3 landscape; 6–7 and 10–11 take a custom 420 by
// 594 sheet; every other code (0, 1, 12, 13) takes A4 landscape.
PageSetup paperOfCode(int code) {
    switch (code) {
        case 2:
        case 3:
            return PageSetup::a3(QPageLayout::Portrait);
        case 4:
        case 5:
        case 8:
        case 9:
            return PageSetup::a3(QPageLayout::Landscape);
        case 6:
        case 7:
        case 10:
        case 11:
            return PageSetup::custom(420, 594, QPageLayout::Portrait);
        default:
            return PageSetup::a4(QPageLayout::Landscape);
    }
}

// The four style flags at once, as the report's steps set them.
FontStyle styleOf(bool bold, bool underline = false) {
    FontStyle s;
    s.bold = bold;
    s.underline = underline;
    return s;
}

// A caption as wide as its text; given a height, it is set smaller where it would not
// fit that height or the width up to the next text.
TextControl& addLabel(Band& band, const QString& name, const QString& caption, QPointF at,
                      double height = 0) {
    // A width of 0 together with auto-size lets the control take the width of its own text.
    auto& label = band.add<TextControl>(name, caption);
    label.setGeometry(at.x(), at.y(), 0, height);
    label.setAutoSize(true);
    label.setShrinksToFit(true);
    return label;
}

// Only these three fields wrap in the detail row; every other field stays on one line.
bool isNameField(const char* field) {
    for (const char* name : {"Name1Floor", "NameXoros", "NameOwner"}) {
        if (std::string(field) == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Integer division by 4 sorts the codes into groups: 0–3 Short, 4–7 Expanded, 8–11 FullLarge,
// 12–13 FullA4. Owners (4) is never returned, because 13 / 4 is 3.
LayoutGroup groupOfCode(int code) {
    if (code < 0 || code > 13) {
        throw RangeError("Η παραλλαγή πίνακα " + std::to_string(code) +
                         " δεν υπάρχει· οι παραλλαγές είναι από 0 έως 13.");
    }
    return static_cast<LayoutGroup>(code / 4);
}

TDravinReport00::~TDravinReport00() = default;

// The group check runs before the paper is chosen and before the delegated constructor starts, so
// a code from another group throws before any band is built.
TDravinReport00::TDravinReport00(TDravinDataT& data, int variantCode, LayoutGroup group,
                                 const ReportOptions& options, const FrameDesign& frame)
    : TDravinReport00(data, group, paperOfCode(codeOfGroup(variantCode, group)), options, frame) {
    // The code's place within its group of four: code 9 in FullLarge (2) gives 9 − 8 = 1, which
    // prints floor totals.
    mPaperVariant = variantCode - 4 * static_cast<int>(group);
}

TDravinReport00::TDravinReport00(TDravinDataT& data, LayoutGroup group, const PageSetup& paper,
                                 const ReportOptions& options, const FrameDesign& frame)
    : mData(data),
      mOptions(options),
      mLayoutGroup(group),
      mReport(std::make_unique<ReportDefinition>()) {
    mReport->page() = paper;
    mReport->page().setMargins(frame.marginTop, frame.marginBottom, frame.marginLeft,
                               frame.marginRight);
    mReport->setPageFrame(true);
    // Detail rows run over the space table. The general-data table only feeds the header and
    // closing values, each read from its row 0.
    mReport->setDataSource(std::make_shared<TableDataSource>(data.DravinT));
    mGeneral = std::make_shared<TableDataSource>(data.GenDataT);
    // With no IDXoros field, mKindIndex stays −1, and beforeDetail then treats every row as kind
    // 0, an ordinary numbered row.
    if (const auto index = data.DravinT.def().fieldIndex("IDXoros")) {
        mKindIndex = *index;
    }
    buildFrame(frame);
    // Resetting the counter before each print makes numbering start again at 1 on every generate,
    // print or preview.
    mReport->setBeforePrint([this] { mRowCounter = 0; });
    // Both callbacks capture this. Copying is deleted in the class, so the callbacks stay tied to
    // the object that owns the report.
    mReport->setBeforeDetail([this](DetailRowContext& row) { beforeDetail(row); });
}

void TDravinReport00::buildFrame(const FrameDesign& f) {
    auto& header = mReport->addBand(BandKind::PageHeader, f.pageHeaderHeight);
    header.setEdgeRules({.bottom = true});
    // Each text of the page header may take the height down to the next text under it
    // and the width up to the text right of it or the frame; a longer one is set smaller.
    const auto rowHeights = [&f](const std::vector<double>& tops) {
        std::vector<double> heights;
        for (size_t i = 0; i < tops.size(); ++i) {
            // Each row reaches down to the next row's top, and the last row reaches the bottom of
            // the band. For example, tops 2, 7, 12, 17 in a 22-high header give 5, 5, 5, 5.
            heights.push_back((i + 1 < tops.size() ? tops[i + 1] : f.pageHeaderHeight) - tops[i]);
        }
        return heights;
    };
    const std::vector<double> labelHeights =
        rowHeights({f.labels[0].y(), f.labels[1].y(), f.labels[2].y(), f.labels[3].y()});
    const std::vector<double> valueHeights =
        rowHeights({f.values[0].y(), f.values[1].y(), f.values[2].y(), f.values[3].y()});
    const std::vector<double> officeHeights = rowHeights(
        {f.office.y(), f.officeValues[0].y(), f.officeValues[1].y(), f.officeValues[2].y()});
    // The least of all these heights, capped by the header height. finishConstruction sizes the
    // whole header font to it, so the most crowded row sets the size for every text.
    mHeaderRowHeight = f.pageHeaderHeight;
    for (const auto* heights : {&labelHeights, &valueHeights, &officeHeights}) {
        mHeaderRowHeight =
            std::min(mHeaderRowHeight, *std::min_element(heights->begin(), heights->end()));
    }

    for (int i = 0; i < 4; ++i) {
        addLabel(header, QStringLiteral("Label%1").arg(i + 1),
                 QString::fromUtf8(printed::kGeneralLabels[i]), f.labels[i], labelHeights[i]);
    }
    // Each value reads its field from row 0 of the general data, and its control name equals its
    // field name, which is how finishConstruction later finds Name9.
    const auto addValue = [this](Band& band, const QString& field, QPointF at,
                                 double height) -> FieldControl& {
        auto& value = band.add<FieldControl>(field, field);
        value.setSource(mGeneral, 0);
        value.setGeometry(at.x(), at.y(), 0, height);
        value.setAutoSize(true);
        value.setShrinksToFit(true);
        return value;
    };
    for (int i = 0; i < 4; ++i) {
        addValue(header, QStringLiteral("Name%1").arg(i + 1), f.values[i], valueHeights[i]);
    }
    auto& title = header.add<TextControl>("Title", QString::fromUtf8(printed::kTitle));
    title.setAlignment(Alignment::Center);
    // With a title box, the title is centred on f.title.x by moving it left by half the box width.
    // Without a box, f.title.x is its left edge and the text sizes itself.
    if (f.titleBox) {
        title.setGeometry(f.title.x() - f.titleBox->width() / 2, f.title.y(), f.titleBox->width(),
                          f.titleBox->height());
    } else {
        title.setGeometry(f.title.x(), f.title.y(), 0, 0);
        title.setAutoSize(true);
    }
    addLabel(header, "Office", QString::fromUtf8(printed::kOffice), f.office, officeHeights[0]);
    // Name5–Name7 take the heights of the rows under the office label.
    for (int i = 0; i < 3; ++i) {
        addValue(header, QStringLiteral("Name%1").arg(i + 5), f.officeValues[i],
                 officeHeights[i + 1]);
    }
    // Name8 has no entry of its own in officeHeights, so it takes the height computed for Name7's
    // row, which runs from Name7's top to the bottom of the header.
    addValue(header, "Name8", f.officeValues[3], officeHeights[3]);

    auto& footer = mReport->addBand(BandKind::PageFooter, kFooterHeight);
    auto& credit = addLabel(
        footer, "Credit",
        QStringLiteral("Πίνακας από το πρόγραμμα Dravin · κατασκευή: ομάδα Dravin"), {1.1, 0.5});
    credit.font().family = QStringLiteral("Small Fonts");
    credit.font().pointSize = 6;
    credit.font().setStyle(styleOf(true));
    auto& page = footer.add<PageNumberControl>("PageNumber", QStringLiteral("Σελ-"));
    page.setGeometry(f.pageNumber.x(), f.pageNumber.y(), 0, 0);
    page.setAutoSize(true);
    page.font().family = QStringLiteral("Arial");
    page.font().pointSize = 8;
    page.font().setStyle(styleOf(true));

    auto& closing = mReport->addBand(BandKind::Closing, f.closingHeight);
    closing.setEdgeRules({.top = true});
    // Remarks may take the height down to the notes box, the date down to the engineer line, and
    // the engineer label down to the bottom of the band.
    addLabel(closing, "Remarks", QString::fromUtf8(printed::kRemarks), f.remarks,
             f.notes.top() - f.remarks.y());
    auto& notes = closing.add<MemoControl>("Notes");
    notes.setGeometry(f.notes.left(), f.notes.top(), f.notes.width(), f.notes.height());
    addValue(closing, "Name9", f.date, f.engineer.y() - f.date.y());
    addLabel(closing, "Engineer", QString::fromUtf8(printed::kEngineer), f.engineer,
             f.closingHeight - f.engineer.y());

    // Both bands start empty and 0 high. The layout fills them through buildColumnHeader and
    // addCells, and finishConstruction sets the detail height.
    mReport->addBand(BandKind::ColumnHeader, 0);
    mReport->addBand(BandKind::Detail, 0).setEdgeRules({.bottom = true});
}

// This must run before addHeading, groupRuleY, subGroupRuleY and the layout's cells, because they
// read mColumnEdges and mHeader, which are set here.
void TDravinReport00::buildColumnHeader(const HeaderDesign& design) {
    mHeader = design;
    Band& band = *mReport->band(BandKind::ColumnHeader);
    band.setHeight(design.height);
    // The band keeps its height whatever the print font: headings that would not fit
    // it are set smaller, all by the same factor.
    band.setShrinksTogether(true);
    band.setEdgeRules({.top = design.topRule, .bottom = true}, design.ruleWidth);
    const auto vertical = [&](double x, double top) {
        auto& rule = band.add<LineControl>("Rule", LineDirection::Vertical);
        rule.setGeometry(x, top, 0, design.height - top);
        rule.setLineWidth(design.ruleWidth);
    };
    const auto horizontal = [&](const HeaderRule& r) {
        auto& rule = band.add<LineControl>("Rule", LineDirection::Horizontal);
        rule.setGeometry(r.x1, r.y, r.x2 - r.x1, 0);
        rule.setLineWidth(design.ruleWidth);
    };
    // The first line within 1 unit of x on either side gives a vertical rule its top, so a rule
    // standing at the edge of a group still meets that group's line. A rule under no line starts
    // at the first line's y, or at 0 when there is no line.
    const auto coveringY = [](const std::vector<HeaderRule>& lines, double x) {
        for (const auto& l : lines) {
            if (x >= l.x1 - 1 && x <= l.x2 + 1) {
                return l.y;
            }
        }
        return lines.empty() ? 0.0 : lines.front().y;
    };
    for (double x : design.fullRules) {
        vertical(x, 0);
    }
    for (double x : design.groupRules) {
        vertical(x, coveringY(design.groupLines, x));
    }
    for (double x : design.subGroupRules) {
        vertical(x, coveringY(design.subGroupLines, x));
    }
    for (const auto& l : design.groupLines) {
        horizontal(l);
    }
    for (const auto& l : design.subGroupLines) {
        horizontal(l);
    }

    // The column edges are the two sides of the printable area plus every vertical rule, sorted,
    // so n edges make n − 1 numbered columns. For example, rules at 10 and 30 on a 100-wide area
    // give edges 0, 10, 30, 100 and columns (1) to (3). A rule listed twice gives a column of zero
    // width.
    const QRectF printable = mReport->page().printableRect();
    mColumnEdges = {0.0, printable.width()};
    for (const auto* rules : {&design.fullRules, &design.groupRules, &design.subGroupRules}) {
        mColumnEdges.insert(mColumnEdges.end(), rules->begin(), rules->end());
    }
    std::sort(mColumnEdges.begin(), mColumnEdges.end());
    for (size_t c = 0; c + 1 < mColumnEdges.size(); ++c) {
        auto& number = band.add<TextControl>(QStringLiteral("Number%1").arg(c + 1),
                                             QStringLiteral("(%1)").arg(c + 1));
        number.setGeometry(mColumnEdges[c], design.numbersTop,
                           mColumnEdges[c + 1] - mColumnEdges[c],
                           design.height - design.numbersTop);
        number.setAlignment(Alignment::Center);
        number.setShrinksToFit(true);
    }
}

void TDravinReport00::addHeading(const QString& text, int first, int last, double top,
                                 double bottom, Alignment alignment) {
    // Column k spans edges k − 1 to k, so a heading over columns 4–8 runs from edge 3 to edge 8.
    // at() throws std::out_of_range when first is below 1 or last is beyond the column count.
    const double left = mColumnEdges.at(static_cast<size_t>(first - 1));
    const double right = mColumnEdges.at(static_cast<size_t>(last));
    // Left-aligned text keeps 1 unit clear of the rules on each side, centred text 0.3.
    const double inset = alignment == Alignment::Left ? 1.0 : 0.3;
    auto& heading = mReport->band(BandKind::ColumnHeader)
                        ->add<TextControl>(QStringLiteral("Heading%1").arg(first), text);
    heading.setGeometry(left + inset, top, right - left - 2 * inset, bottom - top);
    heading.setAlignment(alignment);
    heading.setWordWrap(true);
    heading.setShrinksToFit(true);
}

// Takes the group line over the column's midpoint, without the 1-unit tolerance that coveringY
// allows. A column under no group line gets the first line's y, or 0 when there are no lines.
double TDravinReport00::groupRuleY(int column) const {
    const double middle = (mColumnEdges.at(static_cast<size_t>(column - 1)) +
                           mColumnEdges.at(static_cast<size_t>(column))) /
                          2;
    for (const auto& l : mHeader.groupLines) {
        if (middle >= l.x1 && middle <= l.x2) {
            return l.y;
        }
    }
    return mHeader.groupLines.empty() ? 0.0 : mHeader.groupLines.front().y;
}

double TDravinReport00::subGroupRuleY(int column) const {
    const double middle = (mColumnEdges.at(static_cast<size_t>(column - 1)) +
                           mColumnEdges.at(static_cast<size_t>(column))) /
                          2;
    for (const auto& l : mHeader.subGroupLines) {
        if (middle >= l.x1 && middle <= l.x2) {
            return l.y;
        }
    }
    // When no sub-group line covers the midpoint, the heading starts under the group line instead.
    return groupRuleY(column);
}

void TDravinReport00::addCells(const std::vector<CellDesign>& cells, const char* fixedHeightField) {
    Band& detail = *mReport->band(BandKind::Detail);
    for (const auto& c : cells) {
        TextBoxControl* cell = nullptr;
        // A null field makes the serial cell, a plain text named "Serial" whose content
        // beforeDetail sets on each row.
        if (c.field == nullptr) {
            cell = &detail.add<TextControl>("Serial");
        } else {
            cell = &detail.add<FieldControl>(c.field, c.field);
        }
        // Top and height stay 0 here; finishConstruction sets both for every detail control.
        cell->setGeometry(c.left, 0, c.width, 0);
        cell->setAlignment(c.alignment);
        // Numbers and codes are never broken but set smaller to fit. Names wrap at
        // blanks; a word too long for its cell is set somewhat smaller rather than
        // broken, and broken only when that is not enough.
        const bool name = c.field != nullptr && isNameField(c.field);
        cell->setWordWrap(name);
        cell->setShrinksToFit(true);
        if (name) {
            cell->setSmallestScale(kNameSmallestScale);
        }
        // Cells reach a little over the rule of the cell before them.
        cell->setInset(kCellInset);
        // Only the cell named by fixedHeightField keeps the row height; every other cell may grow
        // with its text.
        const bool fixed = fixedHeightField != nullptr && c.field != nullptr &&
                           std::string(fixedHeightField) == c.field;
        cell->setGrows(!fixed);
        // A cell with lastOfColumn false shares its column with the next cell and draws no rule
        // between them. The owner cell draws no right rule even when it ends its column.
        if (c.lastOfColumn && (c.field == nullptr || std::string(c.field) != "NameOwner")) {
            cell->setRightRule(true);
        }
    }
}

void TDravinReport00::finishConstruction() {
    ReportDefinition& r = *mReport;

    // The print font, held within the sizes the layout's columns allow.
    QFont base = mOptions.printFont;
    const double size = base.pointSizeF();
    double limited = size;
    // Short, FullLarge and Owners cap the print font at 8 pt and FullA4 at 6 pt, while Expanded
    // raises it to at least 10 pt. For example, a 9 pt font prints at 8 in Short and at 10 in
    // Expanded.
    switch (mLayoutGroup) {
        case LayoutGroup::Short:
        case LayoutGroup::FullLarge:
        case LayoutGroup::Owners:
            limited = std::min(size, 8.0);
            break;
        case LayoutGroup::Expanded:
            limited = std::max(size, 10.0);
            break;
        case LayoutGroup::FullA4:
            limited = std::min(size, 6.0);
            break;
    }
    base.setPointSizeF(limited);
    r.setFont(base);
    r.setTextColor(mOptions.printColor);

    // buildFrame adds all three controls, so these lookups find them for every layout.
    for (const char* name : {"Title", "Name9", "Engineer"}) {
        r.control(name)->font().pointSize = kHeadingPointSize;
    }
    Band& header = *r.band(BandKind::PageHeader);
    header.font().setStyle(styleOf(true));
    // FullA4's header text is set at 8 pt, above its body font, which is at most 6.
    if (mLayoutGroup == LayoutGroup::FullA4) {
        header.font().pointSize = 8;
    }
    // The page header's rows are fixed: its texts keep to one size that fits them.
    const QFont headerFont = header.font().appliedTo(base);
    // The header font, applied over the base font, is only made smaller, never larger, and only
    // when a row of mHeaderRowHeight cannot hold it.
    const double headerSize = TextMeasurer().pointSizeForTextHeight(headerFont, mHeaderRowHeight);
    if (headerSize < headerFont.pointSizeF()) {
        header.font().pointSize = headerSize;
    }
    for (const char* name : {"Title", "Remarks", "Name9", "Engineer"}) {
        r.control(name)->font().setStyle(styleOf(true, true));
    }

    mRowCounter = 0;

    // An explicit line spacing overrides the group's default row height, whatever the font.
    if (mOptions.useLineSpacing) {
        mRowHeight = mOptions.lineSpacing;
    } else {
        switch (mLayoutGroup) {
            case LayoutGroup::Short:
                // A Short row is 8 high when the font is above 6 pt, else 6.
                mRowHeight = limited > 6 ? 8 : 6;
                break;
            case LayoutGroup::Expanded:
                // Expanded never prints below 10 pt, so rows are 8 high at exactly 10 pt and 10
                // high above it.
                mRowHeight = limited == 10 ? 8 : 10;
                break;
            case LayoutGroup::FullLarge:
                mRowHeight = 8;
                break;
            case LayoutGroup::FullA4:
            case LayoutGroup::Owners:
                mRowHeight = 6;
                break;
        }
    }
    // A distance of zero or less leaves rows one line high rather than failing.
    const double cellHeight = std::max(mRowHeight, 0.0);
    Band& detail = *r.band(BandKind::Detail);
    // Every detail control is placed at top 0 with the row height; cells that grow may still
    // exceed that height at print time.
    for (const auto& control : detail.controls()) {
        control->setTop(0);
        control->setHeight(cellHeight);
    }
    detail.setHeight(cellHeight);

    r.band(BandKind::ColumnHeader)->font().setStyle(styleOf(true));

    auto* notes = dynamic_cast<MemoControl*>(r.control("Notes"));
    // The closing band sets no font of its own, so the box takes the base font as it
    // is; naming the family again would bypass the print font's substitution.
    notes->font() = FontOverride{};
    QString text;
    Table& general = mData.GenDataT;
    // The notes come from the first row of the general data; a table that is closed or empty
    // leaves the box blank.
    if (general.isOpen() && !general.isEmpty()) {
        general.first();
        text = QString::fromStdString(general.field("Notes1").asString());
    }
    notes->setContent(text);
}

// Returns an empty string when there is no Title text control.
QString TDravinReport00::title() const {
    const auto* title = dynamic_cast<const TextControl*>(mReport->control("Title"));
    return title ? title->caption() : QString();
}

// A new Paginator runs over the definition on each call.
PageModel TDravinReport00::generate() {
    return Paginator(*mReport).paginate();
}

void TDravinReport00::beforeDetail(DetailRowContext& row) {
    // A row with a blank kind counts as kind 0, an ordinary row.
    const Value kind = mKindIndex >= 0 ? mData.DravinT.rowValue(row.row(), mKindIndex) : Value();
    const int id = kind.isBlank() ? 0 : kind.toInteger();
    if (id < kFloorTotalKind) {
        row.setFontStyle(styleOf(false));
        ++mRowCounter;
        // Right-aligned in three places: row 7 prints as "  7".
        row.setText("Serial", QString::asprintf("%3d", mRowCounter));
        return;
    }
    // Rows of kind 990 and above print bold and carry no serial number, and they do not advance
    // the counter.
    row.setFontStyle(styleOf(true));
    row.setText("Serial", QString());
    // The floor-total kind is hidden unless the paper variant is 1 or 3; the other total kinds
    // always print.
    if (id == kFloorTotalKind && !printsFloorTotals()) {
        row.suppress();
    }
}

}  // namespace dravin
