/*
 * Checks RepeatFloor, which copies the numbered spaces of one floor onto another in the space
 * table. Copies keep area, height, volume and room count, take floor coefficients from the study's
 * floor table and the abbreviation from the master one, reset XCoef7 and XCoef8, and leave the
 * owner and computed fields blank. A copy whose key already exists is refused with the
 * duplicate-space message and AbortError, and copies posted before it are kept. More than
 * kMaxRepeatedSpaces spaces, equal floors or a closed FloorTo are refused before any copy is made.
 * After every call, expectSettled checks that the space table is browsing, the feedback is not
 * busy and no table has its controls disabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/floorrepetition.h"
#include "computefixture.h"
#include "study/tabledefinitions.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

using test::ComputeFixture;
using test::SpaceKey;
using test::SpaceSpec;

// The master floor table holds floors -1, 0, 1, 2 and 40 (floor 2 abbreviated "Β");
// the study's own abbreviations differ, and its floor 3 is not in the master.
class FloorRepetitionTest : public ComputeFixture {
protected:
    void makeFloors(const std::vector<SpaceSpec>& spaces) {
        // Study floors 1 to 3 get abbreviations S1 to S3, and study floor 2 is 3.1 high, while the
        // master's floor 2 is "Β" and 2.9 high. Kind 10's Coef5 is 0.9.
        makeStudy({{-1},
                   {0},
                   {1, 1.1, 1.0, 1.1, 2.9, "S1"},
                   {2, 1.2, 0.9, 1.2, 3.1, "S2"},
                   {3, 1.3, 1.0, 1.3, 3.2, "S3"}},
                  {{10, 1.0, 1.0, 1.0, 1.0, 0.9}, {20, 0.3, 1.0, 0.5, 0.5, 0.0}}, spaces);
    }
    // Floor 1 with three flats, the first with its own XCoef7, rooms and an owner.
    void makeFloorOne() {
        makeFloors({{1, 10, 1, 80, 2.9, 1.2}, {1, 10, 2, 60, 2.9}, {1, 10, 3, 40.5, 2.8}});
        go({1, 10, 1});
        Table& d = mData.DravinT;
        // The room count and owner are set by edit and post, since SpaceSpec carries neither.
        d.edit();
        d.field("NumberofRooms").setInteger(3);
        d.field("IDowner").setInteger(5);
        d.post();
    }
    std::vector<SpaceKey> floorKeys(int floor) const {
        std::vector<SpaceKey> result;
        for (const auto& k : keys()) {
            if (k.floor == floor) {
                result.push_back(k);
            }
        }
        return result;
    }
    void expectSettled() {
        EXPECT_EQ(mData.DravinT.state(), TableState::Browse);
        EXPECT_FALSE(mFeedback.busy);
        for (Table* t : {&mData.FloorT, &mData.XorosT, &mData.DravinT}) {
            EXPECT_FALSE(t->controlsDisabled()) << t->componentName();
        }
    }
};

TEST_F(FloorRepetitionTest, CopiesTheSpacesOfAFloorToAnother) {
    makeFloorOne();
    mData.DataChanged = false;
    RepeatFloor(mData, 1, 2);

    const std::vector<SpaceKey> expected = {{2, 10, 1}, {2, 10, 2}, {2, 10, 3}};
    ASSERT_EQ(floorKeys(2), expected);
    const double areas[] = {80, 60, 40.5};
    const double heights[] = {2.9, 2.9, 2.8};
    // Volumes follow the source: 80 × 2.9 = 232, 60 × 2.9 = 174 and 40.5 × 2.8 = 113.4. Heights
    // stay 2.9 and 2.8 rather than floor 2's 3.1.
    const double volumes[] = {232, 174, 113.4};
    for (int n = 1; n <= 3; ++n) {
        const SpaceKey copy{2, 10, n};
        const auto i = static_cast<size_t>(n - 1);
        EXPECT_DOUBLE_EQ(number(copy, "AreaClear"), areas[i]) << copy;
        EXPECT_DOUBLE_EQ(number(copy, "Height"), heights[i]) << copy;
        EXPECT_DOUBLE_EQ(number(copy, "VolumeClear"), volumes[i]) << copy;
        // The abbreviation is the master's for floor 2, stored as cp1253 bytes, not the study's
        // "S2".
        EXPECT_EQ(value(copy, "Name2Floor"), Value::bytes(cp1253::encode("Β"))) << copy;
        EXPECT_DOUBLE_EQ(number(copy, "XCoef7"), 1.0) << copy;
        EXPECT_DOUBLE_EQ(number(copy, "XCoef8"), 1.0) << copy;
        EXPECT_DOUBLE_EQ(number(copy, "FCoef1"), 1.2) << copy;  // the study's floor 2
        // XCoef5 is kind 10's Coef5 from the study.
        EXPECT_DOUBLE_EQ(number(copy, "XCoef5"), 0.9) << copy;
        for (const char* blank : {"IDowner", "AreaKoin", "AreaMikto", "DravinOikopedo",
                                  "PartofOikopedo", "PosostoDapanes1"}) {
            EXPECT_TRUE(isBlank(copy, blank)) << copy << " " << blank;
        }
    }
    EXPECT_EQ(value({2, 10, 1}, "NumberofRooms"), Value::integer(3));
    // The source floor keeps what is its own.
    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "XCoef7"), 1.2);
    EXPECT_EQ(value({1, 10, 1}, "IDowner"), Value::integer(5));
    EXPECT_TRUE(mData.DataChanged);
    EXPECT_TRUE(mFeedback.messages.empty());
    expectSettled();
}

TEST_F(FloorRepetitionTest, SecondRepetitionStopsAtTheFirstCopy) {
    makeFloorOne();
    RepeatFloor(mData, 1, 2);
    const int count = mData.DravinT.recordCount();
    // The first copy (2, 10, 1) already exists, so the second call posts nothing and records one
    // message.
    EXPECT_THROW(RepeatFloor(mData, 1, 2), AbortError);
    EXPECT_EQ(mFeedback.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    EXPECT_EQ(mData.DravinT.recordCount(), count);
    expectSettled();

    // The refused copy is not left pending: the next repetition runs.
    RepeatFloor(mData, 1, 0);
    EXPECT_EQ(floorKeys(0).size(), 3u);
    EXPECT_EQ(mFeedback.messages.size(), 1u);
}

TEST_F(FloorRepetitionTest, CopiesPostedBeforeARefusedOneRemain) {
    // Target floor 2 already has number 2 with area 99. Copy 1 posts, copy 2 is refused, and copy
    // 3 is never tried.
    makeFloors({{1, 10, 1, 80}, {1, 10, 2, 60}, {1, 10, 3, 40}, {2, 10, 2, 99}});
    EXPECT_THROW(RepeatFloor(mData, 1, 2), AbortError);
    const std::vector<SpaceKey> expected = {{2, 10, 1}, {2, 10, 2}};
    EXPECT_EQ(floorKeys(2), expected);
    EXPECT_DOUBLE_EQ(number({2, 10, 2}, "AreaClear"), 99.0);
    expectSettled();
}

struct NothingCase {
    const char* name;
    int source;
    int target;
};

void PrintTo(const NothingCase& c, std::ostream* out) {
    *out << c.name;
}

class NothingCopiedTest : public FloorRepetitionTest,
                          public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingCopiedTest, AddsNothingAndSaysNothing) {
    makeFloorOne();
    const auto before = keys();
    RepeatFloor(mData, GetParam().source, GetParam().target);
    EXPECT_EQ(keys(), before);
    EXPECT_TRUE(mFeedback.messages.empty());
    expectSettled();
}

// Floor -1 has no spaces, floor 3 is only in the study's floor table, and floor 7 is in none. All
// three leave keys and messages unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, NothingCopiedTest,
                         ::testing::Values(NothingCase{"EmptySourceFloor", -1, 0},
                                           NothingCase{"TargetOnlyInTheStudysFloorTable", 1, 3},
                                           NothingCase{"TargetInNoFloorTable", 1, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

class RepetitionLimitTest : public FloorRepetitionTest,
                            public ::testing::WithParamInterface<int> {};

TEST_P(RepetitionLimitTest, AtMostAHundredSpacesAreRepeated) {
    const int count = GetParam();
    std::vector<SpaceSpec> spaces;
    for (int n = 1; n <= count; ++n) {
        spaces.push_back({1, 10, n, 10});
    }
    makeFloors(spaces);
    // 100 spaces are all copied; 101 throw RangeError before any copy reaches floor 2.
    if (count <= kMaxRepeatedSpaces) {
        RepeatFloor(mData, 1, 2);
        EXPECT_EQ(floorKeys(2).size(), static_cast<size_t>(count));
    } else {
        EXPECT_THROW(RepeatFloor(mData, 1, 2), RangeError);
        EXPECT_TRUE(floorKeys(2).empty());
    }
    expectSettled();
}

INSTANTIATE_TEST_SUITE_P(Counts, RepetitionLimitTest, ::testing::Values(100, 101));

TEST_F(FloorRepetitionTest, TotalRowsAreNotRepeated) {
    makeFloorOne();
    // ComputeAll adds floor 1's total row under kFloorTotalXoros without a number; only the three
    // numbered spaces are copied.
    ComputeAll(mData, mFeedback);
    ASSERT_GE(rowOf({1, kFloorTotalXoros, std::nullopt}), 0);
    RepeatFloor(mData, 1, 2);
    const std::vector<SpaceKey> expected = {{2, 10, 1}, {2, 10, 2}, {2, 10, 3}};
    EXPECT_EQ(floorKeys(2), expected);
    EXPECT_TRUE(isBlank({2, 10, 1}, "AreaKoin"));  // computed values are not carried
}

TEST_F(FloorRepetitionTest, RefusedRequests) {
    makeFloorOne();
    const auto before = keys();
    // A source equal to the target is a RangeError; with FloorTo closed, the call throws
    // EngineError.
    EXPECT_THROW(RepeatFloor(mData, 1, 1), RangeError);
    mData.FloorTo.close();
    EXPECT_THROW(RepeatFloor(mData, 1, 2), EngineError);
    // Reopened here so the shared study stays usable by later tests, since the fixture never
    // reopens FloorTo.
    mData.FloorTo.open();
    EXPECT_EQ(keys(), before);
    expectSettled();
}

}  // namespace
}  // namespace dravin
