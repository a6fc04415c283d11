// The habits of a desktop program: keys for the file commands and printing, the studies
// opened last, the window's place and size and the column widths kept between runs.

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <regex>

#include "inputdriver.h"
#include "settings/desktopsettings.h"
#include "study/studyfiles.h"
#include "study/tdravindatat.h"
#include "support/numericlocale.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

class DesktopHabitsTest : public ProgramFixture {
protected:
    DesktopHabitsTest() { showWindow(); }

    // A run of the window, shown and active, its first grid in focus.
    void showWindow() {
        start(standalone());
        mMain->show();
        QApplication::setActiveWindow(mMain.get());
        mMain->grid(1)->setFocus();
        input::settle();
    }
    // Ends the run as the user does: the close button, then the run's settings.
    void closeWindow() {
        input::click(mMain->CloseBtn);
        ASSERT_FALSE(mMain->isVisible());
        dravin::Run(standalone()).writeSettingsBack(*mMain);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        input::key(mMain->grid(1), key, modifiers);
    }
    // The captions of the recent studies' menu.
    std::vector<std::string> recentMenu() const {
        std::vector<std::string> captions;
        for (QAction* a : mMain->findChild<QMenu*>("RecentStudies")->actions()) {
            captions.push_back(a->text().toStdString());
        }
        return captions;
    }
    std::string recentCaption(int number, const char* name) const {
        return std::to_string(number) + ". " + name + "   (" + mStudiesDir.string() + ")";
    }
    void makeStudy(const char* name) {
        mFiles->answer(qs(mStudiesDir / (std::string(name) + ".DVT")));
        press(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(mMain->StudyName, name);
    }
    void openStudy(const char* name) {
        mFiles->answer(qs(mStudiesDir / (std::string(name) + ".DVT")));
        press(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(mMain->StudyName, name);
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* title;  // of the file dialog it opens
};

class FileKeyTest : public DesktopHabitsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FileKeyTest, OpensItsDialog) {
    mFiles->answer(std::nullopt);
    press(GetParam().key, GetParam().modifiers);
    ASSERT_EQ(mFiles->requests.size(), 1u);
    EXPECT_EQ(mFiles->requests[0].title, GetParam().title);
    EXPECT_EQ(mMain->StudyName, "SCRATCH");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FileKeyTest,
    ::testing::Values(KeyCase{"CtrlO", Qt::Key_O, Qt::ControlModifier, "Ανοιγμα"},
                      KeyCase{"CtrlN", Qt::Key_N, Qt::ControlModifier, "Δημιουργία"},
                      KeyCase{"CtrlShiftS", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
                              "Αποθήκευση ως"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+P prints the short A4 table, as its menu item does.
TEST_F(DesktopHabitsTest, CtrlPPrintsAsTheFirstPrintItem) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is installed here";
    }
    clickMenuItem("N4", "MP01");
    ASSERT_EQ(mPrompter.messages.size(), 1u);

    press(Qt::Key_P, Qt::ControlModifier);

    ASSERT_EQ(mPrompter.messages.size(), 2u);
    EXPECT_EQ(mPrompter.messages[1], mPrompter.messages[0]);
}

TEST_F(DesktopHabitsTest, RecentStudiesAreKeptAndReopened) {
    // The study the run opened is the first recent one.
    ASSERT_EQ(recentMenu(), std::vector<std::string>{recentCaption(1, "SCRATCH")});
    makeStudy("ΝΕΑ");
    openStudy("SCRATCH");
    EXPECT_EQ(recentMenu(),
              (std::vector<std::string>{recentCaption(1, "SCRATCH"), recentCaption(2, "ΝΕΑ")}));

    closeWindow();
    showWindow();
    ASSERT_EQ(recentMenu(),
              (std::vector<std::string>{recentCaption(1, "SCRATCH"), recentCaption(2, "ΝΕΑ")}));
    clickMenuItem("RecentStudies", "RecentStudy2");

    EXPECT_EQ(mMain->StudyName, "ΝΕΑ");
    EXPECT_EQ(mMain->data().studyName(), "ΝΕΑ");
    EXPECT_EQ(recentMenu(),
              (std::vector<std::string>{recentCaption(1, "ΝΕΑ"), recentCaption(2, "SCRATCH")}));
    EXPECT_TRUE(mPrompter.messages.empty());
}

// A study gone since it was opened is said to be gone and leaves the list.
TEST_F(DesktopHabitsTest, AMissingRecentStudyIsDroppedWithASentence) {
    makeStudy("ΝΕΑ");
    openStudy("SCRATCH");
    for (const auto& file : studyFilesOnDisk(mStudiesDir, "ΝΕΑ")) {
        fs::remove(file);
    }

    clickMenuItem("RecentStudies", "RecentStudy2");

    EXPECT_EQ(mPrompter.messages,
              std::vector<std::string>{"Η μελέτη «ΝΕΑ» δεν βρίσκεται πια στον κατάλογο " +
                                       mStudiesDir.string() +
                                       ", οπότε βγήκε από τον κατάλογο των πρόσφατων μελετών."});
    EXPECT_EQ(mMain->StudyName, "SCRATCH");
    EXPECT_FALSE(studyExists(mStudiesDir, "ΝΕΑ"));
    EXPECT_EQ(recentMenu(), std::vector<std::string>{recentCaption(1, "SCRATCH")});
    EXPECT_EQ(readRecentStudies(mProgramDir / "DRAVIN.INI"),
              std::vector<fs::path>{mStudiesDir / "SCRATCH.DVT"});
}

// Drags the right edge of a column of the grid's header by dx pixels with the mouse.
void dragColumnEdge(QTableView* grid, int column, int dx) {
    QHeaderView* header = grid->horizontalHeader();
    QWidget* area = header->viewport();
    const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                      header->height() / 2);
    QTest::mousePress(area, Qt::LeftButton, {}, edge);
    QTest::mouseMove(area, edge + QPoint(dx / 2, 0));
    QTest::mouseMove(area, edge + QPoint(dx, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, edge + QPoint(dx, 0));
    input::settle();
}

// The window comes back where and as large as it was left, its columns as the user set
// them, also when it is then made larger; a Greek system's decimal comma stays out of the
// settings file.
TEST_F(DesktopHabitsTest, PlaceSizeAndColumnWidthsAreKept) {
    ScopedNumericLocale greek("el_GR.UTF-8");
    mMain->resize(760, 540);
    mMain->move(30, 40);
    input::settle();
    QTableView* grid = mMain->grid(1);
    const int before = grid->columnWidth(0);
    dragColumnEdge(grid, 0, 40);
    const int dragged = grid->columnWidth(0);
    ASSERT_GT(dragged, before + 20);
    const double share = static_cast<double>(dragged) / grid->viewport()->width();
    closeWindow();

    std::smatch kept;
    const std::string ini = iniText();
    ASSERT_TRUE(std::regex_search(ini, kept, std::regex("DBGrid1=([^\r\n]*)"))) << ini;
    EXPECT_TRUE(std::regex_match(kept[1].str(), std::regex(R"(\d\.\d{4}(,\d\.\d{4}){8})")))
        << kept[1];

    showWindow();
    EXPECT_EQ(mMain->size(), QSize(760, 540));
    EXPECT_EQ(mMain->pos(), QPoint(30, 40));
    grid = mMain->grid(1);
    EXPECT_EQ(grid->columnWidth(0), dragged);
    // The second tab keeps the layout's widths: only the dragged grid has the user's.
    const int w = grid->viewport()->width();
    EXPECT_EQ(mMain->grid(3)->columnWidth(0), static_cast<int>(std::nearbyint(w * 0.15)) - 1);

    mMain->resize(790, 560);
    input::settle();
    EXPECT_NEAR(grid->columnWidth(0), share * grid->viewport()->width(), 1.0);
}

// Without a place kept the window opens large enough for the owners' names.
TEST_F(DesktopHabitsTest, FirstRunOpensLargerThanTheDesign) {
    const QSize room = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(mMain->size(), QSize(1100, 680).boundedTo(room - QSize(20, 40)));
}

}  // namespace
}  // namespace dravin::test
