#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>

#include "inputdriver.h"
#include "reports/preview/reportpreview.h"
#include "study/tdravindatat.h"
#include "support/childprocess.h"
#include "uifixture.h"
#include "ui/dialogs/pdfexportdialog.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

// A printed table as a PDF file, from the file menu and from the preview.
class PdfExportTest : public ProgramFixture {
protected:
    PdfExportTest() {
        start(standalone());
        loadDemoStudy();
        mMain->show();
        QApplication::setActiveWindow(mMain.get());
        input::settle();
    }

    // Answers the layout dialog: the keys pressed in its list, then OK (or Escape).
    void answerLayout(std::vector<Qt::Key> keys, bool accept = true) {
        whenShown("dravin::PdfExportDialog", [keys, accept](QWidget* w) {
            auto* box = w->findChild<QComboBox*>("LayoutBox");
            EXPECT_TRUE(box);
            for (const Qt::Key k : keys) {
                input::key(box, k);
            }
            if (accept) {
                input::click(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            } else {
                input::key(box, Qt::Key_Escape);
            }
            // A key the busy machine delivered before the dialog took it is given again.
            return !w->isVisible();
        });
    }

    static std::string pdfText(const fs::path& file) {
        return commandOutput("pdftotext -layout '" + file.string() + "' -");
    }

    std::string firstOwner() {
        Table& owners = mMain->data().OwnersT;
        owners.first();
        return owners.field("Name").asString();
    }

    fs::path mPdf = mTemp / "Πίνακας μελέτης.pdf";
};

struct LayoutCase {
    const char* name;
    std::vector<Qt::Key> keys;
    const char* printed;  // a text of that layout
    const char* absent;   // a text of the other layout
};

class PdfLayoutTest : public PdfExportTest, public ::testing::WithParamInterface<LayoutCase> {};

// The layout chosen is the one written, computed first, under the name given with ".pdf".
TEST_P(PdfLayoutTest, FileMenuWritesTheChosenTable) {
    editFirstSpace();
    answerLayout(GetParam().keys);
    mFiles->answer(qs(mTemp / "Πίνακας μελέτης"));

    clickMenuItem("N1", "ExportPdf");

    ASSERT_TRUE(mPrompter.messages.empty()) << mPrompter.messages[0];
    ASSERT_TRUE(fs::exists(mPdf));
    const std::string text = pdfText(mPdf);
    EXPECT_NE(text.find(GetParam().printed), std::string::npos) << text;
    EXPECT_EQ(text.find(GetParam().absent), std::string::npos) << text;
    EXPECT_NE(text.find(firstOwner()), std::string::npos) << text;
    EXPECT_FALSE(mMain->data().DataChanged);
    ASSERT_EQ(mFiles->requests.size(), 1u);
    const FileChooser::Request& r = mFiles->requests[0];
    EXPECT_EQ(r.kind, FileChooser::Kind::Save);
    EXPECT_EQ(r.title, "Εξαγωγή σε PDF");
    EXPECT_TRUE(r.directory.endsWith("/SCRATCH.pdf")) << r.directory.toStdString();
    EXPECT_FALSE(r.directory.startsWith(qs(mStudiesDir)));
    EXPECT_EQ(r.defaultSuffix, "pdf");
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_EQ(statusText(), "Το PDF γράφτηκε στο αρχείο " + qs(mPdf) + ".");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PdfLayoutTest,
    ::testing::Values(LayoutCase{"ShortA4", {}, "ΧΩΡΟΣ-ΧΡΗΣΗ-ΔΩΜΑΤΙΑ", "ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"},
                      LayoutCase{"OwnersSummary", {Qt::Key_End}, "ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ",
                                 "ΧΩΡΟΣ-ΧΡΗΣΗ-ΔΩΜΑΤΙΑ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfExportTest, EscapeInTheLayoutDialogAsksForNoFile) {
    answerLayout({}, false);
    clickMenuItem("N1", "ExportPdf");
    EXPECT_TRUE(mFiles->requests.empty());
    EXPECT_TRUE(statusText().isEmpty());
}

// The preview's own PDF button offers the study's name, adds the extension and says where
// the file went, in the preview and in the window.
TEST_F(PdfExportTest, PreviewButtonWritesUnderTheStudysName) {
    mFiles->answer(qs(mTemp / "Πίνακας μελέτης"));
    QString told;
    whenShown("dravin::ReportPreview", [&](QWidget* w) {
        input::click(w->findChild<QPushButton*>("SavePdf"));
        told = w->findChild<QStatusBar*>("StatusBar")->currentMessage();
        static_cast<ReportPreview*>(w)->accept();
        return true;
    });
    clickMenuItem("N22", "ME01");

    ASSERT_TRUE(fs::exists(mPdf));
    EXPECT_NE(pdfText(mPdf).find(firstOwner()), std::string::npos);
    const QString said = "Το PDF γράφτηκε στο αρχείο " + qs(mPdf) + ".";
    EXPECT_EQ(told, said);
    EXPECT_EQ(statusText(), said);
    ASSERT_EQ(mFiles->requests.size(), 1u);
    EXPECT_TRUE(mFiles->requests[0].directory.endsWith("/SCRATCH.pdf"));
    EXPECT_EQ(mFiles->requests[0].defaultSuffix, "pdf");
}

}  // namespace
}  // namespace dravin::test
