/*
 * Tests of the undo history, built on HistoryFixture. Random sequences of edits, undos and redos
 * must each give back the recorded export of the place reached, and steps must be named by what
 * they changed. An undo or redo whose records changed behind the history's back must be refused
 * with the study unchanged. The byte bound drops the oldest steps, and the history is cleared by
 * another study. Undone data must reach the files, even for a table left read-only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "base/errors.h"
#include "historyfixture.h"
#include "study/exchangefile.h"
#include "study/tdravindatat.h"
#include "support/values.h"

namespace dravin::test {
namespace {

using Kind = StepKind;

// --------------------------------------------------------------------- random sequences

class HistorySequence : public HistoryFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // With nothing to undo, undo must give false. Otherwise the position drops by one and the
    // export must equal the one stored for that place. DataChanged is cleared first, so the undo
    // itself must set it again.
    void undo() {
        const std::size_t at = mHistory->position();
        if (!mHistory->canUndo()) {
            EXPECT_FALSE(mHistory->undo());
            return;
        }
        mData.DataChanged = false;
        ASSERT_TRUE(mHistory->undo()) << "undo at " << at;
        EXPECT_EQ(mHistory->position(), at - 1);
        EXPECT_EQ(exported(), mExports[at - 1]) << "undo of step " << at;
        EXPECT_TRUE(mData.DataChanged);
    }
    // The mirror of undo, one place forward; DataChanged is not checked here.
    void redo() {
        const std::size_t at = mHistory->position();
        if (!mHistory->canRedo()) {
            EXPECT_FALSE(mHistory->redo());
            return;
        }
        ASSERT_TRUE(mHistory->redo()) << "redo at " << at;
        EXPECT_EQ(exported(), mExports[at + 1]) << "redo of step " << at + 1;
    }
};

TEST_P(HistorySequence, EveryUndoAndRedoGivesBackTheExportOfItsPlace) {
    // Each seed gives one reproducible sequence of 70 actions.
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> choice(0, 99);
    std::set<std::string> kinds;
    std::size_t deepest = 0;
    for (int n = 0; n < 70; ++n) {
        // Values 0 to 57 pick a change (for example 40 to 50 edits a floor parameter), 58 to 81 an
        // undo and 82 to 99 a redo.
        const int c = choice(random);
        if (c < 15) {
            act([&] { editSpace(random); });
        } else if (c < 25) {
            act([&] { insertSpace(random); });
        } else if (c < 32) {
            act([&] { deleteSpace(random); });
        } else if (c < 37) {
            act([&] { repeatFloor(random); }, Kind::FloorRepetition);
        } else if (c < 40) {
            act([&] { importSpaces(random); }, Kind::Import);
        } else if (c < 48) {
            act([&] { compute(); }, Kind::Computation);
        } else if (c < 51) {
            act([&] { editFloorParameter(random); });
        } else if (c < 53) {
            act([&] { initParameters(); }, Kind::ParameterInit);
        } else if (c < 56) {
            act([&] { editGeneralData(random); });
        } else if (c < 58) {
            act([&] { addOwnerAt(random); });
        } else if (c < 82) {
            undo();
        } else {
            redo();
        }
        // The first fatal failure stops the sequence and reports the seed and action index needed
        // to replay it.
        ASSERT_FALSE(HasFatalFailure()) << "seed " << GetParam() << ", action " << n;
        // The undo name at each point, or an empty one, counts toward the six distinct kinds
        // required below.
        kinds.insert(mHistory->canUndo() ? mHistory->undoName() : std::string());
        deepest = std::max(deepest, mHistory->size());
    }
    // The sequence went through the kinds of change and a history of some depth.
    EXPECT_GE(kinds.size(), 6u);
    EXPECT_GE(deepest, 8u);
    // All the way back to the start, and forward to the newest step again.
    while (mHistory->canUndo()) {
        undo();
    }
    EXPECT_EQ(exported(), mExports.front());
    while (mHistory->canRedo()) {
        redo();
    }
    EXPECT_EQ(exported(), mExports.back());
}

// Six fixed seeds, each one an instance of the test.
INSTANTIATE_TEST_SUITE_P(Seeds, HistorySequence,
                         ::testing::Values(1u, 7u, 42u, 2024u, 31337u, 900001u));

// --------------------------------------------------------------------- naming

class HistoryNaming : public HistoryFixture {};

// Fixed seed 5; each change made without a command kind must get the Greek name of the table or
// fields it touched.
TEST_F(HistoryNaming, StepsWithoutACommandAreNamedByWhatTheyChanged) {
    std::mt19937 random(5);
    act([&] { insertSpace(random); });
    EXPECT_EQ(mHistory->undoName(), "προσθήκη χώρου");
    act([&] { editSpace(random); });
    EXPECT_EQ(mHistory->undoName(), "αλλαγή χώρου");
    act([&] { deleteSpace(random); });
    EXPECT_EQ(mHistory->undoName(), "διαγραφή χώρου");
    act([&] { editFloorParameter(random); });
    EXPECT_EQ(mHistory->undoName(), "αλλαγή παραμέτρων ανά όροφο της οικοδομής");
    act([&] { addOwner("Νέος", 7); });
    EXPECT_EQ(mHistory->undoName(), "αλλαγή στη λίστα ιδιοκτητών");
    act([&] {
        mData.GenDataT.edit();
        mData.GenDataT.field("Dravinmelontika").setFloat(12.0);
        mData.GenDataT.post();
    });
    EXPECT_EQ(mHistory->undoName(), "αλλαγή εμβαδού οικοπέδου και χιλιοστών");
    act([&] {
        mData.GenDataT.edit();
        mData.GenDataT.field("Notes1").setString("άλλο");
        mData.GenDataT.post();
    });
    EXPECT_EQ(mHistory->undoName(), "αλλαγή σημειώσεων");
    act([&] { compute(); }, Kind::Computation);
    EXPECT_EQ(mHistory->undoName(), "υπολογισμοί χιλιοστών");
    // After an undo, the step's name moves to redoName and the step before it becomes undoName.
    ASSERT_TRUE(mHistory->undo());
    EXPECT_EQ(mHistory->redoName(), "υπολογισμοί χιλιοστών");
    EXPECT_EQ(mHistory->undoName(), "αλλαγή σημειώσεων");
}

// --------------------------------------------------------------------- refusal

class HistoryRefusal : public HistoryFixture {};

// In each case the change is made through act, then the same records are altered past the history.
// The undo must throw RefusedStepError with the Greek refusal text and leave the export and
// position as they were, and the history is cleared before the next case.
TEST_F(HistoryRefusal, AStepWhoseRecordsChangedSinceIsRefusedAndTheStudyStays) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void(Table&)> behind;
    };
    // The step's last space is the one behind the history's back changes.
    const Case cases[] = {
        {"a deleted space whose key was taken",
         [this] {
             // The space (1, 10, 1) is removed, after one scripted Yes for the prompter.
             mData.DravinT.findKey({I(1), I(10), I(1)});
             mPrompter.script({Prompter::Answer::Yes});
             mData.DravinT.remove();
         },
         [](Table& t) {
             // A new space takes the deleted space's key, so the undo cannot put it back.
             t.append();
             t.field("IDfloor").setInteger(1);
             t.field("IDXoros").setInteger(10);
             t.field("NumberXoros").setInteger(1);
             t.post();
         }},
        {"an edited space edited again",
         [this] {
             mData.DravinT.findKey({I(0), I(10), I(1)});
             mData.DravinT.edit();
             mData.DravinT.field("AreaClear").setFloat(81.0);
             mData.DravinT.post();
         },
         [](Table& t) {
             t.findKey({I(0), I(10), I(1)});
             t.edit();
             t.field("AreaClear").setFloat(82.0);
             t.post();
         }},
        {"a computed space deleted", [this] { compute(); },
         [](Table& t) {
             t.findKey({I(0), I(20), I(1)});
             t.remove();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        act(c.change);
        changeBehindTheHistory(c.behind);
        const std::string before = exported();
        const std::size_t position = mHistory->position();
        try {
            // An undo that returns without throwing fails the case.
            mHistory->undo();
            ADD_FAILURE() << "the undo was not refused";
        } catch (const RefusedStepError& e) {
            EXPECT_NE(std::string(e.what()).find("δεν μπορεί να αναιρεθεί"), std::string::npos);
        }
        EXPECT_EQ(exported(), before);
        EXPECT_EQ(mHistory->position(), position);
        mHistory->clear();
    }
}

// After the undo, the inserted space's key is taken again, so the redo must throw, change nothing
// and keep the step available for redo.
TEST_F(HistoryRefusal, ARedoWhoseRecordsChangedSinceIsRefused) {
    std::mt19937 random(3);
    act([&] { insertSpace(random); });
    const Value floor = mData.DravinT.field("IDfloor").value();
    const Value kind = mData.DravinT.field("IDXoros").value();
    const Value number = mData.DravinT.field("NumberXoros").value();
    ASSERT_TRUE(mHistory->undo());
    // The key the redo would give back is taken behind the history's back.
    changeBehindTheHistory([&](Table& t) {
        t.append();
        t.field("IDfloor").setValue(floor);
        t.field("IDXoros").setValue(kind);
        t.field("NumberXoros").setValue(number);
        t.post();
    });
    const std::string before = exported();
    EXPECT_THROW(mHistory->redo(), RefusedStepError);
    EXPECT_EQ(exported(), before);
    EXPECT_TRUE(mHistory->canRedo());
}

// --------------------------------------------------------------------- memory and lifetime

class HistoryBound : public HistoryFixture {
protected:
    // A byte limit of 6000 for the history, small enough that thirty edits overflow it.
    HistoryBound() : HistoryFixture(6000) {}
};

TEST_F(HistoryBound, TheOldestStepsGoFirstToStayWithinTheBytes) {
    std::mt19937 random(11);
    std::size_t dropped = 0;
    for (int n = 0; n < 30; ++n) {
        // act reports how many old steps were dropped to fit, and after each step the history's
        // bytes must stay within the limit.
        dropped += act([&] { editSpace(random); }).dropped;
        EXPECT_LE(mHistory->bytes(), mHistory->byteLimit());
    }
    ASSERT_GT(dropped, 0u);
    ASSERT_GT(mHistory->size(), 1u);
    // What is left undoes to the export after the last step that went.
    while (mHistory->canUndo()) {
        ASSERT_TRUE(mHistory->undo());
    }
    // Undoing everything must reach mExports.front() and must differ from the newest export.
    EXPECT_EQ(exported(), mExports.front());
    EXPECT_NE(exported(), mExports.size() > 1 ? mExports.back() : std::string());
}

TEST_F(HistoryBound, AStepLargerThanTheBoundIsNotKept) {
    std::mt19937 random(11);
    act([&] { editSpace(random); });
    ASSERT_TRUE(mHistory->canUndo());
    for (int n = 0; n < 40; ++n) {
        // Forty spaces are added outside act, so the step that closeStep closes is larger than the
        // bound: it is not added, the history is cleared and no bytes stay counted.
        addSpace(2, 10, n + 1, 50.0, 1);
    }
    const History::Closed closed = mHistory->closeStep();
    EXPECT_FALSE(closed.added);
    EXPECT_TRUE(closed.cleared);
    EXPECT_FALSE(mHistory->canUndo());
    EXPECT_EQ(mHistory->bytes(), 0u);
}

class HistoryLifetime : public HistoryFixture {};

TEST_F(HistoryLifetime, AnotherStudyClearsTheHistory) {
    std::mt19937 random(2);
    act([&] { editSpace(random); });
    act([&] { compute(); }, Kind::Computation);
    ASSERT_TRUE(mHistory->canUndo());
    // Opening study "U" must clear the history; closeStep reports that it was cleared.
    mData.OpenStudy(mStudiesDir, "U");
    EXPECT_TRUE(mHistory->closeStep().cleared);
    EXPECT_FALSE(mHistory->canUndo());
    EXPECT_FALSE(mHistory->undo());
    // Nothing of the new study's creation is a step of it.
    EXPECT_EQ(mHistory->size(), 0u);
}

TEST_F(HistoryLifetime, AnUndoIsStoredAsAPostIs) {
    std::mt19937 random(4);
    act([&] { compute(); }, Kind::Computation);
    act([&] { deleteSpace(random); });
    ASSERT_TRUE(mHistory->undo());
    ASSERT_TRUE(mHistory->undo());
    const std::string undone = exported();
    // Another data module on the same files reads what the undo stored.
    mHistory.reset();
    for (Table* t : mData.workingSet()) {
        t->close();
    }
    TDravinDataT other;
    other.OpenStudy(mStudiesDir, "T");
    std::ostringstream out;
    exportStudyJson(other, out);
    EXPECT_EQ(out.str(), undone);
}

TEST_F(HistoryLifetime, ATableLeftReadOnlyTakesTheUndoAndStaysReadOnly) {
    // The same check runs on FloorT and on FloorTo.
    for (Table* t : {&mData.FloorT, &mData.FloorTo}) {
        SCOPED_TRACE(t->componentName());
        // As the parameter dialog unlocks, edits and locks the table again.
        t->close();
        t->setReadOnly(false);
        t->open();
        const Value before = t->field("Coef1").value();
        act([&] {
            t->edit();
            t->field("Coef1").setFloat(7.5);
            t->post();
        });
        t->close();
        t->setReadOnly(true);
        t->open();
        // The undo must succeed on the read-only table and leave it read-only; first() moves to
        // the first record before Coef1 is compared.
        ASSERT_TRUE(mHistory->undo());
        EXPECT_TRUE(t->readOnly());
        t->first();
        EXPECT_EQ(t->field("Coef1").value(), before);
        ASSERT_TRUE(mHistory->redo());
        EXPECT_EQ(t->field("Coef1").value(), R(7.5));
    }
}

}  // namespace
}  // namespace dravin::test
