/*
 * Checks the entry rules that installEntryRules puts on the study's tables, by editing records
 * through the space table's cursor and reading fields before and after post. EntryRulesTest makes
 * a study whose floor table holds -1, 0 and 2 but not floor 1, where its three spaces lie, with
 * kinds 10, 20 and 50. It then clears DataChanged so that later changes show. The tests cover the
 * volume rule, the floor rule that brings height, abbreviation, floor coefficients and a default
 * kind, and the kind rule. They also cover the reset of XCoef7 and XCoef8, the Importing switch,
 * refusal of duplicate space numbers, confirmation of deletes, and the DataChanged mark on post.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "compute/entryrules.h"
#include "computefixture.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"

namespace dravin {
namespace {

using test::ComputeFixture;
using test::SpaceKey;

class EntryRulesTest : public ComputeFixture {
protected:
    EntryRulesTest() {
        // Space (1, 10, 1) gets XCoef7 1.2 and the others 1.0. All three are 2.9 high, so their
        // volumes start at 232, 174 and 116.
        makeStudy({{-1, 0.8, 0.5, 0.0, 2.5, "ΥΠ"},
                   {0, 1.0, 1.0, 1.0, 3.0, "ΙΣ"},
                   {2, 1.2, 1.0, 1.2, 2.9, "Β"}},
                  {{10}, {20, 0.3, 1.0, 0.5, 0.5, 0.0}, {50, 0.7, 0.9, 1.1, 1.2, 1.3}},
                  {{1, 10, 1, 80, 2.9, 1.2}, {1, 10, 2, 60, 2.9}, {1, 10, 3, 40, 2.9}});
        // Cleared after makeStudy so that a test can tell whether its own post set the flag.
        mData.DataChanged = false;
    }

    Table& d() { return mData.DravinT; }
    Field f(const char* name) { return d().field(name); }
    void editSpace(const SpaceKey& key) {
        go(key);
        d().edit();
    }
};

// ---------------------------------------------------------------- volume rule

TEST_F(EntryRulesTest, VolumeFollowsAreaAndHeight) {
    // The rule fires on each assignment: 85.5 × 2.9 gives 247.95, a new height of 3 gives 256.5,
    // and clearing the area blanks the volume. Post then stores it as blank.
    editSpace({1, 10, 1});
    f("Height").setFloat(2.9);
    f("AreaClear").setFloat(85.5);
    EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), 247.95);
    f("Height").setFloat(3);
    EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), 256.5);
    f("AreaClear").clear();
    EXPECT_TRUE(f("VolumeClear").isNull());
    d().post();
    EXPECT_TRUE(isBlank({1, 10, 1}, "VolumeClear"));
}

TEST_F(EntryRulesTest, EveryAssignmentRecomputesTheVolume) {
    editSpace({1, 10, 2});
    // A hand-typed volume of 999 survives only until area or height is set again, even to the
    // value it already has: 60 × 2.9 gives 174.
    f("VolumeClear").setFloat(999);
    f("AreaClear").setFloat(f("AreaClear").asFloat());  // the same value
    EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), 174.0);
}

struct VolumeCase {
    double area;
    std::optional<double> height;
    std::optional<double> volume;  // none: blank
};

// gtest finds this overload by argument-dependent lookup and uses it to name each case in its
// output.
void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << c.area << " × " << (c.height ? std::to_string(*c.height) : "blank");
}

class VolumeRuleTest : public EntryRulesTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeRuleTest, VolumeIsTheRoundedProductOrBlank) {
    const auto& c = GetParam();
    // Height is set before area so that the last assignment, to area, sees the case's height or
    // blank.
    editSpace({1, 10, 1});
    if (c.height) {
        f("Height").setFloat(*c.height);
    } else {
        f("Height").clear();
    }
    f("AreaClear").setFloat(c.area);
    if (c.volume) {
        EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), *c.volume);
    } else {
        EXPECT_TRUE(f("VolumeClear").isNull()) << f("VolumeClear").asFloat();
    }
}

// Worked values: 85.5 × 2.9 is 247.95, and a blank height or a zero area leaves the volume blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeRuleTest,
    ::testing::Values(VolumeCase{85.5, 2.9, 247.95}, VolumeCase{85.5, 3.0, 256.5},
                      VolumeCase{0.00003, 3.0, std::nullopt},  // 0.00009 is negligible
                      VolumeCase{10, std::nullopt, std::nullopt}, VolumeCase{0, 3.0, std::nullopt},
                      VolumeCase{-10, 2.5, -25.0},     // no rule checks the sign
                      VolumeCase{0.0001, 1.0, 0.0}));  // significant, rounds to 0.00

// ---------------------------------------------------------------- floor and kind rules

struct DefaultKindCase {
    int floor;
    std::optional<int> kind;  // set before the floor; none: blank
    int expected;
};

void PrintTo(const DefaultKindCase& c, std::ostream* out) {
    *out << "floor " << c.floor << ", kind " << (c.kind ? std::to_string(*c.kind) : "blank");
}

class DefaultKindTest : public EntryRulesTest,
                        public ::testing::WithParamInterface<DefaultKindCase> {};

// A new record gets its kind, if any, before its floor, so the floor rule sees either a blank or a
// preset kind.
TEST_P(DefaultKindTest, NewFloorGivesAKindOnlyWhenThereIsNone) {
    const auto& c = GetParam();
    d().append();
    if (c.kind) {
        f("IDXoros").setInteger(*c.kind);
    }
    f("IDfloor").setInteger(c.floor);
    EXPECT_EQ(f("IDXoros").asInteger(), c.expected);
    // The kind rule ran for the kind the space ended with.
    const double coef1[] = {1.0, 0.3, 0.7};
    const int kinds[] = {10, 20, 50};
    for (size_t i = 0; i < 3; ++i) {
        if (kinds[i] == c.expected) {
            EXPECT_DOUBLE_EQ(f("XCoef1").asFloat(), coef1[i]);
        }
    }
}

// On floors 2 and 0 an empty kind becomes 10, and on floor -1 it becomes 20. A kind of 0 is
// replaced like a blank one, while 50 is kept on either floor.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultKindTest,
                         ::testing::Values(DefaultKindCase{-1, std::nullopt, 20},
                                           DefaultKindCase{2, std::nullopt, 10},
                                           DefaultKindCase{0, std::nullopt, 10},
                                           DefaultKindCase{-1, 0, 20}, DefaultKindCase{2, 50, 50},
                                           DefaultKindCase{-1, 50, 50}));

TEST_F(EntryRulesTest, FloorBringsHeightAbbreviationAndCoefficients) {
    // The rule looks the floor up by the number assigned, wherever FloorT stands.
    ASSERT_TRUE(mData.FloorT.findKey({Value::integer(-1)}));
    d().append();
    f("AreaClear").setFloat(10);
    // Study floor 2 gives height 2.9, abbreviation "Β" and FCoef1 to FCoef3 of 1.2, 1.0 and 1.2.
    // FCoef4 and FCoef5 take the 1.0 that floorRow always writes. The new height then runs the
    // volume rule: 10 × 2.9 = 29.
    f("IDfloor").setInteger(2);
    EXPECT_DOUBLE_EQ(f("Height").asFloat(), 2.9);
    EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), 29.0);
    EXPECT_EQ(f("Name2Floor").asString(), "Β");
    const double expected[] = {1.2, 1.0, 1.2, 1.0, 1.0};
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "FCoef" + std::to_string(i);
        EXPECT_DOUBLE_EQ(f(name.c_str()).asFloat(), expected[i - 1]) << name;
    }
    EXPECT_DOUBLE_EQ(f("XCoef7").asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(f("XCoef8").asFloat(), 1.0);
}

TEST_F(EntryRulesTest, KindBringsItsCoefficientsButNotCoef7AndCoef8) {
    editSpace({1, 10, 2});
    // Kind 50's Coef1 to Coef5 and the fixed Coef6 of 1.0 land in XCoef1 to XCoef6, while XCoef7
    // and XCoef8 still read 1.0.
    f("IDXoros").setInteger(50);
    const double expected[] = {0.7, 0.9, 1.1, 1.2, 1.3, 1.0};
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "XCoef" + std::to_string(i);
        EXPECT_DOUBLE_EQ(f(name.c_str()).asFloat(), expected[i - 1]) << name;
    }
    EXPECT_DOUBLE_EQ(f("XCoef7").asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(f("XCoef8").asFloat(), 1.0);
}

TEST_F(EntryRulesTest, ChangingFloorOrKindResetsTheSpacesOwnCoefficients) {
    // Each pass cancels, so the next starts from the stored record whose XCoef7 is 1.2. Setting
    // floor 2 or kind 20 brings both coefficients back to 1.0.
    for (const auto& [change, to] : {std::pair{"IDfloor", 2}, std::pair{"IDXoros", 20}}) {
        editSpace({1, 10, 1});
        f("XCoef7").setFloat(1.2);
        f("XCoef8").setFloat(0.8);
        f(change).setInteger(to);
        EXPECT_DOUBLE_EQ(f("XCoef7").asFloat(), 1.0) << change;
        EXPECT_DOUBLE_EQ(f("XCoef8").asFloat(), 1.0) << change;
        d().cancel();
    }
    // Editing anything else keeps them.
    editSpace({1, 10, 1});
    // After a post that only changed the area, the stored XCoef7 of 1.2 remains.
    f("AreaClear").setFloat(81);
    d().post();
    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "XCoef7"), 1.2);
}

TEST_F(EntryRulesTest, FloorOrKindMissingFromTheStudyLeavesBlanks) {
    editSpace({1, 10, 1});
    // Filling first from floor 2 shows that floor 7, found in no floor table, clears the old
    // values instead of leaving them. The volume goes blank with the height.
    f("IDfloor").setInteger(2);  // fills everything
    f("IDfloor").setInteger(7);
    for (const char* blank : {"Height", "Name2Floor", "VolumeClear", "FCoef1", "FCoef2", "FCoef3",
                              "FCoef4", "FCoef5"}) {
        EXPECT_TRUE(f(blank).isNull()) << blank;
    }
    // Kind 77 likewise blanks XCoef1 to XCoef6, but not XCoef7 or the area.
    f("IDXoros").setInteger(77);
    for (const char* blank : {"XCoef1", "XCoef2", "XCoef3", "XCoef4", "XCoef5", "XCoef6"}) {
        EXPECT_TRUE(f(blank).isNull()) << blank;
    }
    EXPECT_DOUBLE_EQ(f("XCoef7").asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(f("AreaClear").asFloat(), 80.0);
}

TEST_F(EntryRulesTest, ImportingSuppressesFloorAndKindRulesButNotTheVolumeRule) {
    // With Importing set, floor and kind assignments fill nothing, not even XCoef7 and XCoef8 of a
    // new record. Yet 10 × 3 still gives volume 30, and the kind is stored as given.
    mData.Importing = true;
    d().append();
    f("IDfloor").setInteger(-1);
    f("IDXoros").setInteger(50);
    f("NumberXoros").setInteger(1);
    for (const char* blank : {"Height", "Name2Floor", "FCoef1", "XCoef1", "XCoef7", "XCoef8"}) {
        EXPECT_TRUE(f(blank).isNull()) << blank;
    }
    f("AreaClear").setFloat(10);
    f("Height").setFloat(3);
    EXPECT_DOUBLE_EQ(f("VolumeClear").asFloat(), 30.0);
    d().post();
    mData.Importing = false;
    EXPECT_EQ(value({-1, 50, 1}, "IDXoros"), Value::integer(50));
}

TEST_F(EntryRulesTest, SecondSpaceTableFollowsTheSecondSetsFloorTable) {
    // Point the second set at another study whose floor 2 differs.
    const auto dir = mData.DravinT.directory();
    // The second set of floor, kind and space tables is reopened on study "U" in the same
    // directory. Files are created only if missing, since the shared directory persists across
    // tests.
    for (Table* t : {&mData.FloorT1, &mData.XorosT1, &mData.DravinT1}) {
        t->close();
        t->setDirectory(dir);
        t->setTableName(studyTableName("U", t == &mData.FloorT1   ? "Floor"
                                            : t == &mData.XorosT1 ? "Xoros"
                                                                  : "Dravin"));
        if (!t->exists()) {
            CreateTableWithDriver(*t);
        }
        t->open();
    }
    // Its floor 2 has Coef1 3.0 and height 4.0, unlike the first set's 1.2 and 2.9, so the values
    // read from DravinT1 show which floor table its rule used.
    mData.FloorT1.replaceAllRecords(
        {test::makeRow(floorTableDef(), {{"IDFloor", Value::integer(2)},
                                         {"Coef1", Value::real(3.0)},
                                         {"Height", Value::real(4.0)}})});
    Table& other = mData.DravinT1;
    other.append();
    other.field("IDfloor").setInteger(2);
    EXPECT_DOUBLE_EQ(other.field("Height").asFloat(), 4.0);
    EXPECT_DOUBLE_EQ(other.field("FCoef1").asFloat(), 3.0);
    // Floor 2 gets the same default kind 10 as in the first set.
    EXPECT_EQ(other.field("IDXoros").asInteger(), 10);
    other.cancel();
    // Closed again here, as the fixture's reset covers only the first set's tables.
    for (Table* t : {&mData.FloorT1, &mData.XorosT1, &mData.DravinT1}) {
        t->close();
    }
}

// ---------------------------------------------------------------- posting and deleting

TEST_F(EntryRulesTest, DuplicateNumberIsRefusedWithAMessageAndStaysOpen) {
    // Floor 1 and number 3 make the new record collide with stored space (1, 10, 3). Post
    // therefore throws AbortError after exactly one message and leaves the insert open with its
    // 55, while the stored space keeps 40.
    d().append();
    f("IDfloor").setInteger(1);
    f("NumberXoros").setInteger(3);
    f("AreaClear").setFloat(55);
    EXPECT_THROW(d().post(), AbortError);
    ASSERT_EQ(mFeedback.messages.size(), 1u);
    EXPECT_EQ(mFeedback.messages[0],
              "προσοχή ο αριθμός χώρου στον όροφο\rπρέπει να είναι μοναδικός");
    EXPECT_EQ(d().state(), TableState::Insert);
    EXPECT_DOUBLE_EQ(f("AreaClear").asFloat(), 55.0);
    EXPECT_DOUBLE_EQ(number({1, 10, 3}, "AreaClear"), 40.0);

    // Renumbering to 4 lets the same insert post without a second message.
    f("NumberXoros").setInteger(4);
    d().post();
    EXPECT_DOUBLE_EQ(number({1, 10, 4}, "AreaClear"), 55.0);
    EXPECT_EQ(mFeedback.messages.size(), 1u);
}

TEST_F(EntryRulesTest, EditThatTakesAnotherSpacesNumberStaysInEditMode) {
    // Taking another space's number 3 keeps the table in Edit state. Cancel restores 60, and as
    // nothing was posted DataChanged stays false.
    editSpace({1, 10, 2});
    f("NumberXoros").setInteger(3);
    EXPECT_THROW(d().post(), AbortError);
    EXPECT_EQ(d().state(), TableState::Edit);
    EXPECT_EQ(mFeedback.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    d().cancel();
    EXPECT_DOUBLE_EQ(number({1, 10, 2}, "AreaClear"), 60.0);
    EXPECT_FALSE(mData.DataChanged);
}

TEST_F(EntryRulesTest, OtherPostFailuresAreReportedAsTheyAre) {
    // The handler passes a plain engine error on unchanged as Fail, but turns a key violation into
    // Abort after showing the duplicate message. That message is the only one recorded.
    ASSERT_TRUE(d().onPostError);
    EXPECT_EQ(d().onPostError(d(), EngineError("The disk is full.")), PostErrorAction::Fail);
    EXPECT_EQ(d().onPostError(d(), KeyViolationError("Key violation.")), PostErrorAction::Abort);
    EXPECT_EQ(mFeedback.messages, std::vector<std::string>{kDuplicateSpaceMessage});
}

TEST_F(EntryRulesTest, DeletionNeedsAYes) {
    // Answers are used in order: No makes remove throw AbortError and keep the record, and Yes
    // deletes it. Both times the same question is asked and no message is shown.
    mFeedback.script({Prompter::Answer::No, Prompter::Answer::Yes});
    go({1, 10, 2});
    EXPECT_THROW(d().remove(), AbortError);
    EXPECT_GE(rowOf({1, 10, 2}), 0);
    EXPECT_TRUE(mFeedback.messages.empty());

    go({1, 10, 2});
    d().remove();
    EXPECT_EQ(rowOf({1, 10, 2}), -1);
    EXPECT_EQ(mFeedback.questions,
              (std::vector<std::string>{"Να διαγραφεί η εγγραφή", "Να διαγραφεί η εγγραφή"}));
    EXPECT_TRUE(mFeedback.messages.empty());
}

TEST_F(EntryRulesTest, EveryPostOfAStudyTableMarksTheDataChanged) {
    // DataChanged is cleared before each table so that each post is checked on its own; posting an
    // unchanged record is enough.
    for (Table* t :
         {&mData.DravinT, &mData.OwnersT, &mData.GenDataT, &mData.FloorT, &mData.XorosT}) {
        mData.DataChanged = false;
        t->first();
        t->edit();
        t->post();
        EXPECT_TRUE(mData.DataChanged) << t->componentName();
    }
}

}  // namespace
}  // namespace dravin
