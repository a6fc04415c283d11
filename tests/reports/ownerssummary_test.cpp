/*
 * Renders the owners' summary layout of a computed demo study to PDF, reads it back as text with
 * pdftotext, and checks it against sums the test works out from the tables itself. The fixture
 * loads the demo study, adds one space whose owner is not in the list, computes, and fixes the
 * print font. pdfText must run before mPageSizes is read, because it fills that vector. The free
 * helpers count regex matches, find a heading's line and pull the two-decimal numbers from a later
 * line. The second test checks the layout's group, variant code and title without rendering.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/feedback.h"
#include "compute/computation.h"
#include "reports/engine/reportrenderer.h"
#include "reports/layouts/tdravinreport06.h"
#include "reporttestsupport.h"
#include "study/exchangefile.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/studyfixture.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

// The demo study with one more space that names no owner of the list, computed, and its
// owners' summary as text read back from the PDF.
class OwnersSummaryTest : public test::StudyFixture {
protected:
    // The order matters: the study is opened before the JSON is loaded into it, and the extra
    // space is added before ComputeAll so that its shares take part in the computed sums.
    OwnersSummaryTest() {
        mData.OpenStudy(mStudiesDir, "T");
        std::ifstream in(test::demoStudyFile(), std::ios::binary);
        loadStudyJson(mData, in);
        // Per the class comment, the owner id 77 is not in the demo list, so this space is
        // expected in the section of spaces without an owner.
        addSpace(3, 10, 7, 40.5, 77);
        SilentFeedback silent;
        mData.DravinT.first();
        ComputeAll(mData, silent);
        // Fixing the font keeps the rendered text from depending on the machine's default font.
        mOptions.printFont = QFont(QStringLiteral("Liberation Sans"), 8);
    }

    // -layout keeps each printed line on one text line, so a heading and its total can be found
    // line by line. The "-" sends the text to standard output. On a tool failure runTool records a
    // failure and this returns empty text.
    QString pdfText() {
        const QString pdf = QString::fromStdString((mTemp / "owners.pdf").string());
        const ReportRenderer renderer(TDravinReport06(mData, mOptions).generate());
        renderer.writePdf(pdf, QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"));
        mPageSizes = test::pdfPageSizes(pdf);
        return test::runTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    }

    // Display text with default options, so names and labels compare equal to what the report
    // prints.
    std::string text(const Table& t, int row, const char* field) {
        return formatValue(t.rowValue(row, *t.def().fieldIndex(field)), {});
    }
    // The raw numeric value, used for ids and the per-mille shares.
    double number(const Table& t, int row, const char* field) {
        return t.rowValue(row, *t.def().fieldIndex(field)).toReal();
    }

    ReportOptions mOptions;
    std::vector<QSizeF> mPageSizes;
};

// Counts non-overlapping matches over the whole text; 0 when there are none.
int count(const QString& text, const QRegularExpression& pattern) {
    int n = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next()) {
        ++n;
    }
    return n;
}

// The first line that starts with the text, or -1.
qsizetype lineStarting(const QStringList& lines, const QString& start) {
    // Trimming matters because layout mode indents lines to their column positions.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(start)) {
            return i;
        }
    }
    return -1;
}

// The three per-mille numbers of the first line at or after `from` that holds `what`.
std::vector<double> sumsAfter(const QStringList& lines, qsizetype from, const QString& what) {
    // An optional minus, any digits, a dot and exactly two decimals, followed by whitespace or the
    // end. For "  12.50   333.33" it yields 12.5 and 333.33, while "1.234" yields nothing. Only
    // the first line holding `what` is read, and all of its numbers are returned; the callers
    // expect three.
    static const QRegularExpression numberPattern(R"((-?\d*\.\d\d)(?=\s|$))");
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!lines[i].contains(what)) {
            continue;
        }
        std::vector<double> numbers;
        for (auto it = numberPattern.globalMatch(lines[i]); it.hasNext();) {
            numbers.push_back(it.next().captured(1).toDouble());
        }
        return numbers;
    }
    return {};
}

TEST_F(OwnersSummaryTest, EveryOwnerAndSpaceOnceWithTheirSums) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const QString pdf = pdfText();
    const QStringList lines = pdf.split(u'\n');
    const Table& owners = mData.OwnersT;
    const Table& spaces = mData.DravinT;

    // 595 × 842 points is A4 portrait.
    ASSERT_FALSE(mPageSizes.empty());
    for (const QSizeF& size : mPageSizes) {
        EXPECT_NEAR(size.width(), 595, 1);  // A4 portrait
        EXPECT_NEAR(size.height(), 842, 1);
    }
    for (int page = 1; page <= static_cast<int>(mPageSizes.size()); ++page) {
        // \b keeps "Σελ-1" from also counting inside "Σελ-12".
        EXPECT_EQ(count(pdf, QRegularExpression(QStringLiteral("Σελ-%1\\b").arg(page))), 1);
    }
    EXPECT_EQ(count(pdf, QRegularExpression("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ")),
              static_cast<int>(mPageSizes.size()));

    // Each owner once, by name and number, followed by the sums of the spaces held.
    std::map<int, int> firstOwnerOf;
    for (int row = 0; row < owners.recordCount(); ++row) {
        // try_emplace keeps the first row for each ID. A later owner row with the same ID gets no
        // spaces credited, so its expected sums stay zero.
        firstOwnerOf.try_emplace(static_cast<int>(number(owners, row, "ID")), row);
    }
    std::vector<std::array<double, 3>> held(static_cast<size_t>(owners.recordCount()));
    std::array<double, 3> unowned{};
    std::array<double, 3> total{};
    for (int row = 0; row < spaces.recordCount(); ++row) {
        // Spaces at or above kFloorTotalXoros are left out of every sum and of the per-line check.
        if (number(spaces, row, "IDXoros") >= kFloorTotalXoros) {
            continue;
        }
        const auto owner = firstOwnerOf.find(static_cast<int>(number(spaces, row, "IDowner")));
        // A space is counted as unowned when its owner id matches no owner or its IDowner text is
        // blank, even if that blank field's number happens to match an ID.
        auto& sums = owner == firstOwnerOf.end() || text(spaces, row, "IDowner").empty()
                         ? unowned
                         : held[static_cast<size_t>(owner->second)];
        // k walks the three share fields in order; each value is added both to its group and to
        // the grand total.
        int k = 0;
        for (const char* f : {"DravinOikopedo", "PosostoDapanes1", "PosostoDapanes2"}) {
            sums[k] += number(spaces, row, f);
            total[k++] += number(spaces, row, f);
        }
        // Each space once: its floor abbreviation, number and kind between wider gaps.
        const QString label = QString::fromStdString(text(spaces, row, "Name2Floor") + " " +
                                                     text(spaces, row, "NumberXoros"));
        const auto* kinds = spaces.def().lookup("NameXoros");
        const QString kind =
            QString::fromStdString(formatValue(spaces.lookupValue(*kinds, row), {}));
        // The label must be preceded by the line start or whitespace, and followed by two or more
        // spaces or the line end. Placeholder example: "A 1 Shop" is not matched inside "XA 1
        // Shop" or "A 1 Shop front".
        const QRegularExpression spaceLine(
            "(^|\\s)" + QRegularExpression::escape(label + " " + kind) + "(\\s{2,}|$)",
            QRegularExpression::MultilineOption);
        EXPECT_EQ(count(pdf, spaceLine), 1) << (label + " " + kind).toStdString();
    }
    // An ASSERT inside the lambda returns only from the lambda, so later owners are still checked.
    // A tolerance of 0.005 is half of the last printed decimal.
    const auto expectSums = [](const std::vector<double>& printed, const std::array<double, 3>& s,
                               const std::string& who) {
        ASSERT_EQ(printed.size(), 3u) << who;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(printed[k], s[k], 0.005) << who << " share " << k;
        }
    };
    for (int row = 0; row < owners.recordCount(); ++row) {
        // The ID is zero-padded to five digits, so ID 7 prints as "00007".
        const QString heading =
            QString::fromStdString(text(owners, row, "Name")) +
            QStringLiteral(" (Αριθμός ID %1)")
                .arg(static_cast<int>(number(owners, row, "ID")), 5, 10, QChar('0'));
        EXPECT_EQ(count(pdf, QRegularExpression(QRegularExpression::escape(heading))), 1)
            << heading.toStdString();
        const qsizetype at = lineStarting(lines, heading);
        ASSERT_GE(at, 0) << heading.toStdString();
        // The sums checked are those on the first total line after the owner's heading.
        expectSums(sumsAfter(lines, at, QStringLiteral("Σύνολο")), held[static_cast<size_t>(row)],
                   heading.toStdString());
    }
    const qsizetype apart = lineStarting(lines, QStringLiteral("Χώροι χωρίς ιδιοκτήτη"));
    ASSERT_GE(apart, 0);
    expectSums(sumsAfter(lines, apart, QStringLiteral("Σύνολο")), unowned, "without owner");
    // The grand total is searched for from the top of the text.
    expectSums(sumsAfter(lines, 0, QStringLiteral("ΓΕΝΙΚΟ ΣΥΝΟΛΟ")), total, "grand total");
    // Over every counted space, each share column must total 1000 per mille.
    EXPECT_NEAR(total[0], 1000, 0.005);
    EXPECT_NEAR(total[1], 1000, 0.005);
    EXPECT_NEAR(total[2], 1000, 0.005);
}

// The layout stands apart from the table's variant codes and names itself.
TEST_F(OwnersSummaryTest, IsNoTableVariant) {
    // Nothing is rendered here, so this test needs no external tools.
    const TDravinReport06 layout(mData, mOptions);
    EXPECT_EQ(layout.layoutGroup(), LayoutGroup::Owners);
    EXPECT_EQ(layout.variantCode(), -1);
    EXPECT_EQ(layout.title(), QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"));
}

}  // namespace
}  // namespace dravin
