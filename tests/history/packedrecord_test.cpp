/*
 * Checks that PackedRecord gives back value lists exactly, including empty lists, nulls, integer
 * extremes, negative zero, denormals, bytes with zero and 0xff, and Greek text, and that a
 * 31-value row packs within a byte bound.
 */
#include <gtest/gtest.h>

#include <limits>

#include "history/packedrecord.h"
#include "support/values.h"

namespace dravin::test {
namespace {

TEST(PackedRecord, GivesBackEveryKindOfValueExactly) {
    const std::vector<std::vector<Value>> cases = {
        {},
        {Value()},
        {I(0), I(-2147483647 - 1), I(2147483647)},
        {R(2.675), R(-0.0), R(std::numeric_limits<double>::denorm_min()), R(1e308)},
        {T(""), Value::bytes(std::string("\0\xff", 2)), T("Ιδιοκτησία με ς")},
        {Value(), I(40), T("ΜΕΛ"), Value(), R(12.34)},
    };
    for (const auto& values : cases) {
        EXPECT_EQ(PackedRecord(values).values(), values);
    }
}

TEST(PackedRecord, HoldsFewerBytesThanTheValues) {
    std::vector<Value> values(31, R(1.25));
    values[0] = I(1);
    // The bound is 31 × 9 + 16 = 295 bytes, nine bytes a value plus sixteen.
    EXPECT_LE(PackedRecord(values).bytes(), 31u * 9u + 16u);
}

}  // namespace
}  // namespace dravin::test
