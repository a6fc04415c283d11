/*
 * Tests of the report layouts that createReportLayout builds for variant codes 0 to 13. LayoutTest
 * opens study "T", fills the general data, adds two owners and sets an 8-point print font. Each
 * test then adds rows, builds a layout for a code, calls generate() and checks the resulting
 * PageModel of pages, placed bands and text items. The helpers match a text item to a band by
 * where its box's top-left corner falls, and printedRows gathers the detail bands of all pages in
 * print order. Some tests also write a PDF through ReportRenderer and read it back with pdftotext
 * or pdffonts.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "reports/engine/reportrenderer.h"
#include "reports/engine/textcontrol.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/layouts/tdravinreport01.h"
#include "reports/layouts/tdravinreport02.h"
#include "reports/layouts/tdravinreport04.h"
#include "reports/layouts/tdravinreport05.h"
#include "reporttestsupport.h"
#include "support/childprocess.h"
#include "support/studyfixture.h"

namespace dravin {
namespace {

using test::pdfPageSizes;
using test::runTool;

// Kind codes: rows of kind 990 and above are total rows, the rest ordinary; the grand total row
// sits on floor 110. Column 1 of a DravinT row holds the kind and column 0 the floor, as the
// checks below read them.
constexpr int kFloorTotal = 990;
constexpr int kGrandTotal = 991;
constexpr int kGrandTotalFloor = 110;

// Texts as a reader sees them: every run of blanks and line breaks one blank.
QString simplified(const QString& text) {
    // Trims the ends and folds each inner run of whitespace into one blank, so a heading printed
    // as "ο/οο", "οικοπέ-", "δου" on three lines reads "ο/οο οικοπέ- δου".
    return text.simplified();
}

// The text items printed inside a placed band.
std::vector<const TextItem*> textsIn(const ReportPage& page, const PlacedBand& band) {
    std::vector<const TextItem*> found;
    for (const auto& t : page.texts) {
        // A box on the band's bottom edge belongs to the next band.
        const double top = t.box.top();
        if (top > band.rect.top() - 0.01 && top < band.rect.bottom() - 0.01 &&
            t.box.left() > band.rect.left() - 0.01 && t.box.left() < band.rect.right()) {
            found.push_back(&t);
        }
    }
    return found;
}

// Returns the first item with that control name, or nullptr; callers treat nullptr as "this row
// prints no such cell".
const TextItem* textIn(const ReportPage& page, const PlacedBand& band, const QString& control) {
    for (const TextItem* t : textsIn(page, band)) {
        if (t->control == control) {
            return t;
        }
    }
    return nullptr;
}

// Every heading of the column header on a page, lines joined by blanks.
QStringList headingTexts(const ReportPage& page) {
    QStringList texts;
    for (const auto& band : test::bandsOf(page, BandKind::ColumnHeader)) {
        for (const TextItem* t : textsIn(page, band)) {
            texts << simplified(t->text());
        }
    }
    return texts;
}

// A study with two floors of spaces, their floor totals and the grand total, as a
// computation leaves them.
class LayoutTest : public test::StudyFixture {
protected:
    // The general data is edited on its first record, and one post() stores the names and the
    // notes together.
    LayoutTest() {
        mData.OpenStudy(mStudiesDir, "T");
        Table& g = mData.GenDataT;
        g.first();
        g.edit();
        g.field("Name1").setString("Πολυκατοικία Ηρώων");
        g.field("Name5").setString("Γραφείο Μελετών Α.Ε.");
        g.field("Name9").setString("Αθήνα, 3 Μαρτίου 2026");
        g.field("Notes1").setString("Οι χώροι μετρήθηκαν επί τόπου.");
        g.post();
        addOwner("Παπαδόπουλος Γεώργιος", 1);
        addOwner("Ιωάννου Μαρία", 2);
        // Tests change only the size, italic flag or line spacing of these options before calling
        // build().
        mOptions.printFont = QFont(QStringLiteral("Liberation Sans"), 8);
    }

    // Ordinary spaces on floors 0 and 1, each floor followed by its total row.
    void addTwoFloors(int spacesPerFloor = 3) {
        for (int floor : {0, 1}) {
            for (int n = 1; n <= spacesPerFloor; ++n) {
                addSpace(floor, 10, n, 50 + n, 1 + n % 2);
            }
            addSpace(floor, kFloorTotal, 0, 150, 0);
        }
        addSpace(kGrandTotalFloor, kGrandTotal, 0, 300, 0);
    }

    // Throws RangeError for codes outside 0 to 13, as RefusesCodesOfNoLayoutOrOfAnother expects.
    std::unique_ptr<TDravinReport00> build(int code) {
        return createReportLayout(mData, code, mOptions);
    }

    // Every call returns the same file in the fixture's temporary folder, so each PDF written
    // overwrites the previous one.
    QString pdfPath(const char* name = "table.pdf") const {
        return QString::fromStdString((mTemp / name).string());
    }

    ReportOptions mOptions;
};

// All detail rows of a model, with the page they fell on.
struct PrintedRow {
    // Points into the generated model's pages, so the model must outlive the rows; the band itself
    // is copied.
    const ReportPage* page;
    PlacedBand band;
};
std::vector<PrintedRow> printedRows(const PageModel& model) {
    std::vector<PrintedRow> rows;
    for (const auto& page : model.pages) {
        for (const auto& band : test::bandsOf(page, BandKind::Detail)) {
            rows.push_back({&page, band});
        }
    }
    return rows;
}

// One variant: its code, the group it must report, the paper size in millimetres as printed, and
// whether floor total rows print.
struct VariantCase {
    int code;
    LayoutGroup group;
    QSizeF paperMm;  // as printed
    bool floorTotals;
};
// Gives gtest a short name for the case in failure messages.
std::ostream& operator<<(std::ostream& os, const VariantCase& c) {
    return os << "code " << c.code;
}

class VariantTest : public LayoutTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTest, PaperOrientationAndTotalRows) {
    const VariantCase& c = GetParam();
    addTwoFloors();
    auto layout = build(c.code);
    EXPECT_EQ(layout->layoutGroup(), c.group);
    EXPECT_EQ(layout->variantCode(), c.code);
    // The expected paper variant is the code minus four times the group's enum value, so each
    // group is taken to start a block of four codes.
    EXPECT_EQ(layout->paperVariant(), c.code - 4 * static_cast<int>(c.group));

    const PageModel model = layout->generate();
    EXPECT_NEAR(model.paperSize.width(), c.paperMm.width(), 0.5);
    EXPECT_NEAR(model.paperSize.height(), c.paperMm.height(), 0.5);

    // Six ordinary rows numbered 1…6; total rows bold and unnumbered.
    const auto rows = printedRows(model);
    // Layouts that print floor totals show all 9 rows. The others leave out the two floor totals
    // and keep 6 ordinary rows plus the grand total.
    ASSERT_EQ(rows.size(), c.floorTotals ? 9u : 7u);
    int ordinary = 0;
    for (const auto& r : rows) {
        // A blank kind becomes an empty string, whose toInt() is 0, so such a row counts as
        // ordinary.
        const QString kind =
            mData.DravinT.rowValue(r.band.row, 1).isBlank()
                ? QString()
                : QString::number(mData.DravinT.rowValue(r.band.row, 1).toInteger());
        const TextItem* serial = textIn(*r.page, r.band, "Serial");
        const TextItem* area = textIn(*r.page, r.band, "AreaClear");
        ASSERT_NE(area, nullptr);
        if (kind.toInt() < kFloorTotal) {
            ++ordinary;
            ASSERT_NE(serial, nullptr);
            // Serials are right-aligned in three characters: the first ordinary row prints "  1".
            EXPECT_EQ(serial->text(), QString::asprintf("%3d", ordinary));
            EXPECT_FALSE(area->font.bold());
        } else {
            EXPECT_TRUE(serial == nullptr || serial->text().isEmpty());
            EXPECT_TRUE(area->font.bold());
            // When a layout prints no floor totals, the only total row it can show is the grand
            // total.
            EXPECT_TRUE(c.floorTotals || kind.toInt() == kGrandTotal);
        }
    }
    EXPECT_EQ(ordinary, 6);
    // The grand total must be the last detail row, after both floors.
    EXPECT_EQ(mData.DravinT.rowValue(rows.back().band.row, 1).toInteger(), kGrandTotal);
    // A left-out row takes no space: rows follow each other without gaps.
    for (size_t i = 1; i < rows.size(); ++i) {
        // Only neighbours on the same page are compared; a row that opens a new page starts below
        // that page's headers.
        if (rows[i].page == rows[i - 1].page) {
            EXPECT_NEAR(rows[i].band.rect.top(), rows[i - 1].band.rect.bottom(), 0.01);
        }
    }
}

// Paper sizes in millimetres, width before height, as the model reports them.
constexpr QSizeF kA4Landscape{297, 210};
constexpr QSizeF kA3Portrait{297, 420};
constexpr QSizeF kA3Landscape{420, 297};
constexpr QSizeF kA2Portrait{420, 594};

INSTANTIATE_TEST_SUITE_P(
    AllCodes, VariantTest,
    ::testing::Values(VariantCase{0, LayoutGroup::Short, kA4Landscape, false},
                      VariantCase{1, LayoutGroup::Short, kA4Landscape, true},
                      VariantCase{2, LayoutGroup::Short, kA3Portrait, false},
                      VariantCase{3, LayoutGroup::Short, kA3Portrait, true},
                      VariantCase{4, LayoutGroup::Expanded, kA3Landscape, false},
                      VariantCase{5, LayoutGroup::Expanded, kA3Landscape, true},
                      VariantCase{6, LayoutGroup::Expanded, kA2Portrait, false},
                      VariantCase{7, LayoutGroup::Expanded, kA2Portrait, true},
                      VariantCase{8, LayoutGroup::FullLarge, kA3Landscape, false},
                      VariantCase{9, LayoutGroup::FullLarge, kA3Landscape, true},
                      VariantCase{10, LayoutGroup::FullLarge, kA2Portrait, false},
                      VariantCase{11, LayoutGroup::FullLarge, kA2Portrait, true},
                      VariantCase{12, LayoutGroup::FullA4, kA4Landscape, false},
                      VariantCase{13, LayoutGroup::FullA4, kA4Landscape, true}));

// -1 and 14 lie outside the 14 codes. Each layout class's constructor also refuses a code that the
// VariantTest table assigns to another group, such as 4 (Expanded) for TDravinReport01.
TEST_F(LayoutTest, RefusesCodesOfNoLayoutOrOfAnother) {
    EXPECT_THROW(build(-1), RangeError);
    EXPECT_THROW(build(14), RangeError);
    EXPECT_THROW(TDravinReport01(mData, 4, mOptions), RangeError);
    EXPECT_THROW(TDravinReport02(mData, 3, mOptions), RangeError);
    EXPECT_THROW(TDravinReport04(mData, 8, mOptions), RangeError);
    EXPECT_THROW(TDravinReport05(mData, 12, mOptions), RangeError);
}

// PDF page sizes are in points, 72 per inch. For example, 297 × 210 mm gives about 842 × 595, so
// each case matches the paper of its code in the VariantTest table to within 1.5 points.
TEST_F(LayoutTest, PdfPagesHaveThePaperOfTheirCode) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addTwoFloors();
    const struct {
        int code;
        QSizeF points;
    } cases[] = {{1, {842, 595}}, {2, {842, 1191}}, {5, {1191, 842}}, {10, {1191, 1684}}};
    for (const auto& c : cases) {
        ReportRenderer(build(c.code)->generate()).writePdf(pdfPath());
        const auto sizes = pdfPageSizes(pdfPath());
        ASSERT_EQ(sizes.size(), 1u) << "code " << c.code;
        EXPECT_NEAR(sizes[0].width(), c.points.width(), 1.5) << "code " << c.code;
        EXPECT_NEAR(sizes[0].height(), c.points.height(), 1.5) << "code " << c.code;
    }
}

// The size the user asks for; the base size and row height the layout settles on; and the size the
// page header label should get.
struct FontCase {
    int code;
    double printSize;
    double baseSize;
    double rowHeight;
    double pageHeaderSize;
    // Above this size the fixed rows of the page header and the column header hold
    // their texts only in a smaller size.
    double headersHold = 99;
};
std::ostream& operator<<(std::ostream& os, const FontCase& c) {
    return os << "code " << c.code << " at " << c.printSize << " pt";
}

class FontTest : public LayoutTest, public ::testing::WithParamInterface<FontCase> {};

// Italic is requested so the test can check that no text the layout sets up copies it from the
// print font.
TEST_P(FontTest, SizesAndRowHeightFollowTheLayoutsLimits) {
    const FontCase& c = GetParam();
    addTwoFloors(1);
    mOptions.printFont.setPointSizeF(c.printSize);
    mOptions.printFont.setItalic(true);
    auto layout = build(c.code);
    EXPECT_DOUBLE_EQ(layout->report().font().pointSizeF(), c.baseSize);
    EXPECT_DOUBLE_EQ(layout->rowHeight(), c.rowHeight);

    const PageModel model = layout->generate();
    const ReportPage& page = model.pages.front();
    const auto rows = printedRows(model);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front().band.rect.height(), c.rowHeight, 0.01);
    const TextItem* area = textIn(page, rows.front().band, "AreaClear");
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(area->font.pointSizeF(), c.baseSize);
    EXPECT_FALSE(area->font.italic());  // ordinary rows are plain

    // The page header is bold alone; title, date and engineer 12-point bold underlined.
    const TextItem& label = test::onlyText(page, "Label1");
    // In FontCase{5, 12, 12, 10, 12, 11} the label would be 12 pt, but the headers hold only 11
    // pt. The label must then print below 12 pt and at no less than 11 pt.
    const double headerSize = std::min(c.pageHeaderSize, c.headersHold);
    if (c.pageHeaderSize <= c.headersHold) {
        EXPECT_DOUBLE_EQ(label.font.pointSizeF(), c.pageHeaderSize);
    } else {
        EXPECT_LT(label.font.pointSizeF(), c.pageHeaderSize);
        EXPECT_GE(label.font.pointSizeF(), headerSize);
    }
    EXPECT_TRUE(label.font.bold());
    EXPECT_FALSE(label.font.italic());
    for (const char* name : {"Title", "Name9", "Engineer"}) {
        const TextItem& t = test::onlyText(page, name);
        EXPECT_DOUBLE_EQ(t.font.pointSizeF(), 12) << name;
        EXPECT_TRUE(t.font.bold() && t.font.underline()) << name;
    }
    const TextItem& remarks = test::onlyText(page, "Remarks");
    EXPECT_TRUE(remarks.font.bold() && remarks.font.underline());
    EXPECT_DOUBLE_EQ(remarks.font.pointSizeF(), c.baseSize);
    const TextItem& number = test::onlyText(page, "Number1");
    EXPECT_TRUE(number.font.bold());
    EXPECT_FALSE(number.font.italic());
    // With the same case, baseSize 12 exceeds headersHold 11, so Number1 and Heading1 share one
    // size in [11, 12) while the rows stay at 12.
    if (c.baseSize <= c.headersHold) {
        EXPECT_DOUBLE_EQ(number.font.pointSizeF(), c.baseSize);
    } else {
        // Headings and numbers shrink together; the rows keep the print size.
        EXPECT_LT(number.font.pointSizeF(), c.baseSize);
        EXPECT_GE(number.font.pointSizeF(), c.headersHold);
        EXPECT_DOUBLE_EQ(test::onlyText(page, "Heading1").font.pointSizeF(),
                         number.font.pointSizeF());
    }
    EXPECT_DOUBLE_EQ(test::onlyText(page, "Notes").font.pointSizeF(), c.baseSize);
    // The footer keeps its own fonts.
    EXPECT_DOUBLE_EQ(test::onlyText(page, "PageNumber").font.pointSizeF(), 8);
    EXPECT_DOUBLE_EQ(test::onlyText(page, "Credit").font.pointSizeF(), 6);
}

// Codes 12 and 13 always report a base of 6 pt, whatever the requested size. Cases 5 and 7 keep
// the large print size but cap rows at 10 and give their headers a limit of 11.
INSTANTIATE_TEST_SUITE_P(
    PrintFonts, FontTest,
    ::testing::Values(FontCase{0, 8, 8, 8, 8}, FontCase{4, 8, 10, 8, 10}, FontCase{8, 8, 8, 8, 8},
                      FontCase{12, 8, 6, 6, 8}, FontCase{1, 12, 8, 8, 8},
                      FontCase{5, 12, 12, 10, 12, 11}, FontCase{9, 12, 8, 8, 8},
                      FontCase{13, 12, 6, 6, 8}, FontCase{2, 6, 6, 6, 6}, FontCase{6, 6, 10, 8, 10},
                      FontCase{10, 6, 6, 8, 6}, FontCase{12, 6, 6, 6, 8}, FontCase{3, 14, 8, 8, 8},
                      FontCase{7, 14, 14, 10, 14, 11}, FontCase{11, 14, 8, 8, 8},
                      FontCase{13, 14, 6, 6, 8}));

// One code from each group, the one with floor totals, shows that the explicit spacing replaces
// the height the font would give.
TEST_F(LayoutTest, ExplicitLineSpacingSetsEveryLayoutsRows) {
    addTwoFloors(1);
    mOptions.useLineSpacing = true;
    mOptions.lineSpacing = 5.5;
    mOptions.printFont.setPointSizeF(12);
    for (int code : {1, 5, 9, 13}) {
        auto layout = build(code);
        EXPECT_DOUBLE_EQ(layout->rowHeight(), 5.5) << code;
        for (const auto& r : printedRows(layout->generate())) {
            EXPECT_NEAR(r.band.rect.height(), 5.5, 0.01) << code;
        }
    }
}

// Code 1 with one space per floor prints 2 ordinary rows, 2 floor totals and the grand total,
// which is 5 rows. Each must still get a positive height when the spacing is zero or negative.
TEST_F(LayoutTest, RowDistanceOfZeroOrLessStillPrints) {
    addTwoFloors(1);
    mOptions.useLineSpacing = true;
    for (double spacing : {0.0, -4.0}) {
        mOptions.lineSpacing = spacing;
        const auto rows = printedRows(build(1)->generate());
        ASSERT_EQ(rows.size(), 5u);
        for (const auto& r : rows) {
            EXPECT_GT(r.band.rect.height(), 0);
        }
    }
}

// Generating the same layout twice must give the same serials and a counter of 7 both times, not
// 14 on the second run.
TEST_F(LayoutTest, SerialNumbersRestartWhenGeneratedAgain) {
    addTwoFloors();
    addSpace(40, 10, 1, 20, 0);  // the future row is an ordinary row too
    auto layout = build(1);
    for (int run = 0; run < 2; ++run) {
        QStringList serials;
        const PageModel model = layout->generate();
        for (const auto& r : printedRows(model)) {
            const TextItem* s = textIn(*r.page, r.band, "Serial");
            serials << (s ? s->text() : QString());
        }
        // Empty fields are the floor totals and the grand total. Serial 7 is the added floor-40
        // row, which prints before the grand total and has no floor total of its own.
        EXPECT_EQ(serials.join('|'), "  1|  2|  3||  4|  5|  6||  7|") << "run " << run;
        EXPECT_EQ(layout->rowCounter(), 7);
    }
}

// No rows are added, so the first code of each group must still print one page with its headers
// and closing. The missing "Σελ-2" confirms that only one page was written.
TEST_F(LayoutTest, EmptyStudyPrintsOnePageWithHeadersClosingAndPageNumber) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    for (int code : {0, 4, 8, 12}) {
        const ReportRenderer renderer(build(code)->generate());
        ASSERT_EQ(renderer.pageCount(), 1) << code;
        const ReportPage& page = renderer.model().pages.front();
        EXPECT_EQ(test::bandsOf(page, BandKind::Detail).size(), 0u);
        EXPECT_EQ(test::bandsOf(page, BandKind::ColumnHeader).size(), 1u);
        EXPECT_EQ(test::bandsOf(page, BandKind::Closing).size(), 1u);
        renderer.writePdf(pdfPath());
        const QString text = runTool("pdftotext", {"-enc", "UTF-8", pdfPath(), "-"});
        for (const char* expected :
             {"ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ", "Πολυκατοικία Ηρώων", "ΙΔΙΟΚΤΗΤΗΣ", "Γενικές Παρατηρήσεις",
              "Οι χώροι μετρήθηκαν επί τόπου.", "Ο ΜΗΧΑΝΙΚΟΣ", "Σελ-1"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
                << code << ": " << expected << "\n"
                << text.toStdString();
        }
        EXPECT_FALSE(text.contains("Σελ-2"));
    }
}

// Only three ordinary rows and no totals. The middle row, whose owner is the long name, must get
// taller than the first row by more than 0.1. The third row, with a short name, returns to the
// first row's height.
TEST_F(LayoutTest, LongOwnerNameWrapsAndGrowsOnlyItsRow) {
    addOwner("ΠΑΠΑΧΡΙΣΤΟΔΟΥΛΟΥ-ΚΩΝΣΤΑΝΤΙΝΙΔΗ ΑΛΕΞΑΝΔΡΑ", 3);
    addSpace(0, 10, 1, 40, 1);
    addSpace(0, 10, 2, 40, 3);
    addSpace(0, 10, 3, 40, 2);
    for (int code : {1, 5, 9, 13}) {
        const PageModel model = build(code)->generate();
        const auto rows = printedRows(model);
        ASSERT_EQ(rows.size(), 3u);
        const double row = rows[0].band.rect.height();
        EXPECT_GT(rows[1].band.rect.height(), row + 0.1) << code;
        EXPECT_NEAR(rows[2].band.rect.height(), row, 0.01) << code;
        const TextItem* owner = textIn(*rows[1].page, rows[1].band, "NameOwner");
        ASSERT_NE(owner, nullptr);
        EXPECT_GT(owner->lines.size(), 1u) << code;
    }
}

// Forty spaces per floor give 83 detail rows. The test requires these to run over more than two
// pages, so each page's repeated bands and its own page number can be checked.
TEST_F(LayoutTest, HeadersOnEveryPageAndClosingOnceAfterTheGrandTotal) {
    addTwoFloors(40);
    const PageModel model = build(1)->generate();
    ASSERT_GT(model.pages.size(), 2u);
    for (const auto& page : model.pages) {
        EXPECT_EQ(test::bandsOf(page, BandKind::PageHeader).size(), 1u);
        EXPECT_EQ(test::bandsOf(page, BandKind::ColumnHeader).size(), 1u);
        EXPECT_EQ(test::bandsOf(page, BandKind::PageFooter).size(), 1u);
        EXPECT_EQ(test::onlyText(page, "PageNumber").text(),
                  QStringLiteral("Σελ-%1").arg(page.number));
    }
    const auto closing = test::allBands(model, BandKind::Closing);
    ASSERT_EQ(closing.size(), 1u);
    // After the grand total row: further down its page, or on the last page.
    ASSERT_EQ(test::bandsOf(model.pages.back(), BandKind::Closing).size(), 1u);
    const auto rows = printedRows(model);
    EXPECT_EQ(mData.DravinT.rowValue(rows.back().band.row, 0).toInteger(), kGrandTotalFloor);
    // When the grand total shares the last page with the closing, the closing must start at or
    // below the grand total's bottom.
    if (rows.back().page == &model.pages.back()) {
        EXPECT_GE(closing.front().rect.top(), rows.back().band.rect.bottom() - 0.01);
    }
}

TEST_F(LayoutTest, HeadingsReadAsDesigned) {
    // The short layout numbers its columns (1) to (14) and has no (15); the expanded one reaches
    // (15), and both full ones reach (24) but not (25).
    const QStringList shortHeadings = headingTexts(build(0)->generate().pages.front());
    for (const char* h : {"α/α", "ΟΡΟΦΟΣ", "ΧΩΡΟΣ-ΧΡΗΣΗ-ΔΩΜΑΤΙΑ", "ΕΠΙΦΑΝΕΙΑ τ.μ", "αναλ. Κ.Χ.",
                          "ΟΓΚΟΣ κ.μ.", "ο/οο οικοπέ- δου", "τ.μ. οικοπέ- δου", "ο/οο K.X",
                          "ο/οο Ανελκυ- στήρα", "ΙΔΙΟΚΤΗΤΗΣ", "(1)", "(14)"}) {
        EXPECT_TRUE(shortHeadings.contains(QString::fromUtf8(h))) << h;
    }
    EXPECT_FALSE(shortHeadings.contains("(15)"));
    // "K.X" in Latin capitals, unlike the Greek "Κ.Χ." of the other headings.
    EXPECT_FALSE(shortHeadings.contains(QString::fromUtf8("ο/οο Κ.Χ")));

    const QStringList expanded = headingTexts(build(4)->generate().pages.front());
    for (const char* h : {"Υψος μ.", "αναλογ. Κ.Χ.", "ο/οο K.X.", "(15)"}) {
        EXPECT_TRUE(expanded.contains(QString::fromUtf8(h))) << h;
    }

    const QStringList fullA4 = headingTexts(build(12)->generate().pages.front());
    const QStringList fullLarge = headingTexts(build(8)->generate().pages.front());
    // The A4 full layout adds "τ.μ." to this heading, while the large full layout keeps it short;
    // each must carry only its own form.
    EXPECT_TRUE(fullA4.contains(QString::fromUtf8("αναλ. Κ.Χ. τ.μ.")));
    EXPECT_FALSE(fullA4.contains(QString::fromUtf8("αναλ. Κ.Χ.")));
    EXPECT_TRUE(fullLarge.contains(QString::fromUtf8("αναλ. Κ.Χ.")));
    EXPECT_FALSE(fullLarge.contains(QString::fromUtf8("αναλ. Κ.Χ. τ.μ.")));
    for (const QStringList* full : {&fullA4, &fullLarge}) {
        for (const char* h :
             {"Συν 1", "Συν 2", "Σ 4", "Συντ. Αντ. Αξίας", "Κοινόχρηστα", "Ανελκυστήρας",
              "Συντ. Κοιν. 3", "Συντ. Ανελκ. 2", "αναλ. Κ.Χ. κ.μ.", "(24)"}) {
            EXPECT_TRUE(full->contains(QString::fromUtf8(h))) << h;
        }
        EXPECT_FALSE(full->contains("(25)"));
    }
}

// Positions and widths are checked exactly, against the report's controls before generate(). Every
// cell's height must equal the row height, and NameOwner is the only cell here with no right rule.
TEST_F(LayoutTest, CellsStandWhereDesignedWithTheirRules) {
    addTwoFloors(1);
    struct {
        int code;
        const char* cell;
        double left;
        double width;
    } cases[] = {{0, "NameOwner", 242.4, 34.1},
                 {4, "Height", 160.6, 19.8},
                 {12, "XCoef5", 238.7, 7.9},
                 {8, "XCoef5", 316.2, 11.4}};
    for (const auto& c : cases) {
        auto layout = build(c.code);
        const ReportControl* cell = layout->report().control(c.cell);
        ASSERT_NE(cell, nullptr) << c.cell;
        EXPECT_DOUBLE_EQ(cell->left(), c.left);
        EXPECT_DOUBLE_EQ(cell->width(), c.width);
        EXPECT_DOUBLE_EQ(cell->height(), layout->rowHeight());
        EXPECT_EQ(cell->rightRule(), std::string(c.cell) != "NameOwner");
    }
    auto expanded = build(4);
    EXPECT_FALSE(expanded->report().control("Name2Floor")->rightRule());
    EXPECT_TRUE(expanded->report().control("NumberofRooms")->rightRule());
    // In the expanded layout Height keeps a fixed height, while AreaClear may grow with its text.
    EXPECT_FALSE(dynamic_cast<TextBoxControl*>(expanded->report().control("Height"))->grows());
    EXPECT_TRUE(dynamic_cast<TextBoxControl*>(expanded->report().control("AreaClear"))->grows());
}

TEST_F(LayoutTest, PdfTextIsRealGreekTextAndPngsShowTheSamePages) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addTwoFloors(40);
    const ReportRenderer renderer(build(9)->generate());
    renderer.writePdf(pdfPath());
    const QStringList pages =
        runTool("pdftotext", {"-enc", "UTF-8", pdfPath(), "-"}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), renderer.pageCount());
    for (int i = 0; i < renderer.pageCount(); ++i) {
        EXPECT_TRUE(pages[i].contains("ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ"));
        EXPECT_TRUE(pages[i].contains("ΣΥΝΙΔΙΟΚΤΗΣΙΑ"));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Σελ-%1").arg(i + 1)));
    }
    EXPECT_TRUE(pages.front().contains("Παπαδόπουλος Γεώργιος"));
    EXPECT_TRUE(pages.back().contains("Ο ΜΗΧΑΝΙΚΟΣ"));
    // The fixture's Liberation Sans must appear in the PDF's font list.
    const QString fonts = runTool("pdffonts", {pdfPath()});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    // pageImages must give one image per page, the same count as the PDF.
    EXPECT_EQ(static_cast<int>(renderer.pageImages(30).size()), renderer.pageCount());
}

}  // namespace
}  // namespace dravin
