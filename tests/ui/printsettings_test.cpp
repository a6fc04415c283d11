/*
 * Tests the reading of typed number text, the line-spacing dialog, the print font dialog and the
 * options it passes to report layouts, the empty printer list, and the opening of the program
 * manual. The number-text cases run each typed text through CleanNumberText and then through
 * ParseNumberText with a fall-back of 8. The line-spacing tests call LoadSpacing, change the
 * widgets, then call ReadSpacing, in that order. Modal dialogs are answered by whenShown
 * callbacks, registered before the call that opens them. The manual tests install their own
 * document opener, and the fixture's destructor clears it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <ostream>
#include <string>

#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/printsettings.h"
#include "settings/programdirectory.h"
#include "support/studyfixture.h"
#include "text/numbertext.h"
#include "ui/dialogs/printsetup.h"
#include "ui/dialogs/tdravinlinespace.h"
#include "ui/manualopener.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

// ------------------------------------------------------------------ number text

struct NumberTextCase {
    // The raw input, which ParseNumberText also receives as it is, not the cleaned form.
    const char* typed;
    // What CleanNumberText leaves of the input, checked apart from the parse.
    const char* cleaned;
    // What ParseNumberText returns with 8.0 as the fall-back for text it cannot read.
    double result;
    const char* message;  // the bracketed text of the error message, none when null
};
// Names a failing parameter by its quoted input in gtest's output instead of by its raw bytes.
std::ostream& operator<<(std::ostream& os, const NumberTextCase& c) {
    return os << '"' << c.typed << '"';
}

class NumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

// Cleaning and parsing are checked separately, because a text can clean to something readable or
// not and both paths need their own expectation. A null message requires an empty prompter;
// otherwise exactly one message, wrapped in the fixed warning prefix and brackets.
TEST_P(NumberTextTest, ReadsTypedTextWithTheFallBackOfEight) {
    const NumberTextCase& c = GetParam();
    std::string cleaned = c.typed;
    CleanNumberText(cleaned);
    EXPECT_EQ(cleaned, c.cleaned);

    // Collects the messages ParseNumberText would show, so the test can count and compare them.
    ScriptedPrompter prompter;
    // Double comparison with tolerance, since results such as 1.2345 or 2.57 are not exact in
    // binary.
    EXPECT_DOUBLE_EQ(ParseNumberText(c.typed, 8.0, prompter), c.result);
    if (c.message) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0],
                  std::string("Προσοχή!, αριθμητικά δεδομένα[") + c.message + "]");
    } else {
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// The first separator, comma or point, becomes the decimal point and later ones are dropped:
// "1.234,5" and "1,234.5" both give "1.2345", and "2,5,7" gives "2.57". Letters other than e are
// removed, and a trailing sign is removed ("3-" gives 3). An empty or letters-only text reads as 0
// without a message, while "e" alone falls back to 8 with one.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, NumberTextTest,
    ::testing::Values(
        NumberTextCase{"  8.00", "8.00", 8.0, nullptr}, NumberTextCase{"8,5", "8.5", 8.5, nullptr},
        NumberTextCase{"7.25 mm", "7.25", 7.25, nullptr},
        NumberTextCase{"1.234,5", "1.2345", 1.2345, nullptr},
        NumberTextCase{"1,234.5", "1.2345", 1.2345, nullptr},
        NumberTextCase{"-3", "-3", -3.0, nullptr}, NumberTextCase{"3-", "3", 3.0, nullptr},
        NumberTextCase{"1e1", "1e1", 10.0, nullptr}, NumberTextCase{"abc", "", 0.0, nullptr},
        NumberTextCase{"", "", 0.0, nullptr}, NumberTextCase{"e", "e", 8.0, "e"},
        // Signs inside the text are dropped, also in the exponent.
        NumberTextCase{"1e-3", "1e3", 1000.0, nullptr}, NumberTextCase{"--3", "-3", -3.0, nullptr},
        NumberTextCase{"+2.5", "2.5", 2.5, nullptr}, NumberTextCase{"2,5,7", "2.57", 2.57, nullptr},
        NumberTextCase{"12 εκ.", "12.", 12.0, nullptr}, NumberTextCase{".", ".", 0.0, nullptr},
        // Unreadable after cleaning: the text of the message is the last one tried.
        NumberTextCase{"1e2e3", "1e2e3", 8.0, "1e2e3"}, NumberTextCase{"1.5e", "1.5e", 8.0, "1,5e"},
        NumberTextCase{"-", "-", 8.0, "-"}, NumberTextCase{"1e999", "1e999", 8.0, "1e999"}));

// Every copy of the character goes, and a character that is absent leaves the string as it was.
TEST(NumberTextTest, DeleteCharsRemovesEveryOccurrence) {
    std::string s = " 1 2  3 ";
    DeleteChars(s, ' ');
    EXPECT_EQ(s, "123");
    DeleteChars(s, 'x');
    EXPECT_EQ(s, "123");
}

// ------------------------------------------------------------------ line spacing

TEST(LineSpacingTest, CaptionsAndControls) {
    ScriptedPrompter prompter;
    // Built with no parent so the dialog's fixed size and child geometry can be checked without
    // showing it.
    TDravinLineSpace d(nullptr, prompter);
    EXPECT_EQ(d.windowTitle(), "Απόσταση γραμμών τεύχους");
    EXPECT_EQ(d.size(), QSize(324, 172));
    EXPECT_EQ(d.RadioButton1->text(), "Χρήση προκαθορισμένων αποστάσεων");
    // Compared exactly, including the double space and the trailing space of the caption.
    EXPECT_EQ(d.RadioButton2->text(), "Καθορισμός της απόστασης  σε mm ");
    EXPECT_EQ(d.CloseBtn->text(), "Επ/φή");
    EXPECT_EQ(d.HelpBtn->text(), "Βοήθεια");
    EXPECT_EQ(d.Edit1->geometry(), QRect(242, 56, 59, 21));
    // Edit1 must also carry the object name "Edit1", so lookups by name find the same widget as
    // the member.
    EXPECT_EQ(d.findChild<QLineEdit*>("Edit1"), d.Edit1);
}

// LoadSpacing shows a distance in six characters with two decimals, so 8.0 becomes "  8.00".
// ReadSpacing runs inside the block, before the dialog is destroyed, and writes back through the
// references. The exact float comparison holds because both sides are single precision. A second
// dialog then shows the stored 8.3 as "  8.30".
TEST(LineSpacingTest, DistanceRoundTripsInSinglePrecision) {
    ScriptedPrompter prompter;
    bool use = true;
    float distance = 8.0f;
    {
        TDravinLineSpace d(nullptr, prompter);
        d.LoadSpacing(use, distance);
        EXPECT_EQ(d.Edit1->text(), "  8.00");
        // A true use flag selects the second option and enables the text box.
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_TRUE(d.Edit1->isEnabled());
        d.Edit1->setText("8.3");
        d.ReadSpacing(use, distance);
    }
    EXPECT_TRUE(use);
    EXPECT_EQ(distance, 8.3f);
    TDravinLineSpace again(nullptr, prompter);
    again.LoadSpacing(use, distance);
    EXPECT_EQ(again.Edit1->text(), "  8.30");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(LineSpacingTest, FirstOptionDisablesTheTextBoxButItsNumberIsStored) {
    ScriptedPrompter prompter;
    TDravinLineSpace d(nullptr, prompter);
    // A false use flag selects the first option and disables the box.
    d.LoadSpacing(false, 8.0f);
    EXPECT_TRUE(d.RadioButton1->isChecked());
    EXPECT_FALSE(d.Edit1->isEnabled());
    d.RadioButton2->click();
    EXPECT_TRUE(d.Edit1->isEnabled());
    d.Edit1->setText("6,5 mm");
    d.RadioButton1->click();
    EXPECT_FALSE(d.Edit1->isEnabled());

    bool use = true;
    float distance = 0;
    // The use flag follows the checked option, but the disabled box's "6,5 mm" is still parsed and
    // stored as 6.5.
    d.ReadSpacing(use, distance);
    EXPECT_FALSE(use);
    EXPECT_EQ(distance, 6.5f);
}

// An unreadable "e" gives one warning. The distance keeps the loaded 7.5 rather than becoming 8,
// while the use flag still follows the second option.
TEST(LineSpacingTest, UnreadableTextKeepsTheDistanceButTakesTheOption) {
    ScriptedPrompter prompter;
    TDravinLineSpace d(nullptr, prompter);
    d.LoadSpacing(false, 7.5f);
    d.RadioButton2->click();
    d.Edit1->setText("e");
    bool use = false;
    float distance = 0;
    d.ReadSpacing(use, distance);
    EXPECT_TRUE(use);
    EXPECT_EQ(distance, 7.5f);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Προσοχή!, αριθμητικά δεδομένα[e]"});
}

// A close() such as the title-bar box sends still lets chooseLineSpacing read the dialog: "9,25"
// is stored as 9.25 and the flag as true.
TEST(LineSpacingTest, ClosingWithTheCloseBoxStillReadsTheDialog) {
    ScriptedPrompter prompter;
    bool use = false;
    float distance = 8.0f;
    whenShown("dravin::TDravinLineSpace", [](QWidget* w) {
        auto* d = static_cast<TDravinLineSpace*>(w);
        d->RadioButton2->click();
        d->Edit1->setText("9,25");
        d->close();
        return true;
    });
    chooseLineSpacing(nullptr, prompter, use, distance);
    EXPECT_TRUE(use);
    EXPECT_EQ(distance, 9.25f);
}

// ------------------------------------------------------------------ font and printer

class PrintSettingsTest : public StudyFixture {
protected:
    // Opens the test study "T" so the report layouts have data to build from.
    PrintSettingsTest() { mData.OpenStudy(mStudiesDir, "T"); }

    // Builds the layout for a report code with options taken from the settings, line spacing off
    // at 8 mm, and reads the point size its report font ended up with.
    double printedSize(const PrintSettings& settings, int code) {
        const auto layout = createReportLayout(mData, code, reportOptions(settings, false, 8.0f));
        return layout->report().font().pointSizeF();
    }
};

// The dialog is set to 14 pt and accepted, and the family it resolved is recorded. The stored
// family is compared after QFontInfo resolves it, since the stored name and the resolved family
// may differ.
TEST_F(PrintSettingsTest, ChosenFontReachesEveryLayoutWithinItsLimits) {
    PrintSettings settings;
    QString family;
    whenShown("QFontDialog", [&family](QWidget* w) {
        auto* d = static_cast<QFontDialog*>(w);
        QFont f = d->currentFont();
        f.setPointSize(14);
        d->setCurrentFont(f);
        family = d->currentFont().family();
        d->accept();
        return true;
    });
    ASSERT_TRUE(choosePrintFont(nullptr, settings));
    EXPECT_EQ(settings.fontPointSize, 14);
    EXPECT_EQ(QFontInfo(QFont(settings.fontFamily)).family(), family);

    const struct {
        int code;
        double size;
    } layouts[] = {{0, 8}, {3, 8}, {8, 8}, {12, 6}, {13, 6}, {4, 14}, {7, 14}};
    for (const auto& l : layouts) {
        EXPECT_DOUBLE_EQ(printedSize(settings, l.code), l.size) << "code " << l.code;
    }
}

// A font named as the host names it opens the dialog on the family it prints with;
// OK without a change keeps the name and the size.
TEST_F(PrintSettingsTest, FontDialogOpensOnThePrintFont) {
    // The dialog opens on whatever family the system resolves "Courier New" to, at the stored
    // size. Accepting without a change writes back the stored name, not the resolved one.
    PrintSettings settings;
    settings.fontFamily = "Courier New";
    settings.fontPointSize = 10;
    QFont shown;
    whenShown("QFontDialog", [&shown](QWidget* w) {
        auto* d = static_cast<QFontDialog*>(w);
        shown = d->currentFont();
        d->accept();
        return true;
    });
    ASSERT_TRUE(choosePrintFont(nullptr, settings));
    EXPECT_EQ(shown.family(), QFontInfo(QFont("Courier New")).family());
    EXPECT_EQ(shown.pointSize(), 10);
    EXPECT_EQ(settings.fontFamily, "Courier New");
    EXPECT_EQ(settings.fontPointSize, 10);
}

// Rejecting makes choosePrintFont return false and leaves both fields as they were.
TEST_F(PrintSettingsTest, CancelledFontDialogChangesNothing) {
    PrintSettings settings;
    settings.fontFamily = "Liberation Sans";
    settings.fontPointSize = 9;
    whenShown("QFontDialog", [](QWidget* w) {
        static_cast<QFontDialog*>(w)->reject();
        return true;
    });
    EXPECT_FALSE(choosePrintFont(nullptr, settings));
    EXPECT_EQ(settings.fontFamily, "Liberation Sans");
    EXPECT_EQ(settings.fontPointSize, 9);
}

TEST_F(PrintSettingsTest, ReportOptionsCarryFontAndRowDistance) {
    PrintSettings settings;
    settings.fontFamily = "Liberation Sans";
    settings.fontPointSize = 11;
    // Line spacing is on at 8.3 mm and the font is 11 pt.
    const ReportOptions options = reportOptions(settings, true, 8.3f);
    EXPECT_EQ(options.printFont.family(), "Liberation Sans");
    EXPECT_EQ(options.printFont.pointSize(), 11);
    EXPECT_TRUE(options.useLineSpacing);
    // Cast to float because the option is not single precision and 8.3 differs between float and
    // double.
    EXPECT_EQ(static_cast<float>(options.lineSpacing), 8.3f);
}

TEST(PrintSettingsPrinterTest, NoPrinterIsSaidAndNothingChosen) {
    ScriptedPrompter prompter;
    // An empty printer list gives no choice and exactly one kNoPrinterMessage.
    EXPECT_EQ(choosePrinter(nullptr, "Office", prompter, {}), std::nullopt);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{kNoPrinterMessage});
}

// The manual items hand the program folder's manual to the desktop, and say in one sentence
// when the file is missing or nothing on the desktop opens it.
class PrintSettingsManualTest : public ProgramFixture {
protected:
    // The openers installed by these tests capture locals by reference, so they are cleared before
    // the test's locals go out of scope.
    ~PrintSettingsManualTest() override { setDocumentOpener({}); }
};

// Each trigger hands one path to the opener, in trigger order: the .odt of the DOC folder under
// programDirectory(), then the .pdf. No message is shown when the opener succeeds.
TEST_F(PrintSettingsManualTest, ItemsOpenTheManualOfTheProgramFolder) {
    std::vector<QString> opened;
    setDocumentOpener([&](const QString& file) {
        opened.push_back(file);
        return true;
    });
    TDravinMain& main = start(standalone());
    main.action("bookdoc")->trigger();
    main.action("bookPDF")->trigger();
    const QString doc = QString::fromStdString((programDirectory() / "DOC").string());
    EXPECT_EQ(opened,
              (std::vector<QString>{doc + "/winDravinBook.odt", doc + "/winDravinBook.pdf"}));
    EXPECT_TRUE(mPrompter.messages.empty());
}

// The messages arrive in call order. The missing path is reported as not found. The present file,
// with an opener that returns false, is reported as having no program to open it.
TEST_F(PrintSettingsManualTest, MissingFileOrNoProgramIsSaid) {
    const QString present = QString::fromStdString((mTemp / "book.pdf").string());
    writeFile(mTemp / "book.pdf", "%PDF-1.4");
    const QString missing = QString::fromStdString((mTemp / "none.pdf").string());
    setDocumentOpener([](const QString&) { return false; });
    openManual(missing, mPrompter);
    openManual(present, mPrompter);
    EXPECT_EQ(mPrompter.messages,
              (std::vector<std::string>{
                  ("Το βιβλίο του προγράμματος " + missing + " δεν βρέθηκε.").toStdString(),
                  ("Δεν υπάρχει σε αυτόν τον υπολογιστή πρόγραμμα που να ανοίγει το αρχείο " +
                   present + ".")
                      .toStdString()}));
}

}  // namespace
}  // namespace dravin::test
