// Undo and redo in the window, by the keys a person presses: the study's export after
// each is the one taken at that place of the history.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>
#include <sstream>

#include "inputdriver.h"
#include "study/exchangefile.h"
#include "study/tdravindatat.h"
#include "ui/history/undohistory.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

using Answer = Prompter::Answer;

// Each test starts on a shown demo-study window with its first grid in focus. mRow is the last
// space whose floor and kind repeat those of the space above it, and edits are typed into that
// row.
class UndoTest : public ProgramFixture {
public:
    UndoTest() {
        showDemoWindow();
        mRow = spaceAfterTwin(spaces());
    }

    Table& spaces() { return mMain->data().DravinT; }
    ScriptedPrompter& prompter() { return mPrompter; }
    QToolButton* button(const char* name) { return mMain->findChild<QToolButton*>(name); }
    // The row count and current-row checks in the road test assume that grid(1) shows the spaces
    // table.
    QTableView* grid() { return mMain->grid(1); }
    QAction* undo() { return mMain->action("EditUndo"); }
    QAction* redo() { return mMain->action("EditRedo"); }
    // The whole study as export text; two places in the history count as equal exactly when these
    // strings are equal, so anything the export leaves out goes unchecked.
    std::string exported() {
        std::ostringstream out;
        exportStudyJson(mMain->data(), out);
        return out.str();
    }
    // Ctrl is the default modifier, so press(Qt::Key_Z) is Ctrl+Z, and Ctrl+Shift+Z must pass both
    // modifiers.
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
        input::key(grid(), k, m);
    }
    // The click and typing open a cell editor; the typed text is posted only once something
    // commits it or the row is left.
    void editArea(const char* text) {
        input::clickCell(grid(), mRow, kAreaColumn);
        input::type(grid(), text);
    }

    int mRow = 0;
};

TEST_F(UndoTest, TheEditMenuFollowsFilesAndNamesWhatItUndoes) {
    QStringList menus;
    for (QAction* a : mMain->findChild<QMenuBar*>()->actions()) {
        menus << a->text();
    }
    EXPECT_EQ(menus, QStringList({"Αρχεία", "Επεξεργασία", "Εισαγωγή", "Ρυθμίσεις ", "Οικοδομή",
                                  "Υπολογισμοί", "Εκτυπώσεις", "Προεπισκόπηση ", "Βοήθεια"}));
    const QMenu* edit = mMain->findChild<QMenu*>("EditMenu");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->actions(), QList<QAction*>({undo(), redo()}));
    EXPECT_EQ(undo()->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
    EXPECT_EQ(redo()->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    // Nothing to undo or redo at first.
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_FALSE(redo()->isEnabled());
    EXPECT_EQ(undo()->text(), "Αναίρεση");
    EXPECT_EQ(redo()->text(), "Επανάληψη");

    // Deleting asks for confirmation, so one Yes is scripted before the navigator's delete button
    // is clicked.
    mPrompter.script({Answer::Yes});
    input::click(mMain->findChild<QToolButton*>("nbDelete"));
    EXPECT_TRUE(undo()->isEnabled());
    EXPECT_EQ(undo()->text(), "Αναίρεση: διαγραφή χώρου");
    EXPECT_FALSE(redo()->isEnabled());
    // Undoing the only step empties the undo side and moves the step's name over to redo.
    press(Qt::Key_Z);
    EXPECT_FALSE(undo()->isEnabled());
    EXPECT_TRUE(redo()->isEnabled());
    EXPECT_EQ(redo()->text(), "Επανάληψη: διαγραφή χώρου");
    // A pending edit is something to undo, and nothing is redone past it.
    editArea("12");
    // Tab stays in the same row, so the table remains in Edit state; the uncommitted change
    // already counts as the step, and it clears redo.
    input::key(grid(), Qt::Key_Tab);
    ASSERT_EQ(spaces().state(), TableState::Edit);
    EXPECT_EQ(undo()->text(), "Αναίρεση: αλλαγή χώρου");
    EXPECT_FALSE(redo()->isEnabled());
}

// One way of making a change; name becomes the test's suffix through the name function at the end
// of the instantiation.
struct KeyRoad {
    const char* name;
    std::function<void(UndoTest&)> change;
};

class UndoRoadTest : public UndoTest, public ::testing::WithParamInterface<KeyRoad> {};

// The change, Ctrl+Z, Ctrl+Y, Ctrl+Z, Ctrl+Shift+Z: each time the export of that place.
TEST_P(UndoRoadTest, UndoAndRedoGiveBackTheExports) {
    const std::string before = exported();
    GetParam().change(*this);
    const std::string after = exported();
    // Without this inequality, a change that did nothing would let every undo and redo comparison
    // below pass trivially.
    ASSERT_NE(after, before);
    // Google Test streams the message only when the check fails, so front() is reached only when
    // messages is not empty.
    EXPECT_TRUE(mPrompter.messages.empty()) << mPrompter.messages.front();
    press(Qt::Key_Z);
    EXPECT_EQ(exported(), before);
    // Undoing back to the earlier export still leaves the study marked as changed.
    EXPECT_TRUE(mMain->data().DataChanged);
    press(Qt::Key_Y);
    EXPECT_EQ(exported(), after);
    press(Qt::Key_Z);
    EXPECT_EQ(exported(), before);
    // Ctrl+Shift+Z is the second redo shortcut and must reach the same export as Ctrl+Y.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(exported(), after);
    // What the grids show is what the table holds.
    EXPECT_EQ(grid()->model()->rowCount(), spaces().recordCount());
    EXPECT_EQ(grid()->currentIndex().row(), spaces().currentRow());
    EXPECT_TRUE(mPrompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, UndoRoadTest,
    ::testing::Values(KeyRoad{"GridEditPostedByLeavingTheRow",
                              [](UndoTest& t) {
                                  t.editArea("77.25");
                                  // Moving down leaves the row, which posts the edit as one step.
                                  input::key(t.grid(), Qt::Key_Down);
                              }},
                      // Ctrl+Z in the open editor posts the typed value, a step, and undoes it.
                      KeyRoad{"GridEditLeftFromTheNextCellsEditor",
                              [](UndoTest& t) {
                                  t.editArea("66.5");
                                  // Tab moves on with the edit still pending; the following Down
                                  // leaves the row from the next cell and posts it.
                                  input::key(t.grid(), Qt::Key_Tab);
                                  input::key(t.grid(), Qt::Key_Down);
                              }},
                      KeyRoad{"DeleteByTheNavigator",
                              [](UndoTest& t) {
                                  t.prompter().script({Answer::Yes});
                                  input::click(t.button("nbDelete"));
                              }},
                      KeyRoad{"Computation",
                              [](UndoTest& t) { input::click(t.button("BitBtn7")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, CtrlZInAnOpenEditorPostsTheValueAndTakesItBack) {
    const std::string before = exported();
    editArea("55.5");
    // If focus were still on the grid, the Ctrl+Z below would go to the grid instead of an editor.
    ASSERT_TRUE(QApplication::focusWidget() != grid()) << "no editor opened";
    press(Qt::Key_Z);
    EXPECT_EQ(spaces().state(), TableState::Browse);
    EXPECT_EQ(exported(), before);
    // The posted value was a step: it comes back by redo.
    EXPECT_EQ(redo()->text(), "Επανάληψη: αλλαγή χώρου");
    press(Qt::Key_Y);
    EXPECT_NE(exported(), before);
    // 55.5 is exact in binary, so a direct equality test is sound.
    EXPECT_EQ(spaces().field("AreaClear").asFloat(), 55.5);
}

class UndoAtStartTest : public ProgramFixture {};

// The first edit after the run opened the study is a step, not lost with the opening.
TEST_F(UndoAtStartTest, TheFirstEditOfARunCanBeUndone) {
    start(standalone());
    loadDemoStudy();
    finish();
    TDravinMain& main = start(standalone());
    main.show();
    QApplication::setActiveWindow(&main);
    // Pending events are processed so the window is really active before the click.
    input::settle();
    std::ostringstream before;
    exportStudyJson(main.data(), before);
    QTableView* grid = main.grid(1);
    input::clickCell(grid, 0, kAreaColumn);
    input::type(grid, "42");
    // Leaving the row posts the edit, so it is on the history before Ctrl+Z.
    input::key(grid, Qt::Key_Down);
    EXPECT_EQ(main.action("EditUndo")->text(), "Αναίρεση: αλλαγή χώρου");
    input::key(grid, Qt::Key_Z, Qt::ControlModifier);
    std::ostringstream after;
    exportStudyJson(main.data(), after);
    EXPECT_EQ(after.str(), before.str());
}

}  // namespace
}  // namespace dravin::test
