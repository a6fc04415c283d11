/*
 * Exercises the ReportPreview dialog over layout 1 of a study with one owner and 61 spaces, which
 * is more than one page. The tests find the dialog's buttons and page view by object name and
 * drive them through clicks. The last test checks that printing to an absent printer throws before
 * the layout generates anything.
 */
#include "reports/preview/reportpreview.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QLabel>
#include <QPushButton>

#include "base/errors.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/preview/reportprinting.h"
#include "support/scriptedprompter.h"
#include "support/studyfixture.h"

namespace dravin {
namespace {

class ReportPreviewTest : public test::StudyFixture {
protected:
    ReportPreviewTest() {
        mData.OpenStudy(mStudiesDir, "T");
        addOwner("Παπαδόπουλος Γεώργιος", 1);
        // Sixty spaces on one floor, numbered 1 to 60, make the report run past its first page.
        for (int n = 1; n <= 60; ++n) {
            addSpace(0, 10, n, 40, 1);
        }
        addSpace(110, 991, 0, 2400, 0);
        ReportOptions options;
        options.printFont = QFont(QStringLiteral("Liberation Sans"), 8);
        // Layout 1 is created as a TDravinReport00, which is the type that mLayout holds.
        mLayout = createReportLayout(mData, 1, options);
    }

    std::unique_ptr<TDravinReport00> mLayout;
    test::ScriptedPrompter mPrompter;
};

// A zoom of 0 stands for fit-to-page-width, the state the PageWidth button returns to in the zoom
// test.
TEST_F(ReportPreviewTest, OpensAtMostAtItsSizeOnTheFirstPageZoomedToThePageWidth) {
    ReportPreview preview(*mLayout, mPrompter);
    EXPECT_LE(preview.width(), 1100);
    EXPECT_LE(preview.height(), 1000);
    EXPECT_GT(preview.pageCount(), 1);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(preview.zoom(), 0);
    EXPECT_TRUE(preview.isModal());
    const auto* page = preview.findChild<QLabel*>("PageView");
    ASSERT_NE(page, nullptr);
    // A non-null pixmap shows that the first page was rendered when the dialog was built.
    EXPECT_FALSE(page->pixmap().isNull());
}

TEST_F(ReportPreviewTest, PagesThroughWithinTheTable) {
    ReportPreview preview(*mLayout, mPrompter);
    preview.findChild<QAbstractButton*>("Last")->click();
    EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
    // Next on the last page and showPage with a negative index both clamp instead of moving out of
    // range; Prior steps back exactly one page.
    preview.findChild<QAbstractButton*>("Next")->click();
    EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
    preview.findChild<QAbstractButton*>("Prior")->click();
    EXPECT_EQ(preview.currentPage(), preview.pageCount() - 2);
    preview.findChild<QAbstractButton*>("First")->click();
    EXPECT_EQ(preview.currentPage(), 0);
    preview.showPage(-5);
    EXPECT_EQ(preview.currentPage(), 0);
}

TEST_F(ReportPreviewTest, ZoomStepsAndReturnsToThePageWidth) {
    ReportPreview preview(*mLayout, mPrompter);
    // Each ZoomIn raises the zoom further above 0.
    preview.findChild<QAbstractButton*>("ZoomIn")->click();
    const double zoomed = preview.zoom();
    EXPECT_GT(zoomed, 0);
    preview.findChild<QAbstractButton*>("ZoomIn")->click();
    EXPECT_GT(preview.zoom(), zoomed);
    preview.findChild<QAbstractButton*>("PageWidth")->click();
    EXPECT_EQ(preview.zoom(), 0);
}

TEST_F(ReportPreviewTest, PrintingOnAPrinterThatIsNotThereFailsAndPrintsNothing) {
    EXPECT_THROW(requirePrinter(QStringLiteral("no-such-printer-7f3a")), IoError);
    EXPECT_THROW(printReport(*mLayout, QStringLiteral("no-such-printer-7f3a")), IoError);
    // A row counter still at 0 shows that the printer is checked before the layout is generated.
    EXPECT_EQ(mLayout->rowCounter(), 0);  // never generated
}

}  // namespace
}  // namespace dravin
