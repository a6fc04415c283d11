// The window's commands under real clicks: the record navigator of each window, and what
// the user is told when a command fails or is declined.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "compute/entryrules.h"
#include "inputdriver.h"
#include "reports/preview/reportpreview.h"
#include "study/tdravindatat.h"
#include "ui/dialogs/paramdialog.h"
#include "ui/dialogs/tdravinowners.h"
#include "ui/standardlook.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

using Answer = Prompter::Answer;

// The windows that carry a record navigator.
enum class Window { Main, Owners, Floors, Kinds };

// Gives each instance a readable suffix; the array must follow the enum's order.
std::string windowName(const ::testing::TestParamInfo<Window>& info) {
    const char* const names[] = {"Main", "Owners", "Floors", "Kinds"};
    return names[static_cast<int>(info.param)];
}

class NavigatorTest : public ProgramFixture, public ::testing::WithParamInterface<Window> {
protected:
    // The demo study is loaded so every table has more rows than the move test needs. Floors and
    // Kinds share the parameters dialog, and the flag picks which table it shows.
    void SetUp() override {
        start(standalone());
        loadDemoStudy();
        switch (GetParam()) {
            case Window::Main:
                show(mMain.get(), &mMain->data().DravinT, mMain->grid(1));
                break;
            case Window::Owners: {
                auto d = std::make_unique<TDravinOwners>(mMain->data(), mPrompter, mMain.get());
                show(d.get(), &mMain->data().OwnersT, d->DBGrid1);
                mDialog = std::move(d);
                break;
            }
            case Window::Floors:
            case Window::Kinds: {
                auto d = openParameters(GetParam() == Window::Floors, true);
                show(d.get(), d->Table1, d->DBGrid1);
                mDialog = std::move(d);
                break;
            }
        }
    }
    // The dialog is destroyed here, before the fixture's own members go away, because the main
    // window is its parent.
    void TearDown() override { mDialog.reset(); }

    // Stores the window, table and grid the test uses. The window is then activated and events are
    // settled, so that simulated clicks reach it.
    void show(QWidget* window, Table* table, QTableView* grid) {
        mWindow = window;
        mTable = table;
        mGrid = grid;
        window->show();
        QApplication::setActiveWindow(window);
        input::settle();
    }
    QFrame* navigator() { return mWindow->findChild<QFrame*>("DBNavigator1"); }
    QToolButton* button(const char* name) { return navigator()->findChild<QToolButton*>(name); }
    // The table's cursor and the grid's current row must agree.
    void expectOn(int row) {
        EXPECT_EQ(mTable->currentRow(), row);
        EXPECT_EQ(mGrid->currentIndex().row(), row);
    }

    QWidget* mWindow = nullptr;
    Table* mTable = nullptr;
    QTableView* mGrid = nullptr;
    std::unique_ptr<QWidget> mDialog;
};

TEST_P(NavigatorTest, ButtonsKeepTheirNamesGlyphsAndHintsInOrder) {
    struct Expected {
        const char* name;
        const char* glyph;
        const char* hint;
    };
    // Listed in the order findChildren returns the buttons, which is their creation order.
    const Expected expected[] = {
        {"nbFirst", "|◀", "πρώτη εγγραφή"},      {"nbPrior", "◀", "προηγούμενη εγγραφή"},
        {"nbNext", "▶", "επόμενη εγγραφή"},      {"nbLast", "▶|", "τελευταία εγγραφή"},
        {"nbInsert", "+", "παραμβολή εγγραφής"}, {"nbDelete", "−", "διαγραφή εγγραφής"},
        {"nbEdit", "▲", "αλλαγή εγγραφής"},      {"nbPost", "✓", "καταχώρηση αλλαγών"},
        {"nbCancel", "✗", "ακύρωση αλλαγών"},
    };
    ASSERT_NE(navigator(), nullptr);
    const QList<QToolButton*> buttons = navigator()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(buttons[i]->objectName(), e.name);
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(e.glyph)) << e.name;
        // Hints are Greek, and given only where the system is.
        EXPECT_EQ(buttons[i]->toolTip(), isGreekSystem() ? QString::fromUtf8(e.hint) : QString())
            << e.name;
        EXPECT_TRUE(buttons[i]->isEnabled()) << e.name;
    }
}

TEST_P(NavigatorTest, MovesFollowClicksAndTheGridGoesAlong) {
    const int last = mTable->recordCount() - 1;
    // At least three records, so that two Next clicks stay inside the table.
    ASSERT_GT(last, 1);
    input::click(button("nbLast"));
    expectOn(last);
    input::click(button("nbFirst"));
    expectOn(0);
    input::click(button("nbNext"));
    expectOn(1);
    input::click(button("nbNext"));
    expectOn(2);
    input::click(button("nbPrior"));
    expectOn(1);
    EXPECT_TRUE(mPrompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, NavigatorTest,
                         ::testing::Values(Window::Main, Window::Owners, Window::Floors,
                                           Window::Kinds),
                         windowName);

class CommandErrorTest : public ProgramFixture {
protected:
    CommandErrorTest() {
        showDemoWindow();
        // mRow is the row the tests edit; typeTakenNumber depends on it having a row above it.
        mRow = spaceAfterTwin(spaces());
    }
    Table& spaces() { return mMain->data().DravinT; }
    QTableView* grid() { return mMain->grid(1); }
    QToolButton* button(const char* name) { return mMain->findChild<QToolButton*>(name); }
    // Types the number of the space before into the twin's number cell, confirmed.
    void typeTakenNumber() {
        // Takes the number of the record above mRow. Typing it into mRow's number cell and
        // confirming with Return leaves the table in Edit with a number that the post refuses.
        const Value taken = spaces().rowValue(mRow - 1, *spaces().def().fieldIndex("NumberXoros"));
        input::clickCell(grid(), mRow, kNumberColumn);
        input::type(grid(), QString::number(taken.toInteger()));
        input::key(grid(), Qt::Key_Return);
    }

    int mRow = 0;
};

struct RefusingCommand {
    const char* name;
    const char* button;
};

class RefusedCommandTest : public CommandErrorTest,
                           public ::testing::WithParamInterface<RefusingCommand> {};

// The post a command makes first is refused: the sentence reaches the prompter once, the
// command stops, and the window goes on answering the navigator.
TEST_P(RefusedCommandTest, SentenceIsShownAndTheWindowStaysUsable) {
    typeTakenNumber();
    mMain->data().DataChanged = false;
    input::click(button(GetParam().button));

    // Exactly one sentence: the duplicate message, not repeated by the command that triggered the
    // post.
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    EXPECT_EQ(spaces().state(), TableState::Edit);
    EXPECT_EQ(grid()->currentIndex().row(), mRow);
    EXPECT_TRUE(mMain->isVisible());

    // After cancelling, the navigator must work again and move one row on.
    input::click(button("nbCancel"));
    EXPECT_EQ(spaces().state(), TableState::Browse);
    input::click(button("nbNext"));
    EXPECT_EQ(spaces().currentRow(), mRow + 1);
    EXPECT_EQ(grid()->currentIndex().row(), mRow + 1);
    EXPECT_EQ(mPrompter.messages.size(), 1u);
}

// Each of these commands posts first. The name field becomes the instance name.
INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommandTest,
                         ::testing::Values(RefusingCommand{"Compute", "BitBtn7"},
                                           RefusingCommand{"Post", "nbPost"},
                                           RefusingCommand{"Next", "nbNext"}),
                         [](const auto& info) { return info.param.name; });

// A deletion the user declines ends the command without a word.
TEST_F(CommandErrorTest, DeclinedDeletionIsSilent) {
    const int count = spaces().recordCount();
    input::clickCell(grid(), mRow, kNumberColumn);
    // The script answers No to the single confirmation.
    mPrompter.script({Answer::No});
    input::click(button("nbDelete"));
    // The question is asked once, and declining adds no message.
    EXPECT_EQ(mPrompter.questions, std::vector<std::string>{kConfirmDeleteMessage});
    EXPECT_TRUE(mPrompter.messages.empty());
    EXPECT_EQ(spaces().recordCount(), count);
    input::click(button("nbNext"));
    EXPECT_EQ(spaces().currentRow(), mRow + 1);
}

// A page image that cannot be written is told through the window's prompter, and the
// preview stays open for another try.
TEST_F(CommandErrorTest, PreviewFailureIsToldThroughThePrompter) {
    // Where the first page would go stands a folder.
    std::filesystem::create_directories(mTemp / "table-1.png");
    const QString file = qs(mTemp / "table.png");
    bool stayedOpen = false;
    // The preview names the first page table-1.png from the chosen table.png, and the folder
    // placed there makes writing it fail.
    mFiles->answer(file);  // the preview asks through the window's file dialogs
    // Runs when the preview is shown: it clicks SavePng, records whether the preview is still
    // visible, then accepts it so the command can finish.
    whenShown("dravin::ReportPreview", [&](QWidget* w) {
        input::click(w->findChild<QWidget*>("SavePng"));
        stayedOpen = w->isVisible();
        static_cast<QDialog*>(w)->accept();
        return true;
    });
    // ME01 opens the report preview.
    mMain->action("ME01")->trigger();
    EXPECT_EQ(mPrompter.messages,
              std::vector<std::string>{"Η εικόνα " + (mTemp / "table-1.png").string() +
                                       " δεν γράφτηκε."});
    EXPECT_TRUE(stayedOpen);
}

}  // namespace
}  // namespace dravin::test
