/*
 * Tests the Excel workbook export, started from the file menu and from the report preview by
 * simulated clicks. The save dialog is answered from a script. Each run starts standalone on the
 * demo study, and a file counts as a workbook when it exists and begins with the zip signature.
 * The first sheet's XML is read through the unzip command to check how numbers are written,
 * including under a Greek C locale. Other tests cover computing before writing, adding the
 * extension, remembering the folder, cancelling, failure and the preview's button.
 */
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <regex>

#include "inputdriver.h"
#include "reports/preview/reportpreview.h"
#include "study/tdravindatat.h"
#include "support/childprocess.h"
#include "support/numericlocale.h"
#include "support/tempdir.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

// The workbook from the file menu and from the preview, driven with the mouse.
class WorkbookExportTest : public ProgramFixture {
protected:
    // mSystemNumbers is set in the initialiser list before the body runs, so the run starts under
    // the chosen C locale, "C" unless a subclass passes another.
    explicit WorkbookExportTest(const char* systemNumbers = "C") : mSystemNumbers(systemNumbers) {
        start(standalone());
        loadDemoStudy();
        mMain->show();
        QApplication::setActiveWindow(mMain.get());
        input::settle();
    }

    static bool isWorkbook(const fs::path& file) {
        // An xlsx file is a zip archive, and zip archives start with the bytes "PK".
        return fs::exists(file) && readFile(file).substr(0, 2) == "PK";
    }

    // The first sheet's XML, as a spreadsheet program reads it.
    std::string firstSheet() const {
        // The path is single-quoted because the workbook's name holds a space.
        return commandOutput("unzip -p '" + mBook.string() + "' xl/worksheets/sheet1.xml");
    }

    // The C library's number conventions of the system the run starts on, as Qt would
    // have taken them from it.
    ScopedNumericLocale mSystemNumbers;
    // The file name is Greek with a space, so the export is also tested with non-ASCII paths.
    fs::path mBook = mTemp / "Πίνακας μελέτης.xlsx";
};

// A Greek system writes numbers with a decimal comma.
class GreekSystemWorkbookTest : public WorkbookExportTest {
protected:
    GreekSystemWorkbookTest() : WorkbookExportTest("el_GR.UTF-8") {}
};

TEST_F(GreekSystemWorkbookTest, NumbersKeepTheirDecimalPoint) {
    // Machines without this locale skip the test instead of passing it under the "C" conventions.
    if (!mSystemNumbers.available()) {
        GTEST_SKIP() << "the locale el_GR.UTF-8 is not on this machine";
    }
    mFiles->answer(qs(mBook));
    clickMenuItem("N1", "ExportXlsx");
    ASSERT_TRUE(isWorkbook(mBook));
    const std::string sheet = firstSheet();
    EXPECT_NE(sheet.find("<v>8.4</v>"), std::string::npos);
    std::smatch comma;
    // A digit, comma, digit inside a cell value or a width attribute, such as "<v>8,4" or
    // width="12,5", would mean the system's decimal comma leaked in.
    EXPECT_FALSE(std::regex_search(sheet, comma, std::regex(R"((<v>|width=")-?[0-9]+,[0-9])")))
        << comma.str();
}

TEST_F(WorkbookExportTest, FileMenuComputesAndWrites) {
    editFirstSpace();
    mFiles->answer(qs(mBook));
    clickMenuItem("N1", "ExportXlsx");
    EXPECT_TRUE(isWorkbook(mBook));
    // The study was edited just before, so DataChanged being false proves the export ran the
    // computation first.
    EXPECT_FALSE(mMain->data().DataChanged);  // computed first, as printing does
    ASSERT_EQ(mFiles->requests.size(), 1u);
    const auto& request = mFiles->requests[0];
    EXPECT_EQ(request.kind, FileChooser::Kind::Save);
    EXPECT_EQ(request.title, "Εξαγωγή σε Excel (XLSX)");
    EXPECT_EQ(request.defaultSuffix, "xlsx");
    EXPECT_TRUE(request.confirmOverwrite);
    // Offered under the study's name, away from the studies folder.
    EXPECT_TRUE(request.directory.endsWith("/SCRATCH.xlsx")) << request.directory.toStdString();
    // The offered path must not point into the studies folder.
    EXPECT_FALSE(request.directory.startsWith(qs(mStudiesDir)));
    EXPECT_EQ(statusText(), "Το βιβλίο Excel γράφτηκε στο αρχείο " + qs(mBook) + ".");
    EXPECT_TRUE(mPrompter.messages.empty());
}

// A name typed without its extension gets it; the next output is offered in that folder.
TEST_F(WorkbookExportTest, ExtensionIsAddedAndTheFolderKept) {
    const fs::path folder = mTemp / "Εξαγωγές";
    fs::create_directories(folder);
    // The answer has no extension; the export must write "πίνακας.xlsx" and no file named plain
    // "πίνακας".
    mFiles->answer(qs(folder / "πίνακας"));
    clickMenuItem("N1", "ExportXlsx");
    EXPECT_TRUE(isWorkbook(folder / "πίνακας.xlsx"));
    EXPECT_FALSE(fs::exists(folder / "πίνακας"));

    // The second export is cancelled; it is only there to record which path the dialog is offered
    // next.
    mFiles->answer(std::nullopt);
    clickMenuItem("N1", "ExportXlsx");
    ASSERT_EQ(mFiles->requests.size(), 2u);
    EXPECT_EQ(mFiles->requests[1].directory, qs(folder / "SCRATCH.xlsx"));
}

TEST_F(WorkbookExportTest, WithoutAutomaticComputationTheStoredValuesGo) {
    // This menu item turns automatic computation off, as the assertion that follows confirms.
    clickMenuItem("N32", "N34");
    ASSERT_FALSE(mMain->AutoCompute);
    editFirstSpace();
    mFiles->answer(qs(mBook));
    clickMenuItem("N1", "ExportXlsx");
    EXPECT_TRUE(isWorkbook(mBook));
    // Without computation the study stays marked as changed even though the workbook was written.
    EXPECT_TRUE(mMain->data().DataChanged);
}

TEST_F(WorkbookExportTest, CancelWritesNothing) {
    mFiles->answer(std::nullopt);
    clickMenuItem("N1", "ExportXlsx");
    EXPECT_FALSE(fs::exists(mBook));
    EXPECT_TRUE(mPrompter.messages.empty());
}

TEST_F(WorkbookExportTest, FailureIsOneSentenceAndLeavesNothing) {
    // The parent folder does not exist, so writing must fail.
    const fs::path missing = mTemp / "χωρίς φάκελο" / "t.xlsx";
    mFiles->answer(qs(missing));
    clickMenuItem("N1", "ExportXlsx");
    ASSERT_EQ(mPrompter.messages.size(), 1u);
    // rfind with position 0 checks that the message starts with this text; the rest of the
    // sentence may vary.
    EXPECT_EQ(mPrompter.messages[0].rfind("Το αρχείο " + missing.string() + " δεν γράφτηκε", 0), 0u)
        << mPrompter.messages[0];
    // A failed export must not create the missing folder.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_TRUE(mMain->isVisible());
}

// The preview's button writes the workbook while the preview stays open.
TEST_F(WorkbookExportTest, PreviewButtonWrites) {
    mFiles->answer(qs(mBook));
    bool stillOpen = false;
    QString told;
    // The callback runs while the preview's modal loop is active; accepting the preview ends that
    // loop, and returning true stops further tries.
    whenShown("dravin::ReportPreview", [&](QWidget* w) {
        auto* button = w->findChild<QPushButton*>("SaveXlsx");
        EXPECT_TRUE(button);
        if (button) {
            input::click(button);
        }
        stillOpen = w->isVisible();
        if (auto* status = w->findChild<QStatusBar*>("StatusBar")) {
            told = status->currentMessage();
        }
        static_cast<ReportPreview*>(w)->accept();
        return true;
    });
    // This menu item opens the report preview that the callback above acts on.
    clickMenuItem("N22", "ME40");
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(isWorkbook(mBook));
    const QString said = "Το βιβλίο Excel γράφτηκε στο αρχείο " + qs(mBook) + ".";
    EXPECT_EQ(told, said);
    // The same sentence must appear in both the preview's status bar and the main window's status
    // bar.
    EXPECT_EQ(statusText(), said);
    EXPECT_TRUE(mPrompter.messages.empty());
}

}  // namespace
}  // namespace dravin::test
