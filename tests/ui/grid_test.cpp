/*
 * Drives the space grid of the demo study through its model and navigator buttons, then checks the
 * table's state and what the prompter was asked to show. The fixture starts the program
 * standalone, loads the demo study, shows the window and puts the grid's current cell on the
 * number column of the row spaceAfterTwin returns. Several tests read row mRow - 1, so they rely
 * on that row being at least 1. Edits go through model()->setData rather than key events, and
 * refusals are read back from mPrompter's messages and questions lists.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QTableView>
#include <QToolButton>

#include "compute/entryrules.h"
#include "study/tdravindatat.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

class GridTest : public ProgramFixture {
protected:
    GridTest() {
        start(standalone());
        loadDemoStudy();
        mMain->show();
        mRow = spaceAfterTwin(spaces());
        mMain->grid(1)->setCurrentIndex(index(mRow, kNumberColumn));
        // Runs pending events so whatever the current-cell change queued has been handled before a
        // test body starts.
        QCoreApplication::processEvents();
    }

    Table& spaces() { return mMain->data().DravinT; }
    QAbstractItemModel* model() { return mMain->grid(1)->model(); }
    QModelIndex index(int row, int column) { return model()->index(row, column); }
    // The button is looked up by object name on each call, so tests name navigator buttons as
    // strings such as "nbPost".
    void press(const char* button) { mMain->findChild<QToolButton*>(button)->click(); }

    int mRow = 0;
};

TEST_F(GridTest, DuplicateNumberIsRefusedAndTheRecordStaysOpen) {
    const int count = spaces().recordCount();
    // The row above holds a number already stored, so writing it into mRow makes the edited record
    // a duplicate.
    const QVariant taken = index(mRow - 1, kNumberColumn).data(Qt::EditRole);
    // setData succeeds because the duplicate check waits for the post; the cell change alone puts
    // the table in Edit.
    ASSERT_TRUE(model()->setData(index(mRow, kNumberColumn), taken));
    EXPECT_EQ(spaces().state(), TableState::Edit);

    press("nbPost");
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    EXPECT_EQ(spaces().state(), TableState::Edit);

    // Leaving the row tries again; the grid comes back to the record.
    mMain->grid(1)->setCurrentIndex(index(0, kNumberColumn));
    QCoreApplication::processEvents();  // a picked row becomes current after the event
    // The failed attempt to leave adds a second copy of the same message rather than something
    // new.
    EXPECT_EQ(mPrompter.messages.size(), 2u);
    EXPECT_EQ(spaces().state(), TableState::Edit);
    // The grid has been put back on the refused record, not on row 0 where it was sent.
    EXPECT_EQ(mMain->grid(1)->currentIndex().row(), mRow);
    EXPECT_EQ(spaces().recordCount(), count);

    press("nbCancel");
    EXPECT_EQ(spaces().state(), TableState::Browse);
    // data() reads Qt::DisplayRole, so this checks that the shown value matches the held value
    // once the edit is dropped.
    EXPECT_EQ(index(mRow, kNumberColumn).data(Qt::EditRole), index(mRow, kNumberColumn).data());
}

TEST_F(GridTest, DuplicateNewRecordStaysInInsertion) {
    const int count = spaces().recordCount();
    // The new record copies floor and kind from mRow, and below its number as well, so it clashes
    // with mRow on all three.
    const QVariant floor =
        spaces().rowValue(mRow, *spaces().def().fieldIndex("IDfloor")).toInteger();
    const QVariant kind =
        spaces().rowValue(mRow, *spaces().def().fieldIndex("IDXoros")).toInteger();
    const QVariant taken = index(mRow, kNumberColumn).data(Qt::EditRole);

    press("nbInsert");
    ASSERT_EQ(spaces().state(), TableState::Insert);
    // The pending record is the model's last row, so with 40 records it is row 40, which the next
    // assertion checks.
    const int pending = model()->rowCount() - 1;
    ASSERT_EQ(pending, count);
    ASSERT_TRUE(model()->setData(index(pending, kFloorColumn), floor));
    ASSERT_TRUE(model()->setData(index(pending, kKindColumn), kind));
    ASSERT_TRUE(model()->setData(index(pending, kNumberColumn), taken));

    press("nbPost");

    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    EXPECT_EQ(spaces().state(), TableState::Insert);
    // The refused record is not counted, so the record count is still the one from before the
    // insert.
    EXPECT_EQ(spaces().recordCount(), count);
}

TEST_F(GridTest, NavigatorDeletionAsksFirst) {
    const int count = spaces().recordCount();
    const std::string key = keyOf(spaces(), mRow);

    // The scripted answer is given to the next question; No must leave both the count and the
    // current record unchanged.
    mPrompter.script({Prompter::Answer::No});
    press("nbDelete");
    EXPECT_EQ(mPrompter.questions, std::vector<std::string>{kConfirmDeleteMessage});
    EXPECT_EQ(spaces().recordCount(), count);
    EXPECT_EQ(keyOf(spaces(), spaces().currentRow()), key);

    mPrompter.script({Prompter::Answer::Yes});
    press("nbDelete");
    EXPECT_EQ(mPrompter.questions.size(), 2u);
    EXPECT_EQ(spaces().recordCount(), count - 1);
    for (int row = 0; row < spaces().recordCount(); ++row) {
        EXPECT_NE(keyOf(spaces(), row), key);
    }
    // A confirmed delete only asks questions and shows no message.
    EXPECT_TRUE(mPrompter.messages.empty());
}

struct TextCase {
    const char* name;
    const char* typed;
    // A null refused means the text must be stored; otherwise the field names the character the
    // message must quote.
    const char* refused;  // the character the message names; null when stored
};

class GridTextTest : public GridTest, public ::testing::WithParamInterface<TextCase> {};

// Text cells take only what code page 1253 can hold; anything else is refused with a
// message that names the character.
TEST_P(GridTextTest, CodePageOfTextCells) {
    const TextCase c = GetParam();
    const QModelIndex cell = index(mRow, kAbbreviationColumn);
    const QVariant before = cell.data(Qt::EditRole);

    // setData returns true exactly when the case expects the text to be stored.
    EXPECT_EQ(model()->setData(cell, QString::fromUtf8(c.typed)), c.refused == nullptr);
    QCoreApplication::processEvents();  // a refusal is told once the edit's event is over

    if (!c.refused) {
        EXPECT_EQ(cell.data(Qt::EditRole).toString(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(mPrompter.messages.empty());
    } else {
        // A refusal leaves the stored value as it was before the edit.
        EXPECT_EQ(cell.data(Qt::EditRole), before);
        ASSERT_EQ(mPrompter.messages.size(), 1u);
        EXPECT_NE(mPrompter.messages[0].find(c.refused), std::string::npos);
        EXPECT_NE(mPrompter.messages[0].find("1253"), std::string::npos);
    }
}

// "Α☃" mixes an accepted letter with a refused one: the whole text is refused and the message
// names only ☃. The test expects the euro sign to be accepted.
INSTANTIATE_TEST_SUITE_P(Texts, GridTextTest,
                         ::testing::Values(TextCase{"Greek", "ΑΒ", nullptr},
                                           TextCase{"Euro", "€", nullptr},
                                           TextCase{"Cyrillic", "Ж", "Ж"},
                                           TextCase{"Snowman", "Α☃", "☃"},
                                           TextCase{"Hungarian", "ő", "ő"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    int column;
    const char* typed;
    // The exact sentence the prompter must show; it is compared whole, not searched.
    const char* message;
};

class GridNumberTest : public GridTest, public ::testing::WithParamInterface<NumberCase> {};

// Number cells refuse other text with one Greek sentence that quotes it; the cell keeps
// its value.
TEST_P(GridNumberTest, TextThatIsNoNumberIsRefused) {
    const NumberCase c = GetParam();
    const QModelIndex cell = index(mRow, c.column);
    const QVariant before = cell.data(Qt::EditRole);

    // Text that is not a number is refused by setData itself, before any post.
    EXPECT_FALSE(model()->setData(cell, QString::fromUtf8(c.typed)));
    QCoreApplication::processEvents();  // a refusal is told once the edit's event is over

    EXPECT_EQ(cell.data(Qt::EditRole), before);
    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_EQ(mPrompter.messages[0], c.message);
}

// The number column wants a whole number, so "1.5" is refused there. The area column's sentence
// lacks the word ακέραιος, which keeps the two messages apart.
INSTANTIATE_TEST_SUITE_P(Numbers, GridNumberTest,
                         ::testing::Values(NumberCase{"WholeNumber", kNumberColumn, "12α",
                                                      "Το «12α» δεν είναι ακέραιος αριθμός."},
                                           NumberCase{"Fraction", kNumberColumn, "1.5",
                                                      "Το «1.5» δεν είναι ακέραιος αριθμός."},
                                           NumberCase{"TwoDecimalMarks", kAreaColumn, "1.234,5",
                                                      "Το «1.234,5» δεν είναι αριθμός."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravin::test
