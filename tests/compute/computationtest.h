#pragma once

// What the tests of the computation share: the keys of the rows it writes and a fixture
// that sums a column.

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
#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/numeric.h"
#include "computefixture.h"
#include "study/tabledefinitions.h"
#include "support/studyfixture.h"

namespace dravin::computationtest {

using test::ComputeFixture;
using test::FloorSpec;
using test::GeneralSpec;
using test::KindSpec;
using test::SpaceKey;
using test::SpaceSpec;

constexpr double kExact = 1e-9;  // what is left of a residue correction in doubles
const SpaceKey kGrandTotal{kGrandTotalFloor, kGrandTotalXoros, std::nullopt};
const SpaceKey kFutureRow{kFutureFloor, kFutureXoros, std::nullopt};

inline SpaceKey floorTotal(int floor) {
    return {floor, kFloorTotalXoros, std::nullopt};
}

inline bool isSpace(const SpaceKey& k) {
    return k.floor >= -100 && k.floor <= 100 && k.kind <= 900 && !(k == kFutureRow);
}

class ComputationTest : public ComputeFixture {
protected:
    double columnSum(const char* field,
                     const std::function<bool(const SpaceKey&)>& take = isSpace) {
        double sum = 0;
        for (const auto& k : keys()) {
            if (take(k)) {
                sum += value(k, field).toReal();
            }
        }
        return sum;
    }
    std::string table() const { return test::dumpTable(mData.DravinT); }
};

}  // namespace dravin::computationtest
