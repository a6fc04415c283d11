/*
 * Tests the dialog that repeats one floor's spaces on another floor. A parameterized suite checks
 * how typed floor text becomes a number held between -3 and 20, with empty or unreadable text
 * giving -3. The fixture starts the program on the demo study and has helpers that count spaces
 * per floor and add a master floor that has no spaces. The tests check the captions, spin ranges
 * and help topic, one copy and its refused repeat, and that either way of leaving the dialog puts
 * the spaces table back on its first row.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "compute/entryrules.h"
#include "study/tdravindatat.h"
#include "ui/dialogs/tdravineqfloors.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

struct FloorText {
    const char* text;
    int floor;
};

class EqFloorTextTest : public ::testing::TestWithParam<FloorText> {};

// Traced cases: " 2 " gives 2 once the blanks are dropped, "25" is held down to 20, and "-7" is
// raised to -3.
TEST_P(EqFloorTextTest, ReadsAsAFloorInRange) {
    EXPECT_EQ(TDravinEqFloors::floorOf(GetParam().text), GetParam().floor);
}

INSTANTIATE_TEST_SUITE_P(Texts, EqFloorTextTest,
                         ::testing::Values(FloorText{"5", 5}, FloorText{" 2 ", 2},
                                           FloorText{"", -3}, FloorText{"-", -3},
                                           FloorText{"x1", -3}, FloorText{"25", 20},
                                           FloorText{"-7", -3}, FloorText{"-3", -3}));

class EqFloorsTest : public ProgramFixture {
protected:
    EqFloorsTest() {
        start(standalone());
        loadDemoStudy();
    }

    Table& spaces() { return mMain->data().DravinT; }
    int column(const char* name) { return *spaces().def().fieldIndex(name); }
    // Counts rows whose IDfloor equals the floor, read straight from the row values so the table's
    // current row is left where it is.
    int spacesOn(int floor) {
        int n = 0;
        for (int r = 0; r < spaces().recordCount(); ++r) {
            n += spaces().rowValue(r, column("IDfloor")) == Value::integer(floor) ? 1 : 0;
        }
        return n;
    }
    // A floor of the master table without spaces in the study.
    int emptyFloor() {
        // The master table may be open read-only, so it is closed, made writable and reopened to
        // take the new row. Its read-only flag is then restored by closing and reopening it again.
        Table& master = mMain->data().FloorTo;
        const bool readOnly = master.readOnly();
        master.close();
        master.setReadOnly(false);
        master.open();
        master.insert();
        master.field("IDFloor").setInteger(TDravinEqFloors::kMaxFloor);
        master.field("Name1").setString("Εικοστός");
        master.field("Name2").setString("Κ");
        master.post();
        master.close();
        master.setReadOnly(readOnly);
        master.open();
        return TDravinEqFloors::kMaxFloor;
    }
};

TEST_F(EqFloorsTest, CaptionsAndRanges) {
    TDravinEqFloors dialog(mMain->session(), mPrompter, mMain.get());
    EXPECT_EQ(dialog.windowTitle(), "Επανάληψη χώρων ορόφου");
    EXPECT_EQ(dialog.Label1->text(), "Αρχικός όροφος");
    EXPECT_EQ(dialog.Label2->text(), "Ιδιος όροφος");
    EXPECT_EQ(dialog.BitBtn1->text(), "Επανάληψη ορόφου");
    EXPECT_EQ(dialog.CloseBtn->text(), "Επ/φή");
    EXPECT_EQ(dialog.HelpBtn->text(), "Βοήθεια");
    for (QSpinBox* spin : {dialog.SpinEdit1, dialog.SpinEdit2}) {
        EXPECT_EQ(spin->minimum(), -3);
        EXPECT_EQ(spin->maximum(), 20);
        EXPECT_EQ(spin->value(), 0);
    }
    dialog.HelpBtn->click();
    ASSERT_EQ(mHelp->shown.size(), 1u);
    EXPECT_EQ(mHelp->shown.front().second, "InData_11");
}

TEST_F(EqFloorsTest, RepeatsInTurnAndLeavesTheSpacesFromTheFirstRecord) {
    // The source floor is the one on the first spaces record. The target is the added master
    // floor, which the assertion below shows has no spaces.
    const int source = spaces().rowValue(0, column("IDfloor")).toInteger();
    const int target = emptyFloor();
    ASSERT_EQ(spacesOn(target), 0);
    const int copies = spacesOn(source);
    ASSERT_GT(copies, 0);
    const int before = spaces().recordCount();

    TDravinEqFloors dialog(mMain->session(), mPrompter, mMain.get());
    dialog.show();
    dialog.SpinEdit1->setValue(source);
    dialog.SpinEdit2->setValue(source);
    dialog.BitBtn1->click();  // equal floors: nothing
    EXPECT_EQ(spaces().recordCount(), before);

    dialog.SpinEdit2->setValue(target);
    dialog.BitBtn1->click();
    EXPECT_TRUE(dialog.isVisible());
    // At least one row is added. The count can stay below the source floor's spaces because total
    // rows are not copied.
    const int added = spaces().recordCount() - before;
    EXPECT_GT(added, 0);
    EXPECT_LE(added, copies);  // total rows are not repeated
    EXPECT_TRUE(mPrompter.messages.empty());
    spaces().last();
    // The last record takes its floor abbreviation from the new master row and has no owner.
    EXPECT_EQ(spaces().field("Name2Floor").asString(), "Κ");
    EXPECT_TRUE(spaces().field("IDowner").isNull());

    // A second time the first copy is refused; nothing more is added.
    dialog.BitBtn1->click();
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    EXPECT_EQ(spaces().recordCount(), before + added);

    // Moving off row 0 first makes the return to row 0 on close observable.
    spaces().last();
    // A wait cursor set before closing must be cleared by the close, which the null override
    // cursor below shows.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    dialog.CloseBtn->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(spaces().isOpen());
    EXPECT_EQ(spaces().currentRow(), 0);
    EXPECT_EQ(spaces().recordCount(), before + added);
    // Closing re-enables the controls of the floor, kind and spaces tables, and the grid shows
    // every record including the copies.
    for (Table* t : {&mMain->data().FloorT, &mMain->data().XorosT, &spaces()}) {
        EXPECT_FALSE(t->controlsDisabled());
    }
    EXPECT_EQ(mMain->grid(1)->model()->rowCount(), before + added);
}

TEST_F(EqFloorsTest, LeavingByTheCloseBoxAlsoReopensTheSpaces) {
    // Closing through close() instead of the button must reset the spaces table to row 0 as well.
    TDravinEqFloors dialog(mMain->session(), mPrompter, mMain.get());
    dialog.show();
    spaces().last();
    ASSERT_GT(spaces().currentRow(), 0);
    dialog.close();
    EXPECT_EQ(spaces().currentRow(), 0);
}

}  // namespace
}  // namespace dravin::test
