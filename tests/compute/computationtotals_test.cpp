// The totals: the building's per-mille total, the future row, the total rows, and the
// coefficients and fields cleared before each computation.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "computationtest.h"
#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/numeric.h"
#include "computefixture.h"
#include "study/tabledefinitions.h"
#include "support/studyfixture.h"

namespace dravin {
namespace {

using namespace computationtest;

// ---------------------------------------------------------------- totals

struct TotalCase {
    // Passed as the second GeneralSpec value, after the plot of 500.
    double dravinTotal;
    double used;  // the per-mille the spaces share
};

void PrintTo(const TotalCase& c, std::ostream* out) {
    *out << "DravinTotal " << c.dravinTotal;
}

class DravinTotalTest : public ComputationTest, public ::testing::WithParamInterface<TotalCase> {};

// Three equal flats share the honoured total, and the plot of 500 is split in proportion to it.
TEST_P(DravinTotalTest, OnlyATotalAboveTenAndUpToThousandIsHonoured) {
    const auto& c = GetParam();
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 10, 3, 100}}, {500, c.dravinTotal});
    compute();
    EXPECT_NEAR(columnSum("DravinOikopedo"), c.used, kExact);
    // The plot share of each flat is plot × per-mille / 1000, so the column adds to 0.5 × used.
    EXPECT_NEAR(columnSum("PartofOikopedo"), 0.5 * c.used, kExact);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "DravinOikopedo"), c.used);
    // The grand-total row holds the plot figure passed through R2, so 10.5 gives 5.25.
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PartofOikopedo"), R2(0.5L * c.used));
    // The expense per-milles stay at 1000 whatever DravinTotal is.
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PosostoDapanes1"), 1000.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PosostoDapanes2"), 1000.0);
}

// 10.5 and 800 are taken as given; 10, 0 and -5 fall below the range and 1000.5 and 1200 above it,
// so those fall back to 1000. The lower bound is exclusive, the upper inclusive.
INSTANTIATE_TEST_SUITE_P(Cases, DravinTotalTest,
                         ::testing::Values(TotalCase{1000, 1000}, TotalCase{800, 800},
                                           TotalCase{10.5, 10.5}, TotalCase{10, 1000},
                                           TotalCase{0, 1000}, TotalCase{-5, 1000},
                                           TotalCase{1000.5, 1000}, TotalCase{1200, 1000}));

struct FutureCase {
    double dravinTotal;
    // The Dravinmelontika general value, the per-mille kept for the future row.
    double future;
    double plot;
    bool row;                     // a future row is written
    double rowPerMille, rowPlot;  // its shares
    // What the spaces' columns add up to once the future row has taken its part.
    double spacesPerMille, spacesPlot;
};

void PrintTo(const FutureCase& c, std::ostream* out) {
    *out << "DravinTotal " << c.dravinTotal << ", Dravinmelontika " << c.future;
}

class FutureTest : public ComputationTest, public ::testing::WithParamInterface<FutureCase> {};

TEST_P(FutureTest, FutureRowReservesItsPerMille) {
    const auto& c = GetParam();
    // GeneralSpec is read here as plot, DravinTotal and then Dravinmelontika.
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 10, 3, 100}},
              {c.plot, c.dravinTotal, c.future});
    compute();
    // rowOf is negative when no such row exists; the assertion stops the test before it reads a
    // missing row, and dumps the table on failure.
    ASSERT_EQ(rowOf(kFutureRow) >= 0, c.row) << test::dumpTable(mData.DravinT);
    if (c.row) {
        EXPECT_DOUBLE_EQ(number(kFutureRow, "DravinOikopedo"), c.rowPerMille);
        EXPECT_DOUBLE_EQ(number(kFutureRow, "PartofOikopedo"), c.rowPlot);
        // The future row carries only its two shares and no area, height, floor name, volume or
        // expense share.
        for (const char* blank : {"AreaClear", "Height", "Name2Floor", "VolumeClear", "AreaMikto",
                                  "PosostoDapanes1", "PosostoDapanes2"}) {
            EXPECT_TRUE(isBlank(kFutureRow, blank)) << blank;
        }
    }
    EXPECT_NEAR(columnSum("DravinOikopedo"), c.spacesPerMille, kExact);
    EXPECT_NEAR(columnSum("PartofOikopedo"), c.spacesPlot, kExact);
    // The future row holds no expense share, so the spaces alone still close PosostoDapanes1 at
    // 1000.
    EXPECT_NEAR(columnSum("PosostoDapanes1"), 1000.0, kExact);
    // Repeats the range rule of DravinTotalTest: a total above 10 and up to 1000 is kept, and
    // anything else becomes 1000.
    const double total = c.dravinTotal > 10 && c.dravinTotal <= 1000 ? c.dravinTotal : 1000;
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "DravinOikopedo"), total);
}

// Plot shares are per-mille / 1000 × plot even under a total of 800: the row's 100 gives 50, and
// the spaces' 700 gives 350. With 333.333 the row rounds to 333.33 and 133.33 of the plot of 400.
// A future of 999.5, or 900 above a total of 800, leaves the spaces a whole 1000 and 500. A future
// of 1 or 0 writes no row, but 1.5 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, FutureTest,
    ::testing::Values(FutureCase{1000, 100, 500, true, 100, 50, 900, 450},
                      FutureCase{1000, 1.5, 500, true, 1.5, 0.75, 998.5, 499.25},
                      FutureCase{800, 100, 500, true, 100, 50, 700, 350},
                      FutureCase{1200, 100, 500, true, 100, 50, 900, 450},
                      FutureCase{1000, 333.333, 400, true, 333.33, 133.33, 666.67, 266.67},
                      // Nothing left for the spaces: they share a whole 1000 and the whole plot.
                      FutureCase{1000, 999.5, 500, true, 999.5, 499.75, 1000, 500},
                      FutureCase{800, 900, 500, true, 900, 450, 1000, 500},
                      FutureCase{1000, 1, 500, false, 0, 0, 1000, 500},
                      FutureCase{1000, 0, 500, false, 0, 0, 1000, 500}));

// The first run writes a future row for 100. The second run, with a value of 1 that writes no row
// by itself, leaves that row in place with blank shares and gives everything back to the spaces.
TEST_F(ComputationTest, FutureRowOfAnEarlierComputationKeepsNoShares) {
    makeStudy(test::plainFloors(), test::plainKinds(), {{1, 10, 1, 100}, {1, 10, 2, 100}},
              {500, 1000, 100});
    compute();
    ASSERT_GE(rowOf(kFutureRow), 0);
    setGeneral("Dravinmelontika", 1.0);
    compute();
    ASSERT_GE(rowOf(kFutureRow), 0);
    EXPECT_TRUE(isBlank(kFutureRow, "DravinOikopedo"));
    EXPECT_TRUE(isBlank(kFutureRow, "PartofOikopedo"));
    EXPECT_NEAR(columnSum("DravinOikopedo"), 1000.0, kExact);
    EXPECT_NEAR(columnSum("PartofOikopedo"), 500.0, kExact);
}

// The first space of floor 40 becomes the future row; it weighs nothing already in the
// computation that converts it, wherever the computation starts.
class FutureSourceTest : public ComputationTest, public ::testing::WithParamInterface<SpaceKey> {};

TEST_P(FutureSourceTest, ConvertedSpaceWeighsNothingAndTheColumnsAddUp) {
    // Floor 40 holds 80 m² and 20 m²; with Dravinmelontika 50 the first of them is turned into the
    // future row.
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100, 3},
               {1, 10, 2, 100, 3},
               {1, 213, 1, 30, 3},
               {40, 10, 1, 80, 3},
               {40, 10, 2, 20, 3}},
              {1000, 1000, 50});
    go(GetParam());
    compute();

    // The converted space no longer exists under its own key.
    EXPECT_EQ(rowOf({40, 10, 1}), -1);
    ASSERT_GE(rowOf(kFutureRow), 0);
    EXPECT_TRUE(isBlank(kFutureRow, "AreaClear"));
    EXPECT_TRUE(isBlank(kFutureRow, "AreaKoin"));
    // 50 per-mille of a plot of 1000 is 50.
    EXPECT_DOUBLE_EQ(number(kFutureRow, "DravinOikopedo"), 50.0);
    EXPECT_DOUBLE_EQ(number(kFutureRow, "PartofOikopedo"), 50.0);
    // Only the remaining 20 m² counts on floor 40.
    EXPECT_DOUBLE_EQ(number(floorTotal(40), "AreaClear"), 20.0);
    // 100 + 100 + 30 + 20; the converted 80 m² is no longer counted.
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "AreaClear"), 250.0);
    // The staircase goes to the three remaining private spaces alone.
    EXPECT_NEAR(columnSum("AreaKoin"), 30.0, kExact);
    // 1000 - 50 for both the per-mille and the plot of 1000.
    EXPECT_NEAR(columnSum("DravinOikopedo"), 950.0, kExact);
    EXPECT_NEAR(columnSum("PartofOikopedo"), 950.0, kExact);
    EXPECT_NEAR(columnSum("PosostoDapanes1"), 1000.0, kExact);
    EXPECT_NEAR(columnSum("PosostoDapanes2"), 1000.0, kExact);

    // A second run must change no cell and keep the current row, so the conversion is not repeated
    // or undone.
    const std::string first = table();
    const SpaceKey back = currentKey();
    compute();
    EXPECT_EQ(table(), first);
    EXPECT_EQ(currentKey(), back);
}

// The last start is the space that is converted, so the current row itself disappears during the
// run.
INSTANTIATE_TEST_SUITE_P(Starts, FutureSourceTest,
                         ::testing::Values(SpaceKey{1, 10, 1}, SpaceKey{1, 213, 1},
                                           SpaceKey{40, 10, 2}, SpaceKey{40, 10, 1}));

// When the start space is converted, the cursor follows it to the future row, and no residue
// target is recorded, since that row takes no share.
TEST_F(ComputationTest, StartingOnTheSpaceThatBecomesTheFutureRowStaysOnIt) {
    makeStudy(test::plainFloors(), test::plainKinds(), {{1, 10, 1, 100}, {40, 10, 1, 80}},
              {1000, 1000, 50});
    go({40, 10, 1});
    compute();
    EXPECT_EQ(currentKey(), kFutureRow);
    EXPECT_FALSE(mData.ResidualTargetSet);
}

// ---------------------------------------------------------------- total rows

TEST_F(ComputationTest, TotalRowsFollowTheirFloorsAndTheGrandTotalComesLast) {
    // Volumes: 50 × 2.5 = 125; 60 × 3 + 10 × 3 = 210; 70 × 2.9 = 203, since the 5 m² of kind 230
    // has no height. Floor 2's only space has 0 m².
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{-1, 20, 1, 50, 2.5},
               {0, 10, 1, 60, 3},
               {0, 213, 1, 10, 3},
               {1, 10, 1, 70, 2.9},
               {1, 230, 1, 5},
               {2, 10, 1, 0, 3}});
    compute();
    // Each floor total follows its own spaces, and the grand total is last.
    const std::vector<SpaceKey> expected = {
        {-1, 20, 1}, floorTotal(-1), {0, 10, 1},    {0, 213, 1}, floorTotal(0),
        {1, 10, 1},  {1, 230, 1},    floorTotal(1), {2, 10, 1},  kGrandTotal};
    EXPECT_EQ(keys(), expected);  // no row for floor 2, whose clear area is 0

    const std::map<int, std::pair<double, double>> sums = {
        {-1, {50, 125}}, {0, {70, 210}}, {1, {75, 203}}};
    for (const auto& [floor, areaVolume] : sums) {
        const SpaceKey row = floorTotal(floor);
        EXPECT_DOUBLE_EQ(number(row, "AreaClear"), areaVolume.first) << floor;
        EXPECT_DOUBLE_EQ(number(row, "VolumeClear"), areaVolume.second) << floor;
        // The floor totals carry only clear area and volume.
        for (const char* blank :
             {"Name2Floor", "Height", "AreaKoin", "AreaMikto", "VolumeKoin", "VolumeMikto",
              "DravinOikopedo", "PartofOikopedo", "PosostoDapanes1", "PosostoDapanes2", "FCoef1",
              "FCoef3", "FCoef5", "XCoef1", "XCoef4", "XCoef6", "XCoef7", "XCoef8"}) {
            EXPECT_TRUE(isBlank(row, blank)) << floor << " " << blank;
        }
    }
    // 50 + 70 + 75 + 0 m² and 125 + 210 + 203 m³. The 10 m² staircase on floor 0 is the only
    // shared area.
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "AreaClear"), 195.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "VolumeClear"), 538.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "AreaKoin"), 10.0);
    EXPECT_NEAR(number(kGrandTotal, "AreaMikto"), columnSum("AreaMikto"), kExact);
    // 195 clear, less the staircase's 10 and the 5 m² of kind 230 that have no gross area, plus
    // the 10 m² of shares.
    EXPECT_NEAR(number(kGrandTotal, "AreaMikto"), 190.0, kExact);
    EXPECT_NEAR(number(kGrandTotal, "VolumeMikto"), columnSum("VolumeMikto"), kExact);
    for (const char* blank : {"Name2Floor", "Height", "FCoef1", "XCoef1", "XCoef7"}) {
        EXPECT_TRUE(isBlank(kGrandTotal, blank)) << blank;
    }

    // A second computation rewrites the rows instead of adding new ones.
    const std::string first = table();
    compute();
    EXPECT_EQ(table(), first);
}

TEST_F(ComputationTest, StaleFloorTotalRowsAreRemovedWithoutAQuestion) {
    // Three floors with one space each, so the first run writes total rows for floors -1, 0 and 1.
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{-1, 20, 1, 50}, {0, 10, 1, 60}, {1, 10, 1, 70}});
    compute();
    // The basement's only space goes (confirmed), and a second total row of floor 0 appears.
    mFeedback.script({Prompter::Answer::Yes});
    go({-1, 20, 1});
    mData.DravinT.remove();
    // makeRow builds a row by field name; only its non-blank values are copied into the inserted
    // record.
    auto row = test::makeRow(dravinTableDef(), {{"IDfloor", Value::integer(0)},
                                                {"IDXoros", Value::integer(kFloorTotalXoros)},
                                                {"NumberXoros", Value::integer(7)},
                                                {"AreaClear", Value::real(999)}});
    Table& d = mData.DravinT;
    d.insert();
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i].isBlank()) {
            d.field(d.def().fields[i].name).setValue(row[i]);
        }
    }
    d.post();
    // The run must drop the floor -1 total, which has lost its floor's spaces, and the extra floor
    // 0 total, without asking.
    compute();

    EXPECT_EQ(mFeedback.questions.size(), 1u);
    const std::vector<SpaceKey> expected = {
        {0, 10, 1}, floorTotal(0), {1, 10, 1}, floorTotal(1), kGrandTotal};
    EXPECT_EQ(keys(), expected);
    // The surviving floor 0 total is recomputed from its space, not kept at 999.
    EXPECT_DOUBLE_EQ(number(floorTotal(0), "AreaClear"), 60.0);
}

// With no spaces only the grand total is written: 800 per-mille, 800/1000 × 500 = 400 of the plot,
// and 1000 for both expense columns.
TEST_F(ComputationTest, StudyWithoutSpacesGetsOnlyTheGrandTotal) {
    makeStudy(test::plainFloors(), test::plainKinds(), {}, {500, 800});
    compute();
    ASSERT_EQ(keys(), std::vector<SpaceKey>{kGrandTotal});
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "DravinOikopedo"), 800.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PartofOikopedo"), 400.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PosostoDapanes1"), 1000.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "PosostoDapanes2"), 1000.0);
    for (const char* blank : {"AreaClear", "AreaKoin", "AreaMikto", "VolumeClear", "VolumeMikto"}) {
        EXPECT_TRUE(isBlank(kGrandTotal, blank)) << blank;
    }
    // A study without spaces is left unmarked as changed.
    EXPECT_FALSE(mData.DataChanged);
}

TEST_F(ComputationTest, SpacesCountedOnlyInTheClearTotals) {
    // Kinds 221, 230 and 900 add to the clear totals only: 10 + 50 on floor 1 and 30 on floor 2.
    // They get no gross area and no shares, yet the grand per-mille is still 1000.
    makeStudy(test::plainFloors(), {{221}, {230}, {900}},
              {{1, 221, 1, 10}, {1, 230, 1, 50}, {2, 900, 1, 30}}, {500});
    compute();
    EXPECT_DOUBLE_EQ(number(floorTotal(1), "AreaClear"), 60.0);
    EXPECT_DOUBLE_EQ(number(floorTotal(2), "AreaClear"), 30.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "AreaClear"), 90.0);
    EXPECT_TRUE(isBlank(kGrandTotal, "AreaMikto"));
    EXPECT_TRUE(isBlank(kGrandTotal, "AreaKoin"));
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "DravinOikopedo"), 1000.0);
    for (const SpaceKey k : {SpaceKey{1, 221, 1}, SpaceKey{1, 230, 1}, SpaceKey{2, 900, 1}}) {
        for (const char* blank : {"AreaMikto", "DravinOikopedo", "PartofOikopedo",
                                  "PosostoDapanes1", "PosostoDapanes2"}) {
            EXPECT_TRUE(isBlank(k, blank)) << k << " " << blank;
        }
    }
}

// ---------------------------------------------------------------- clearing and coefficients

TEST_F(ComputationTest, CoefficientsAreCopiedAfreshExceptTheSpacesOwn) {
    // The first space gets height 0 and an XCoef7 of 1.15 of its own. Floor 3 and kind 77 are not
    // in the study.
    makeStudy({{1, 1.0, 1.0}, {2}}, {{10, 1.0, 1.0, 1.0, 1.0, 1.0}},
              {{1, 10, 1, 100, 0, 1.15},
               {1, 10, 2, 100},
               {2, 10, 1, 100},
               {3, 10, 1, 100},
               {2, 77, 1, 100}});
    // Values a former computation or the user left behind.
    go({3, 10, 1});
    // These stale values are set on the floor-3 space, which has no floor record to refill them.
    Table& d = mData.DravinT;
    d.edit();
    d.field("FCoef1").setFloat(5.0);
    d.field("PosostoDapanes3").setFloat(12.0);
    d.post();
    go({1, 10, 2});
    compute();
    // The floor's Coef2 is changed between runs; the second run must copy 0.7 into every floor-1
    // space.
    Table& floors = mData.FloorT;
    ASSERT_TRUE(floors.findKey({Value::integer(1)}));
    floors.edit();
    floors.field("Coef2").setFloat(0.7);
    floors.post();
    compute();

    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "FCoef2"), 0.7);
    EXPECT_DOUBLE_EQ(number({1, 10, 2}, "FCoef2"), 0.7);
    // Floor 2 keeps its default 1.0.
    EXPECT_DOUBLE_EQ(number({2, 10, 1}, "FCoef2"), 1.0);
    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "XCoef7"), 1.15);  // kept through two computations
    // A floor or kind the study lacks leaves its coefficients blank.
    for (const char* blank :
         {"FCoef1", "FCoef2", "FCoef3", "FCoef4", "FCoef5", "PosostoDapanes3", "DravinOikopedo"}) {
        EXPECT_TRUE(isBlank({3, 10, 1}, blank)) << blank;
    }
    // Kind 10 still supplies its coefficients to the floor-3 space.
    EXPECT_DOUBLE_EQ(number({3, 10, 1}, "XCoef1"), 1.0);
    for (const char* blank : {"XCoef1", "XCoef2", "XCoef3", "XCoef4", "XCoef5", "XCoef6"}) {
        EXPECT_TRUE(isBlank({2, 77, 1}, blank)) << blank;
    }
    // The kind-77 space still gets floor 2's coefficients, but none from a kind.
    EXPECT_DOUBLE_EQ(number({2, 77, 1}, "FCoef1"), 1.0);
}

// Floor 39 keeps 10 × 3 = 30 m³; floors 40 and 50 keep only the clear area.
TEST_F(ComputationTest, FloorsFromFortyUpLoseHeightAndVolume) {
    makeStudy({{39}, {40}, {50}}, {{10}},
              {{39, 10, 1, 10, 3}, {40, 10, 1, 10, 3}, {50, 10, 1, 10, 3}});
    compute();
    EXPECT_DOUBLE_EQ(number({39, 10, 1}, "Height"), 3.0);
    EXPECT_DOUBLE_EQ(number({39, 10, 1}, "VolumeClear"), 30.0);
    for (const SpaceKey k : {SpaceKey{40, 10, 1}, SpaceKey{50, 10, 1}}) {
        EXPECT_TRUE(isBlank(k, "Height")) << k;
        EXPECT_TRUE(isBlank(k, "VolumeClear")) << k;
        EXPECT_DOUBLE_EQ(number(k, "AreaClear"), 10.0) << k;
    }
}

}  // namespace
}  // namespace dravin
