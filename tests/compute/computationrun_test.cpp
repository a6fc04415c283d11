// One computation as a command: where the residues go, what a failure leaves, the
// pending edit, and random studies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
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

// ---------------------------------------------------------------- residue target

struct CaptureCase {
    const char* name;
    SpaceKey start;
    bool captured;
};

// Lets gtest print a case by its name.
void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureTest : public ComputationTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, OnlyASpaceOfKindBelowTwentyTakesTheResidues) {
    const auto& c = GetParam();
    // 950 per-mille over three equal value weights: 316.67 each and -0.01 left over.
    makeStudy(test::plainFloors(), {{0}, {10}, {19}, {20, 0.0}, {213}},
              {{1, 0, 1, 100},
               {1, 10, 1, 100},
               {1, 19, 1, 100},
               {1, 20, 1, 100},
               {1, 213, 1, 10},
               {150, 10, 1, 100}},
              {300, 1000, 50});
    compute();  // writes the total rows and the future row
    // The start key may be a total, future or grand total row, which exist only after the first
    // computation.
    go(c.start);
    compute();

    // Only spaces of kinds 0, 10 and 19 on a computed floor become the target. Kind 20, a common
    // space, a floor outside the computation and the total, future and grand total rows do not.
    EXPECT_EQ(mData.ResidualTargetSet, c.captured);
    const SpaceKey receiver = c.captured ? c.start : SpaceKey{1, 19, 1};  // else the last one
    // The stored target key holds the floor, kind and number of the start space.
    if (c.captured) {
        EXPECT_EQ(mData.ResidualTargetKey[0], Value::integer(c.start.floor));
        EXPECT_EQ(mData.ResidualTargetKey[1], Value::integer(c.start.kind));
        EXPECT_EQ(mData.ResidualTargetKey[2], Value::integer(*c.start.number));
    }
    for (const SpaceKey k : {SpaceKey{1, 0, 1}, SpaceKey{1, 10, 1}, SpaceKey{1, 19, 1}}) {
        // Three shares of 316.67 overshoot 950 by 0.01, and the receiver gives that back.
        EXPECT_NEAR(number(k, "DravinOikopedo"), k == receiver ? 316.66 : 316.67, kExact) << k;
    }
    // Only the area of the common space 213/1 counts, since floor 150 lies outside the
    // computation.
    EXPECT_NEAR(
        columnSum("AreaKoin", [](const SpaceKey& k) { return isSpace(k) && k.floor != 150; }), 10.0,
        kExact);
    // The 950 is the total of 1000 less the future row's 50.
    EXPECT_NEAR(columnSum("DravinOikopedo"), 950.0, kExact);
    // The plot of 300, less 300 × 50 / 1000 = 15 for the future row, leaves 285.
    EXPECT_NEAR(columnSum("PartofOikopedo"), 285.0, kExact);
    // The expense shares add up to the full 1000 whatever the future row takes.
    EXPECT_NEAR(columnSum("PosostoDapanes1"), 1000.0, kExact);
    // The computation returns to the record it started on.
    EXPECT_EQ(currentKey(), c.start);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureTest,
                         ::testing::Values(CaptureCase{"Kind0", {1, 0, 1}, true},
                                           CaptureCase{"Kind10", {1, 10, 1}, true},
                                           CaptureCase{"Kind19", {1, 19, 1}, true},
                                           CaptureCase{"Kind20", {1, 20, 1}, false},
                                           CaptureCase{"CommonSpace", {1, 213, 1}, false},
                                           CaptureCase{
                                               "FloorOutsideTheComputation", {150, 10, 1}, false},
                                           CaptureCase{"FloorTotalRow", floorTotal(1), false},
                                           CaptureCase{"FutureRow", kFutureRow, false},
                                           CaptureCase{"GrandTotal", kGrandTotal, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoReceiverCase {
    const char* name;
    double coef1, coef2;  // of floor 1
    SpaceKey start;
    const char* field;  // the column that no space receives, or the start space only
    double startValue;  // NaN: nobody receives it
};

void PrintTo(const NoReceiverCase& c, std::ostream* out) {
    *out << c.name;
}

class NoReceiverTest : public ComputationTest,
                       public ::testing::WithParamInterface<NoReceiverCase> {};

TEST_P(NoReceiverTest, UndistributedTotalGoesToTheStartSpaceOrNowhere) {
    const auto& c = GetParam();
    makeStudy({{1, c.coef1, c.coef2}}, {{10}, {213}},
              {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 213, 1, 50}}, {500});
    // Starting on the common space leaves the total with nobody. Starting on 10/1 gives that space
    // the whole total: 50, the one common area, or 1000, the full per-mille.
    go(c.start);
    compute();
    // No future row is written, since the general values give only a plot.
    const std::vector<SpaceKey> expected = {
        {1, 10, 1}, {1, 10, 2}, {1, 213, 1}, floorTotal(1), kGrandTotal};
    EXPECT_EQ(keys(), expected);  // a correction without a target writes nowhere
    // Space 10/2 is never the start, so it never receives anything.
    EXPECT_TRUE(isBlank({1, 10, 2}, c.field));
    if (std::isnan(c.startValue)) {
        EXPECT_TRUE(isBlank({1, 10, 1}, c.field));
    } else {
        EXPECT_DOUBLE_EQ(number({1, 10, 1}, c.field), c.startValue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoReceiverTest,
    ::testing::Values(NoReceiverCase{"CommonAreaNobody", 1, 0, {1, 213, 1}, "AreaKoin", NAN},
                      NoReceiverCase{"CommonAreaToStart", 1, 0, {1, 10, 1}, "AreaKoin", 50},
                      NoReceiverCase{"PerMilleNobody", 0, 1, {1, 213, 1}, "DravinOikopedo", NAN},
                      NoReceiverCase{"PerMilleToStart", 0, 1, {1, 10, 1}, "DravinOikopedo", 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- driver

TEST_F(ComputationTest, SuccessClearsDataChangedAndReturnsToTheStartRecord) {
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 213, 1, 10}});
    // Set beforehand so that the test shows success clearing it.
    mData.DataChanged = true;
    go({1, 10, 2});
    compute();
    EXPECT_FALSE(mData.DataChanged);
    // The record that was current before the computation is current again.
    EXPECT_EQ(currentKey(), (SpaceKey{1, 10, 2}));
    EXPECT_EQ(mData.DravinT.state(), TableState::Browse);
    EXPECT_EQ(mFeedback.windowText, "Υπολογισμοί");
    EXPECT_FALSE(mFeedback.windowOpen);
    EXPECT_FALSE(mFeedback.busy);
    // Each of the three tables gets its controls back.
    for (Table* t : {&mData.FloorT, &mData.XorosT, &mData.DravinT}) {
        EXPECT_FALSE(t->controlsDisabled()) << t->componentName();
    }
}

class FailingStudyTest : public ComputationTest, public ::testing::WithParamInterface<SpaceSpec> {};

TEST_P(FailingStudyTest, RangeErrorKeepsDataChangedAndCleansUp) {
    const SpaceSpec& bad = GetParam();
    // A first computation leaves DataChanged false, which is checked before the bad space is
    // added.
    makeStudy(test::plainFloors(), test::plainKinds(), {{1, 10, 1, 100}});
    compute();
    ASSERT_FALSE(mData.DataChanged);
    Table& d = mData.DravinT;
    d.append();
    d.field("IDfloor").setInteger(bad.floor);
    d.field("IDXoros").setInteger(bad.kind);
    d.field("NumberXoros").setInteger(bad.number);
    d.field("AreaClear").setFloat(bad.area);
    d.post();
    go({1, 10, 1});
    // The table as it stands before the failing computation. The failure must write nothing into
    // it.
    const std::string before = table();
    EXPECT_THROW(compute(), RangeError);
    EXPECT_EQ(table(), before);
    EXPECT_TRUE(mData.DataChanged);
    EXPECT_EQ(currentKey(), (SpaceKey{1, 10, 1}));
    EXPECT_EQ(d.state(), TableState::Browse);
    EXPECT_FALSE(mFeedback.windowOpen);
    EXPECT_FALSE(mFeedback.busy);
    for (Table* t : {&mData.FloorT, &mData.XorosT, &mData.DravinT}) {
        EXPECT_FALSE(t->controlsDisabled()) << t->componentName();
    }
}

// Floors 150 and -101 lie outside the computed floors, and with these kinds they are refused.
// Floor 150 with kind 10 and floor -101 with kind 990 pass in
// SpacesOutsideTheComputedFloorsAreNoError.
INSTANTIATE_TEST_SUITE_P(Spaces, FailingStudyTest,
                         ::testing::Values(SpaceSpec{150, 213, 1, 10}, SpaceSpec{150, 220, 1, 10},
                                           SpaceSpec{-101, 10, 1, 10}, SpaceSpec{-101, 900, 1, 10}),
                         [](const auto& info) {
                             // gtest names allow only letters, digits and underscores, so a
                             // negative floor is spelt out: floor -101 with kind 10 gives
                             // FloorMinus101Kind10.
                             const int f = info.param.floor;
                             return (f < 0 ? "FloorMinus" : "Floor") + std::to_string(std::abs(f)) +
                                    "Kind" + std::to_string(info.param.kind);
                         });

// Areas whose sum no number holds stop the computation part-way: every space stays as it
// was, the edit pending at the start stays posted, and the refusal names the record.
TEST_F(ComputationTest, AComputationStoppedPartWayLeavesTheStudyAsItWas) {
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100}, {1, 10, 2, 100}, {1, 213, 1, 10}});
    compute();
    Table& d = mData.DravinT;
    go({1, 10, 1});
    d.edit();
    // 1e308 on each of two spaces sums to 2e308, which is beyond the largest double of about
    // 1.8e308.
    d.field("AreaClear").setFloat(1e308);
    d.post();
    go({1, 10, 2});
    d.edit();
    d.field("AreaClear").setFloat(1e308);  // pending
    // Every record but the one edited, as the last computation left it.
    const auto others = [&] {
        std::vector<std::string> lines;
        std::istringstream in(table());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        // That record's line changes, since its pending value gets posted. Its row index is taken
        // from the table as it stands.
        lines.erase(lines.begin() + rowOf({1, 10, 2}));
        return lines;
    };
    const auto computed = others();
    try {
        compute();
        // Reaching this line means the overflow went unnoticed.
        FAIL() << "computed " << table();
    } catch (const RangeError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Το άθροισμα του πεδίου AreaClear ξεπερνά "
                                                    "κάθε αριθμό που κρατά ένα πεδίο (χώρος 1/10/2)"));
        EXPECT_THAT(e.what(), ::testing::EndsWith(
                                  ")· ο υπολογισμός σταμάτησε και η μελέτη έμεινε όπως ήταν."));
    }
    EXPECT_EQ(others(), computed);
    EXPECT_EQ(d.state(), TableState::Browse);
    // The pending value was posted before the computation stopped.
    EXPECT_DOUBLE_EQ(number({1, 10, 2}, "AreaClear"), 1e308);
    EXPECT_EQ(currentKey(), (SpaceKey{1, 10, 2}));
    EXPECT_TRUE(mData.DataChanged);
}

TEST_F(ComputationTest, SpacesOutsideTheComputedFloorsAreNoError) {
    makeStudy(test::plainFloors(), test::plainKinds(),
              {{1, 10, 1, 100}, {150, 10, 1, 10}, {-101, 990, 1, 10}});
    EXPECT_NO_THROW(compute());
    // The space on floor 150 gets no per-mille, and the only computed space gets the whole 1000.
    EXPECT_TRUE(isBlank({150, 10, 1}, "DravinOikopedo"));
    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "DravinOikopedo"), 1000.0);
}

TEST_F(ComputationTest, PendingEditIsPostedAndComputed) {
    makeStudy(test::plainFloors(), test::plainKinds(), {{1, 10, 1, 100}, {1, 213, 1, 30}});
    go({1, 10, 1});
    Table& d = mData.DravinT;
    d.edit();
    d.field("AreaClear").setFloat(60);
    d.append();  // posts the edit, starts a new space
    d.field("IDfloor").setInteger(1);
    d.field("NumberXoros").setInteger(2);
    d.field("AreaClear").setFloat(40);
    // The new record is still being inserted, with its kind left unset. Once computed, it is
    // current as space 1/10/2.
    compute();
    EXPECT_EQ(currentKey(), (SpaceKey{1, 10, 2}));
    // 78 and 52 are the clear areas 60 and 40 plus the common 30 split 60:40, that is 18 and 12.
    EXPECT_DOUBLE_EQ(number({1, 10, 1}, "AreaMikto"), 78.0);
    EXPECT_DOUBLE_EQ(number({1, 10, 2}, "AreaMikto"), 52.0);
    EXPECT_TRUE(mData.ResidualTargetSet);
}

TEST_F(ComputationTest, RefusedPendingEditStaysWithTheUser) {
    makeStudy(test::plainFloors(), test::plainKinds(), {{1, 10, 1, 100}, {1, 10, 2, 100}});
    Table& d = mData.DravinT;
    // The new record, on floor 1 with number 2, clashes with the existing space 1/10/2, so posting
    // it is refused.
    d.append();
    d.field("IDfloor").setInteger(1);
    d.field("NumberXoros").setInteger(2);
    d.field("AreaClear").setFloat(40);
    mData.DataChanged = true;
    EXPECT_THROW(compute(), AbortError);
    EXPECT_EQ(mFeedback.messages, std::vector<std::string>{kDuplicateSpaceMessage});
    // The refused record stays in insert mode with the value typed, for the user to correct.
    EXPECT_EQ(d.state(), TableState::Insert);
    EXPECT_DOUBLE_EQ(d.field("AreaClear").asFloat(), 40.0);
    EXPECT_TRUE(mData.DataChanged);
    // No grand total row exists, since the study was never computed.
    EXPECT_EQ(rowOf(kGrandTotal), -1);  // nothing was computed
    EXPECT_FALSE(d.controlsDisabled());
    EXPECT_FALSE(mFeedback.windowOpen);
    EXPECT_FALSE(mFeedback.busy);
}

// ---------------------------------------------------------------- random studies

struct RandomStudy {
    std::vector<FloorSpec> floors;
    std::vector<KindSpec> kinds;
    std::vector<SpaceSpec> spaces;
    GeneralSpec general;
    int startRow = 0;
};

// The same seed always gives the same study, so a failure can be replayed from the seed in the
// trace.
RandomStudy randomStudy(unsigned seed) {
    std::mt19937 rng(seed);
    // pick draws one element of a list. chance is true for the given percentage of draws.
    const auto pick = [&rng](const auto& options) { return options[rng() % std::size(options)]; };
    const auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const double floorCoef1[] = {0.8, 1.0, 1.1, 1.25};
    const double floorCoef2[] = {0.0, 0.5, 1.0, 1.0};
    const double floorCoef3[] = {0.0, 1.0, 1.1, 1.2};
    const double heights[] = {2.5, 2.9, 3.0};
    const double kindCoef[] = {0.0, 0.3, 0.5, 1.0, 1.0, 1.2};
    const int kindIds[] = {10, 11, 20, 40, 80, 200, 213, 220, 230};
    const double xcoef7[] = {1.0, 1.0, 1.0, 1.15, 0.9};
    const double totals[] = {1000, 800, 0, 1200};
    const double futures[] = {0, 1, 50, 999.5};

    RandomStudy s;
    // Floors -3 to 10 each survive with a 95% chance, so some spaces may sit on floors the study
    // lacks.
    for (int f = -3; f <= 10; ++f) {
        if (!chance(5)) {
            s.floors.push_back(
                {f, pick(floorCoef1), pick(floorCoef2), pick(floorCoef3), pick(heights)});
        }
    }
    // Floor 40 is always present and carries the future row, as the record count check below
    // relies on.
    s.floors.push_back({40, pick(floorCoef1), pick(floorCoef2), pick(floorCoef3), 3.0});
    for (int k : kindIds) {
        if (!chance(5)) {
            s.kinds.push_back({k, pick(kindCoef), pick(kindCoef), pick(kindCoef), pick(kindCoef),
                               pick(kindCoef)});
        }
    }
    // The study gets one to 60 spaces. The map numbers each floor and kind pair from 1, so no key
    // repeats.
    const int count = 1 + static_cast<int>(rng() % 60);
    std::map<std::pair<int, int>, int> numbers;
    for (int n = 0; n < count; ++n) {
        // One space in ten lands on floor 40, the rest on floors -3 to 10.
        const int floor = chance(10) ? 40 : -3 + static_cast<int>(rng() % 14);
        const int kind = pick(kindIds);
        // Areas run from 0.00 to 199.99, with 5% exactly zero. Half the heights are zero.
        const double area = chance(5) ? 0.0 : static_cast<double>(rng() % 20000) / 100.0;
        const double height = chance(50) ? 0.0 : pick(heights);
        s.spaces.push_back({floor, kind, ++numbers[{floor, kind}], area, height, pick(xcoef7)});
    }
    // The plot runs from 0.00 to 1999.99. The total and the future come from the lists above,
    // including the out-of-range totals 0 and 1200.
    s.general = {static_cast<double>(rng() % 200000) / 100.0, pick(totals), pick(futures)};
    s.startRow = static_cast<int>(rng() % static_cast<unsigned>(count));
    return s;
}

TEST_F(ComputationTest, RandomStudiesAddUpAndComputeTheSameTwice) {
    int checkedColumns = 0;
    // The loop runs 200 seeds.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RandomStudy s = randomStudy(seed);
        makeStudy(s.floors, s.kinds, s.spaces, s.general);
        mData.DravinT.moveTo(s.startRow);
        ASSERT_NO_THROW(compute());

        const auto& g = s.general;
        // A total is used only when it lies in (10, 1000]. Totals of 0 or 1200 fall back to 1000
        // with the whole plot. A total of 800 with a plot of 500 gives 800 and a plot of 400.
        const bool inRange = g.total > 10 && g.total <= 1000;
        double perMille = inRange ? g.total : 1000;
        double plot = inRange ? g.total * 0.001 * g.plot : g.plot;
        // A future of 0 or 1 counts as none.
        const bool future = g.future > 1;
        if (future) {
            perMille -= R2(g.future);
            plot -= R2(static_cast<double>(static_cast<long double>(g.plot) * g.future * 0.001L));
            // When the future leaves 1 or less, the spaces get the full 1000 and the whole plot
            // back.
            if (!(perMille > 1)) {
                perMille = 1000;
                plot = g.plot;
            }
        }
        // The space that became the future row is no common space any more.
        double commonArea = 0;
        for (const auto& k : keys()) {
            if (k.kind >= 211 && k.kind <= 220) {
                commonArea += value(k, "AreaClear").toReal();
            }
        }
        const auto spaces = [future](const SpaceKey& k) {
            return isSpace(k) && !(future && k == kFutureRow);
        };
        // A column is checked only if some space holds a value in it or a residue target exists;
        // otherwise it may stay blank throughout.
        const auto anyValue = [&](const char* field) {
            for (const auto& k : keys()) {
                if (spaces(k) && !isBlank(k, field)) {
                    return true;
                }
            }
            return mData.ResidualTargetSet;
        };
        // checkedColumns counts the checks actually made, so the final bound shows that the sums
        // were not mostly skipped.
        const auto check = [&](const char* field, double total) {
            if (anyValue(field)) {
                ++checkedColumns;
                EXPECT_NEAR(columnSum(field, spaces), total, 1e-6) << field;
            }
        };
        check("AreaKoin", commonArea);
        check("DravinOikopedo", perMille);
        check("PartofOikopedo", plot);
        check("PosostoDapanes1", 1000);
        check("PosostoDapanes2", 1000);
        // The grand total row holds the sums of its columns; its per-mille includes the
        // future row's, unless that left the spaces nothing and they got 1000 on top.
        EXPECT_NEAR(value(kGrandTotal, "AreaMikto").toReal(), columnSum("AreaMikto", spaces), 1e-6);
        EXPECT_NEAR(value(kGrandTotal, "AreaClear").toReal(), columnSum("AreaClear", spaces), 1e-6);
        EXPECT_NEAR(value(kGrandTotal, "VolumeMikto").toReal(), columnSum("VolumeMikto", spaces),
                    1e-6);
        const double futureShare = future ? number(kFutureRow, "DravinOikopedo") : 0.0;
        if (anyValue("DravinOikopedo") && perMille + futureShare <= 1000) {
            EXPECT_NEAR(columnSum("DravinOikopedo", spaces) + futureShare,
                        number(kGrandTotal, "DravinOikopedo"), 1e-6);
        }

        // Exactly one total row per floor with a clear area, each key filled.
        std::map<int, double> floorAreas;
        for (const auto& k : keys()) {
            if (spaces(k)) {
                floorAreas[k.floor] += value(k, "AreaClear").toReal();
            }
        }
        int totalRows = 0;
        for (const auto& k : keys()) {
            if (k.kind == kFloorTotalXoros) {
                ++totalRows;
                EXPECT_GT(floorAreas[k.floor], 0.0) << k;
                EXPECT_NEAR(number(k, "AreaClear"), floorAreas[k.floor], 1e-6) << k;
            }
            const bool special = k.kind == kFloorTotalXoros || k == kGrandTotal || k == kFutureRow;
            EXPECT_EQ(k.number.has_value(), !special) << k;
        }
        int floorsWithArea = 0;
        for (const auto& [floor, area] : floorAreas) {
            floorsWithArea += area > 0 ? 1 : 0;
        }
        EXPECT_EQ(totalRows, floorsWithArea);
        // When no random space sits on floor 40, the future row is added as a new record.
        const bool inserted =
            future && std::none_of(s.spaces.begin(), s.spaces.end(),
                                   [](const SpaceSpec& sp) { return sp.floor == 40; });
        // The count is one record per space, one per total row, one for the grand total, and one
        // for the future row when it was added.
        EXPECT_EQ(mData.DravinT.recordCount(),
                  static_cast<int>(s.spaces.size()) + totalRows + 1 + (inserted ? 1 : 0));
        EXPECT_EQ(keys().back(), kGrandTotal);

        // Computing an already computed study again must change nothing.
        const std::string first = table();
        ASSERT_NO_THROW(compute());
        EXPECT_EQ(table(), first);
    }
    // Five columns over 200 seeds allow at most 1000 checks, and more than 500 of them must run.
    EXPECT_GT(checkedColumns, 500);
}

}  // namespace
}  // namespace dravin
