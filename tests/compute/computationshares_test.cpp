// The common areas and the per-mille shares the computation gives each space.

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

// ---------------------------------------------------------------- common areas

struct CommonShareCase {
    const char* name;
    // Made current before the computation; in the cases below it chooses which flat absorbs the
    // rounding residue.
    SpaceKey start;
    std::array<double, 3> areaKoin;    // of (1, 10, 1 … 3)
    std::array<double, 3> volumeKoin;  // the volume residue follows the area residue
};

// Lets gtest show a case by its name in failure output.
void PrintTo(const CommonShareCase& c, std::ostream* out) {
    *out << c.name;
}

class CommonShareTest : public ComputationTest,
                        public ::testing::WithParamInterface<CommonShareCase> {};

TEST_P(CommonShareTest, CommonAreaIsSharedAndItsResidueGoesToOneSpace) {
    const auto& c = GetParam();
    // Three flats of 300 m³, a storage room of kind 200, a staircase of 50 m² and 145 m³.
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100, 3},
               {1, 10, 2, 100, 3},
               {1, 10, 3, 100, 3},
               {1, 200, 1, 40, 3},
               {1, 213, 1, 50, 2.9}});
    // The start space decides who takes the rounding residue: 50/3 rounds to 16.67 three times
    // (50.01) and 145/3 to 48.33 three times (144.99), so one flat gets 16.66 and 48.34. In the
    // cases below a flat start keeps the residue, and a start on the staircase or kind 200 sends
    // it to the last flat, (1, 10, 3).
    go(c.start);
    compute();

    for (int n = 1; n <= 3; ++n) {
        const SpaceKey flat{1, 10, n};
        // Index into the expected arrays: flat n reads slot n - 1.
        const auto i = static_cast<size_t>(n - 1);
        EXPECT_NEAR(number(flat, "AreaKoin"), c.areaKoin[i], kExact) << flat;
        EXPECT_NEAR(number(flat, "VolumeKoin"), c.volumeKoin[i], kExact) << flat;
        // The gross figures are the clear 100 m² and 300 m³ (100 m² × 3 m) plus the flat's share.
        EXPECT_NEAR(number(flat, "AreaMikto"), 100 + c.areaKoin[i], kExact) << flat;
        EXPECT_NEAR(number(flat, "VolumeMikto"), 300 + c.volumeKoin[i], kExact) << flat;
    }
    // Kind 200 has gross values but no share of the common space.
    EXPECT_TRUE(isBlank({1, 200, 1}, "AreaKoin"));
    EXPECT_TRUE(isBlank({1, 200, 1}, "VolumeKoin"));
    // Gross equals clear here: 40 m² and 40 × 3 = 120 m³.
    EXPECT_DOUBLE_EQ(number({1, 200, 1}, "AreaMikto"), 40.0);
    EXPECT_DOUBLE_EQ(number({1, 200, 1}, "VolumeMikto"), 120.0);
    // The staircase is the common area being shared, so it gets neither a share nor a gross area.
    EXPECT_TRUE(isBlank({1, 213, 1}, "AreaKoin"));
    EXPECT_TRUE(isBlank({1, 213, 1}, "AreaMikto"));

    // columnSum takes only space rows, so the shares must return exactly the staircase's 50 m² and
    // 50 × 2.9 = 145 m³ after the residue correction.
    EXPECT_NEAR(columnSum("AreaKoin"), 50.0, kExact);
    EXPECT_NEAR(columnSum("VolumeKoin"), 145.0, kExact);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "AreaKoin"), 50.0);
    EXPECT_DOUBLE_EQ(number(kGrandTotal, "VolumeKoin"), 145.0);
    // 300 m² of flats, 50 m² of shares and 40 m² of kind 200 make 390.
    EXPECT_NEAR(number(kGrandTotal, "AreaMikto"), columnSum("AreaMikto"), kExact);
}

// The lambda names each instance after its case so the residue placement shows in the test list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommonShareTest,
    ::testing::Values(
        CommonShareCase{
            "StartOnCommonSpace", {1, 213, 1}, {16.67, 16.67, 16.66}, {48.33, 48.33, 48.34}},
        CommonShareCase{
            "StartOnKind200", {1, 200, 1}, {16.67, 16.67, 16.66}, {48.33, 48.33, 48.34}},
        CommonShareCase{
            "StartOnFirstFlat", {1, 10, 1}, {16.66, 16.67, 16.67}, {48.34, 48.33, 48.33}},
        CommonShareCase{
            "StartOnSecondFlat", {1, 10, 2}, {16.67, 16.66, 16.67}, {48.33, 48.34, 48.33}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoefficientShareCase {
    double basementCoef2;  // FCoef2 of floor -1
    double storageCoef3;   // XCoef3 of kind 20
    // Floor -1 is given FCoef2 and kind 20 is given XCoef3, so the storage room's weight is 100 ×
    // FCoef2 × XCoef3 against the flat's 100. With 0.5 × 0.5 the weight is 25: 30 × 25 / 125 = 6
    // and 30 × 100 / 125 = 24.
    double storageKoin;    // AreaKoin of (-1, 20, 1); NaN: blank
    double flatKoin;       // AreaKoin of (1, 10, 1)
};

void PrintTo(const CoefficientShareCase& c, std::ostream* out) {
    *out << "FCoef2 " << c.basementCoef2 << ", XCoef3 " << c.storageCoef3;
}

class CoefficientShareTest : public ComputationTest,
                             public ::testing::WithParamInterface<CoefficientShareCase> {};

TEST_P(CoefficientShareTest, CommonShareFollowsFCoef2TimesXCoef3) {
    const auto& c = GetParam();
    // The staircase of 30 m² is the only common space, so the two AreaKoin values always add to
    // 30.
    makeStudy({{-1, 1.0, c.basementCoef2}, {1}}, {{10}, {20, 1.0, 1.0, c.storageCoef3}, {213}},
              {{-1, 20, 1, 100}, {1, 10, 1, 100}, {1, 213, 1, 30}});
    // Starting on the staircase puts no rounding residue on either space; every case here divides
    // without a remainder in cents.
    go({1, 213, 1});
    compute();
    // A zero weight yields a blank AreaKoin rather than 0, and the flat takes all 30 m².
    if (std::isnan(c.storageKoin)) {
        EXPECT_TRUE(isBlank({-1, 20, 1}, "AreaKoin"));
    } else {
        EXPECT_NEAR(number({-1, 20, 1}, "AreaKoin"), c.storageKoin, kExact);
    }
    EXPECT_NEAR(number({1, 10, 1}, "AreaKoin"), c.flatKoin, kExact);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoefficientShareTest,
                         ::testing::Values(CoefficientShareCase{1.0, 1.0, 15.0, 15.0},
                                           CoefficientShareCase{0.5, 1.0, 10.0, 20.0},
                                           CoefficientShareCase{1.0, 0.5, 10.0, 20.0},
                                           CoefficientShareCase{0.5, 0.5, 6.0, 24.0},
                                           CoefficientShareCase{0.0, 1.0, NAN, 30.0}));

struct WeightedSumCase {
    const char* name;
    SpaceKey start;
    double groundKoin;  // of the 51.08 m² on floor 0, FCoef2 0.87
    double firstKoin;   // of the 105.91 m² on floor 1, FCoef2 0.94
};

void PrintTo(const WeightedSumCase& c, std::ostream* out) {
    *out << c.name;
}

class WeightedSumTest : public ComputationTest,
                        public ::testing::WithParamInterface<WeightedSumCase> {};

// 0.87 × 51.08 + 0.94 × 105.91 is 143.99499999999998 as one sum and 143.99 rounded; a
// sum of terms each held as a double first would read 143.995, round to 144.00, and
// move a cent between the shares. Heights of 1 m make the volumes repeat the areas.
TEST_P(WeightedSumTest, WeightedPrivateAreaIsOneSumOfUnheldTerms) {
    const auto& c = GetParam();
    // Floors 0 and 1 carry FCoef2 0.87 and 0.94; the 41.75 m² staircase is split in proportion to
    // 44.4396 and 99.5554.
    makeStudy({{0, 1.0, 0.87}, {1, 1.0, 0.94}}, {{10}, {213}},
              {{0, 10, 1, 51.08, 1}, {1, 10, 1, 105.91, 1}, {1, 213, 1, 41.75, 1}});
    go(c.start);
    compute();
    const SpaceKey ground{0, 10, 1}, first{1, 10, 1};
    // 12.89 + 28.87 is 41.76, one cent over 41.75, so the space that takes the residue loses 0.01.
    EXPECT_NEAR(number(ground, "AreaKoin"), c.groundKoin, kExact);
    EXPECT_NEAR(number(first, "AreaKoin"), c.firstKoin, kExact);
    EXPECT_NEAR(number(ground, "VolumeKoin"), c.groundKoin, kExact);
    EXPECT_NEAR(number(first, "VolumeKoin"), c.firstKoin, kExact);
    // Each gross area is the space's clear area plus its share.
    EXPECT_NEAR(number(ground, "AreaMikto"), 51.08 + c.groundKoin, kExact);
    EXPECT_NEAR(number(first, "AreaMikto"), 105.91 + c.firstKoin, kExact);
    EXPECT_NEAR(number(first, "VolumeMikto"), 105.91 + c.firstKoin, kExact);
}

// The rounded shares are 12.89 and 28.87; the start space, or else the last one, takes
// the -0.01.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedSumTest,
    ::testing::Values(WeightedSumCase{"StartOnGroundFloor", {0, 10, 1}, 12.88, 28.87},
                      WeightedSumCase{"StartOnFirstFloor", {1, 10, 1}, 12.89, 28.86},
                      WeightedSumCase{"StartOnCommonSpace", {1, 213, 1}, 12.89, 28.86}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- shares

struct ShareCase {
    const char* name;
    // Each space has a clear area in m²; the floors are 1 and 40, and the kinds are 10, 213 and
    // 230.
    std::vector<SpaceSpec> spaces;
    // Only the plot figure is set in these cases; PartofOikopedo must add up to it.
    GeneralSpec general;
    SpaceKey start;
    // DravinOikopedo, PartofOikopedo, PosostoDapanes1, PosostoDapanes2 per space
    std::vector<std::pair<SpaceKey, std::array<double, 4>>> expected;
};

void PrintTo(const ShareCase& c, std::ostream* out) {
    *out << c.name;
}

class ShareTest : public ComputationTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, WeightsBecomeSharesThatAddUpToTheirTotals) {
    const auto& c = GetParam();
    // Kind 213 is the staircase, and kind 230 takes no share, so it works as a start that does not
    // keep the residue.
    makeStudy({{1}, {40}}, {{10}, {213}, {230}}, c.spaces, c.general);
    go(c.start);
    compute();
    const char* columns[] = {"DravinOikopedo", "PartofOikopedo", "PosostoDapanes1",
                             "PosostoDapanes2"};
    for (const auto& [key, values] : c.expected) {
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(number(key, columns[i]), values[i], kExact) << key << " " << columns[i];
        }
    }
    // The three per-mille columns close at 1000 and the plot column closes at the plot, once the
    // residue is applied.
    EXPECT_NEAR(columnSum("DravinOikopedo"), 1000.0, kExact);
    EXPECT_NEAR(columnSum("PartofOikopedo"), c.general.plot, kExact);
    EXPECT_NEAR(columnSum("PosostoDapanes1"), 1000.0, kExact);
    EXPECT_NEAR(columnSum("PosostoDapanes2"), 1000.0, kExact);
}

// In SixHundredAndFourHundred the weights 60 and 40 give 600 and 400, and the plot of 500 gives
// 300 and 200. In the three-flat cases 1000/3 rounds to 333.33, which leaves 0.01 for the start
// flat or, failing that, the last one, while 300/3 is an exact 100 of plot.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShareTest,
    ::testing::Values(
        ShareCase{"SixHundredAndFourHundred",
                  {{1, 10, 1, 60}, {1, 10, 2, 40}},
                  {500},
                  {1, 10, 1},
                  {{{1, 10, 1}, {600, 300, 600, 600}}, {{1, 10, 2}, {400, 200, 400, 400}}}},
        ShareCase{"ThreeEqualWeightsResidueOnLast",
                  {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 10, 3, 100}, {1, 230, 1, 10}},
                  {300},
                  {1, 230, 1},
                  {{{1, 10, 1}, {333.33, 100, 333.33, 333.33}},
                   {{1, 10, 2}, {333.33, 100, 333.33, 333.33}},
                   {{1, 10, 3}, {333.34, 100, 333.34, 333.34}}}},
        ShareCase{"ThreeEqualWeightsResidueOnStart",
                  {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 10, 3, 100}, {1, 230, 1, 10}},
                  {300},
                  {1, 10, 2},
                  {{{1, 10, 1}, {333.33, 100, 333.33, 333.33}},
                   {{1, 10, 2}, {333.34, 100, 333.34, 333.34}},
                   {{1, 10, 3}, {333.33, 100, 333.33, 333.33}}}},
        // Raw weights 33.333 and 66.666 total 99.999, not the 100.00 of the rounded
        // weights: 333.30 + 666.71 leaves -0.01 for the start space.
        ShareCase{"WeightTotalsAreUnrounded",
                  {{1, 10, 1, 33.333}, {1, 10, 2, 66.666}},
                  {1000},
                  {1, 10, 1},
                  {{{1, 10, 1}, {333.29, 333.29, 333.29, 333.29}},
                   {{1, 10, 2}, {666.71, 666.71, 666.71, 666.71}}}},
        // Both get 10 m² of the staircase: the value weight on floor 40 is the clear
        // 80 m², the common-expense weight the gross 90 m².
        ShareCase{
            "FutureFloorValueFromClearArea",
            {{1, 10, 1, 80}, {40, 10, 1, 80}, {1, 213, 1, 20}},
            {170},
            {1, 213, 1},
            {{{1, 10, 1}, {529.41, 90.0, 500, 500}}, {{40, 10, 1}, {470.59, 80.0, 500, 500}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The space on floor 40 weighs in by its clear area for value, but its own gross area still
// includes its 10 m² of the staircase: 80 + 10 = 90.
TEST_F(ComputationTest, FutureFloorSpaceHasGrossAreaFromItsCommonShare) {
    makeStudy({{1}, {40}}, {{10}, {213}}, {{1, 10, 1, 80}, {40, 10, 1, 80}, {1, 213, 1, 20}});
    compute();
    EXPECT_DOUBLE_EQ(number({40, 10, 1}, "AreaKoin"), 10.0);
    EXPECT_DOUBLE_EQ(number({40, 10, 1}, "AreaMikto"), 90.0);
}

}  // namespace
}  // namespace dravin
