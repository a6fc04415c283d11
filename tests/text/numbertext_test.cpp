// Numbers as people type them into the grids and dialogs.

#include "text/numbertext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dravin {
namespace {

// One text as a user might type it, with the value it must read as; an empty read means the text
// must be refused.
struct TypedCase {
    const char* typed;
    std::optional<double> read;
};

class TypedNumberTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumberTest, ReadsWhatIsUnambiguous) {
    const auto read = readTypedNumber(GetParam().typed);
    // Presence is asserted first, so the dereference below never reaches an empty optional when
    // only one side has a value.
    ASSERT_EQ(read.has_value(), GetParam().read.has_value()) << GetParam().typed;
    if (read) {
        EXPECT_DOUBLE_EQ(*read, *GetParam().read) << GetParam().typed;
    }
}

// The accepted cases cover a comma or a dot as the decimal mark, surrounding blanks, a leading
// sign, grouping by plain and escaped multibyte spaces, and an exponent. The refused ones cover
// two marks, a stray unit, an empty text, a lone sign pair and an exponent beyond the range of
// double.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumberTest,
    ::testing::Values(TypedCase{"7.90", 7.9}, TypedCase{"7,90", 7.9}, TypedCase{" 412,50 ", 412.5},
                      TypedCase{"-0,5", -0.5}, TypedCase{"+3", 3.0}, TypedCase{",5", 0.5},
                      TypedCase{"1 234,5", 1234.5},
                      TypedCase{"1\xC2\xA0"
                                "234.5",
                                1234.5},
                      TypedCase{"1\xE2\x80\xAF"
                                "000",
                                1000.0},
                      TypedCase{"2,5e3", 2500.0}, TypedCase{"12", 12.0},
                      // Two marks leave the reader guessing which is the decimal one.
                      TypedCase{"1.234,5", std::nullopt}, TypedCase{"1,234,5", std::nullopt},
                      TypedCase{"1..2", std::nullopt}, TypedCase{",", std::nullopt},
                      TypedCase{"", std::nullopt}, TypedCase{"7,9 m", std::nullopt},
                      TypedCase{"abc", std::nullopt}, TypedCase{"1e999", std::nullopt},
                      TypedCase{"--1", std::nullopt}));

}  // namespace
}  // namespace dravin
