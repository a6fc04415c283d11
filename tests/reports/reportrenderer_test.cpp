/*
 * Builds a small ReportDefinition, paginates it, and checks ReportRenderer's PDF and raster
 * output. The report is A4 landscape with framed pages, a page header holding a centred,
 * auto-sized title, a column header, 8 mm detail rows from a 25-row in-memory source, and a page
 * footer with the page number. PDF checks read the file back with poppler's pdftotext, pdffonts
 * and pdfinfo through runTool. Image checks sample pixels with inked. Each test starts from the
 * fixture's report, and PdfPaperTest swaps only its page setup.
 */
#include "reports/engine/reportrenderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "reports/engine/fieldcontrol.h"
#include "reports/engine/pagenumbercontrol.h"
#include "reports/engine/paginator.h"
#include "reports/engine/reportdefinition.h"
#include "reports/engine/textcontrol.h"
#include "reporttestsupport.h"
#include "support/childprocess.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

using test::MemoryDataSource;
using test::onlyText;
using test::pdfPageSizes;
using test::runTool;

class ReportRendererTest : public ::testing::Test {
protected:
    ReportRendererTest() {
        mReport.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        mReport.page() = PageSetup::a4(QPageLayout::Landscape);
        mReport.setPageFrame(true);
        auto& title = mReport.addBand(BandKind::PageHeader, 20)
                          .add<TextControl>("Title", "ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ");
        title.setGeometry(138.5, 9.5, 0, 5);
        title.setAutoSize(true);
        title.setAlignment(Alignment::Center);
        title.font().pointSize = 12;
        mReport.addBand(BandKind::ColumnHeader, 10)
            .add<TextControl>("Heading", "ΙΔΙΟΚΤΗΤΗΣ")
            .setGeometry(2, 2, 60, 5);
        auto& detail = mReport.addBand(BandKind::Detail, 8);
        detail.add<FieldControl>("Name", "Name").setGeometry(2, 0, 60, 8);
        detail.setEdgeRules({.bottom = true});
        mReport.addBand(BandKind::PageFooter, 5)
            .add<PageNumberControl>("Page", "Σελ-")
            .setGeometry(239.2, -0.5, 20, 4);
        // The 25 rows are enough to split the report over two pages, which the first test asserts.
        std::vector<QStringList> rows;
        for (int i = 1; i <= 25; ++i) {
            rows.push_back({QStringLiteral("Χώρος %1 Παπαδόπουλος").arg(i)});
        }
        mReport.setDataSource(std::make_shared<MemoryDataSource>(QStringList{"Name"}, rows));
    }

    // Paginates the current definition on every call, so changes a test makes first, such as a new
    // page setup, apply.
    ReportRenderer render() { return ReportRenderer(Paginator(mReport).paginate()); }
    QString pdfPath() const { return QString::fromStdString((mDir / "report.pdf").string()); }

    ReportDefinition mReport;
    test::TempDir mDir;
};

TEST_F(ReportRendererTest, PdfHoldsEveryPageWithItsGreekTextExtractable) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const ReportRenderer renderer = render();
    ASSERT_EQ(renderer.pageCount(), 2);
    renderer.writePdf(pdfPath(), QStringLiteral("Πίνακας"));

    // pdftotext separates pages with form feeds, so the split gives one string per page.
    const QStringList pages = runTool("pdftotext", {"-enc", "UTF-8", pdfPath(), "-"}).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Χώρος 1 Παπαδόπουλος"));
    EXPECT_TRUE(pages[0].contains("Σελ-1"));
    // The page break must fall before the last row.
    EXPECT_FALSE(pages[0].contains("Χώρος 25"));
    EXPECT_TRUE(pages[1].contains("ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ"));
    EXPECT_TRUE(pages[1].contains("Χώρος 25 Παπαδόπουλος"));
    EXPECT_TRUE(pages[1].contains("Σελ-2"));
    // Real glyphs of an embedded font, not pictures of text.
    const QString fonts = runTool("pdffonts", {pdfPath()});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
}

// points holds the expected PDF size, equal to millimetres / 25.4 × 72; for example, 297 mm gives
// 841.89 pt.
struct PaperCase {
    const char* label;
    PageSetup page;
    QSizeF points;
};

std::ostream& operator<<(std::ostream& os, const PaperCase& c) {
    return os << c.label;
}

// Deriving from the fixture gives every paper case the same report.
class PdfPaperTest : public ReportRendererTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PdfPaperTest, EveryPageHasThePaperSize) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    mReport.page() = GetParam().page;
    const ReportRenderer renderer = render();
    renderer.writePdf(pdfPath());
    const std::vector<QSizeF> sizes = pdfPageSizes(pdfPath());
    ASSERT_EQ(sizes.size(), static_cast<size_t>(renderer.pageCount()));
    for (const QSizeF& size : sizes) {
        // Qt writes the paper in whole points.
        EXPECT_NEAR(size.width(), GetParam().points.width(), 0.5);
        EXPECT_NEAR(size.height(), GetParam().points.height(), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PdfPaperTest,
    ::testing::Values(
        PaperCase{"A4Landscape", PageSetup::a4(QPageLayout::Landscape), {841.89, 595.28}},
        PaperCase{"A3Portrait", PageSetup::a3(QPageLayout::Portrait), {841.89, 1190.55}},
        PaperCase{"A3Landscape", PageSetup::a3(QPageLayout::Landscape), {1190.55, 841.89}},
        PaperCase{"Custom420x594",
                  PageSetup::custom(420, 594, QPageLayout::Portrait),
                  {1190.55, 1683.78}}),
    [](const auto& info) { return std::string(info.param.label); });

// Converts the millimetre rect to pixels, where toAlignedRect widens it to whole pixels. Returns
// true at the first pixel darker than mid-grey (gray below 128) and false when none is found.
bool inked(const QImage& image, const QRectF& mm, double dotsPerMm) {
    const QRect area = QRectF(mm.topLeft() * dotsPerMm, mm.size() * dotsPerMm).toAlignedRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ReportRendererTest, PageImagesShowTheModelsPages) {
    const ReportRenderer renderer = render();
    // 100 dpi gives 100 / 25.4 ≈ 3.937 dots per millimetre.
    const std::vector<QImage> images = renderer.pageImages(100);
    ASSERT_EQ(images.size(), 2u);
    const double dotsPerMm = 100 / 25.4;
    for (const QImage& image : images) {
        // 297 mm × 3.937 ≈ 1169.3 and 210 mm × 3.937 ≈ 826.8, which round to 1169 × 827.
        EXPECT_EQ(image.size(), QSize(1169, 827));                       // 297 × 210 mm at 100 dpi
        // A strip 0.4 mm wide at x 9.8 to 10.2 mm must cross the frame line, while the 2 to 8 mm
        // strip outside it must stay blank.
        EXPECT_TRUE(inked(image, QRectF(9.8, 100, 0.4, 1), dotsPerMm));  // the frame
        EXPECT_FALSE(inked(image, QRectF(2, 100, 6, 10), dotsPerMm));    // the margin
    }
    // The title box comes from the page model, so the pixels are checked exactly where the model
    // placed the text. The same box 30 mm lower must be blank.
    const QRectF title = onlyText(renderer.model().pages[1], "Title").box;
    EXPECT_TRUE(inked(images[1], title, dotsPerMm));
    EXPECT_FALSE(inked(images[1], title.translated(0, 30), dotsPerMm));
}

TEST_F(ReportRendererTest, RefusesWhatItCannotDo) {
    const ReportRenderer renderer = render();
    // A folder that does not exist gives IoError. Page 2 is past the two pages (0 and 1), and both
    // −1 and the resolutions 0 and 5000 are out of range.
    EXPECT_THROW(renderer.writePdf(QString::fromStdString((mDir / "no/such/dir/r.pdf").string())),
                 IoError);
    EXPECT_THROW(renderer.pageImage(2, 100), RangeError);
    EXPECT_THROW(renderer.pageImage(-1, 100), RangeError);
    EXPECT_THROW(renderer.pageImage(0, 0), RangeError);
    EXPECT_THROW(renderer.pageImage(0, 5000), RangeError);
}

}  // namespace
}  // namespace dravin
