/*
 * Tests compareGreek, the ordering of code page 1253 text, and wordSearchRank, which matches typed
 * words against name words. The ordering is checked on pairs that byte order gets wrong and on a
 * full alphabetical list. It must also be a total order in which only identical byte strings tie.
 * Cases are written in UTF-8 and encoded first.
 */
#include "text/greekcollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "text/cp1253.h"

namespace dravin {
namespace {

// cp1253::encode throws RangeError on characters outside the code page, so every case must stay
// within it.
int compareUtf8(const std::string& a, const std::string& b) {
    return compareGreek(cp1253::encode(a), cp1253::encode(b));
}

struct OrderCase {
    const char* label;
    const char* before;
    const char* after;
};

std::ostream& operator<<(std::ostream& os, const OrderCase& c) {
    return os << '"' << c.before << "\" < \"" << c.after << '"';
}

// The cases rank the levels. Base letter comes first, then accent (plain, accent, dieresis, both),
// then case with lower before upper. So "ΑΛΦΑ" sorts before "άλφα", yet "αλφα" sorts before
// "Αλφα".
class GreekOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Both directions are checked, so a comparison that answered negative either way fails.
TEST_P(GreekOrderTest, SortsBeforeAndIsAntisymmetric) {
    const OrderCase& c = GetParam();
    EXPECT_LT(compareUtf8(c.before, c.after), 0);
    EXPECT_GT(compareUtf8(c.after, c.before), 0);
}

// Most pairs are ones that byte order gets wrong.
INSTANTIATE_TEST_SUITE_P(
    GreekCollation, GreekOrderTest,
    ::testing::Values(OrderCase{"lower_before_later_upper", "αλεξίου", "Βλάχου"},
                      OrderCase{"accented_capital_by_base_letter", "Αγγελίδης", "Άγγελος"},
                      OrderCase{"omega_accent_after_psi", "Ψαράς", "Ώρες"},
                      OrderCase{"upsilon_accent_before_phi", "Ύδρα", "Φωτίου"},
                      OrderCase{"eta_accent_before_theta", "Ήλιος", "Θεοδώρου"},
                      OrderCase{"dieresis_iota_before_kappa", "ϊα", "κα"},
                      OrderCase{"final_sigma_is_sigma", "Παπάς Α", "Παπασ Β"},
                      OrderCase{"final_sigma_against_byte_order", "σα", "ςβ"},
                      OrderCase{"digits_before_latin", "9", "A"},
                      OrderCase{"latin_before_greek", "Zorbas", "Αλέξης"},
                      OrderCase{"latin_case_insensitive", "apple", "Banana"},
                      OrderCase{"digits_before_greek", "10ος", "Α"},
                      OrderCase{"space_before_letters", "Παπα Νίκος", "Παπαδόπουλος"},
                      OrderCase{"prefix_first", "Παπα", "Παπαδόπουλος"},
                      OrderCase{"plain_before_accent", "Αννα", "Άννα"},
                      OrderCase{"accent_before_dieresis", "ί", "ϊ"},
                      OrderCase{"dieresis_before_both", "ϊ", "ΐ"},
                      OrderCase{"accent_decides_before_case", "ΑΛΦΑ", "άλφα"},
                      OrderCase{"lower_before_upper", "αλφα", "Αλφα"},
                      OrderCase{"latin_lower_before_upper", "abc", "Abc"},
                      OrderCase{"accent_outweighs_later_case", "Αννα", "άννα"},
                      OrderCase{"base_letter_outweighs_accent", "Άννα", "Αννί"}),
    [](const auto& info) { return std::string(info.param.label); });

// Mixed-case, accented and unaccented names have to come out in alphabet order, with accented
// capitals placed by their base letter.
TEST(GreekCollationTest, OwnersInGreekAlphabeticalOrder) {
    const std::vector<std::string> expected = {
        "Αλεξίου",      "αλεξίου Γ.",   "Άνθη",        "Βλάχου",      "Γεωργίου", "Δημητρίου",
        "Ευαγγέλου",    "Έψιλον",       "Ζαφειρίου",   "Ηλιόπουλος",  "Θεοδώρου", "Ιωάννου",
        "Κωνσταντίνου", "Λαμπράκης",    "Μαρκόπουλος", "Νικολάου",    "Ξενάκης",  "Οικονόμου",
        "Όμηρος",       "Παπαδόπουλος", "Ρήγας",       "Σταύρου",     "Τσάκωνας", "Υφαντής",
        "Φωτίου",       "Χατζής",       "Ψαράς",       "Ωραιόπουλος", "Ώριμος"};
    // The list is reversed, then rotated by 11, so neither it nor its reverse is fed in.
    // stable_sort, using compare below zero as the strict ordering, must restore expected.
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 11, shuffled.end());
    std::stable_sort(
        shuffled.begin(), shuffled.end(),
        [](const std::string& a, const std::string& b) { return compareUtf8(a, b) < 0; });
    EXPECT_EQ(shuffled, expected);
}

// The list mixes accents, case, sigma forms, a trailing space and the empty string. Every distinct
// pair must differ and give opposite signs when swapped.
TEST(GreekCollationTest, OnlyIdenticalBytesCompareEqual) {
    const std::vector<std::string> lookAlike = {"Παπάς", "ΠΑΠΑΣ", "παπας",  "Παπας",
                                                "Παπάσ", "παπάς", "Παπας ", ""};
    for (const auto& a : lookAlike) {
        for (const auto& b : lookAlike) {
            const int c = compareUtf8(a, b);
            if (a == b) {
                EXPECT_EQ(c, 0) << a;
            } else {
                EXPECT_NE(c, 0) << '"' << a << "\" vs \"" << b << '"';
                EXPECT_EQ(c > 0, compareUtf8(b, a) < 0) << a << " / " << b;
            }
        }
    }
}

// Covers all 65536 single-byte pairs, requiring equality exactly on equal bytes and exact negation
// when swapped. ASSERT stops at the first mismatch instead of reporting thousands.
TEST(GreekCollationTest, NoTwoBytesCollapse) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
            const int c = compareGreek(x, y);
            ASSERT_EQ(c == 0, a == b) << a << " " << b;
            ASSERT_EQ(c, -compareGreek(y, x)) << a << " " << b;
        }
    }
}

TEST(GreekCollationTest, SigmaFormsTieOnlyOnBytes) {
    // Same letter at every level; the bytes still tell them apart.
    EXPECT_NE(compareUtf8("ς", "σ"), 0);
    // The byte tie-break acts only once the letters tie, so either one-letter form sorts before a
    // longer string starting with the other.
    EXPECT_LT(compareUtf8("ς", "σα"), 0);
    EXPECT_LT(compareUtf8("σ", "ςα"), 0);
}

}  // namespace
}  // namespace dravin

namespace dravin {
namespace {

// As the cases show, rank is the position of the name's word that the first typed word begins.
struct WordSearch {
    const char* typed;
    const char* name;
    std::optional<int> rank;  // none: not found
};

class WordSearchTest : public ::testing::TestWithParam<WordSearch> {};

// Both sides are encoded to code page 1253 first. The optional compares equal only when both are
// empty or both hold the same rank.
TEST_P(WordSearchTest, EveryTypedWordBeginsAWordOfTheName) {
    EXPECT_EQ(wordSearchRank(cp1253::encode(GetParam().typed), cp1253::encode(GetParam().name)),
              GetParam().rank)
        << GetParam().typed << " / " << GetParam().name;
}

// Matching ignores case and accents, but each typed word must begin a word, so "γειο" inside a
// word finds nothing. An empty or all-space search matches at 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, WordSearchTest,
    ::testing::Values(WordSearch{"β ορ", "Β΄ Όροφος", 0}, WordSearch{"ΟΡΟΦ β", "Β΄ Όροφος", 1},
                      WordSearch{"ορ", "Α' Όροφος", 1}, WordSearch{"υπογ", "Υπόγειο", 0},
                      WordSearch{"υπογ", "Β' Υπόγειο", 1}, WordSearch{"γειο", "Υπόγειο", {}},
                      WordSearch{"β ορ", "Α΄ Όροφος", {}}, WordSearch{"ορς", "Όροφος", {}},
                      WordSearch{"δωμ", "Δώμα", 0}, WordSearch{"ευαγ ιω", "Ευαγγέλου Ιωάννης", 0},
                      WordSearch{"ς", "Σοφίας", 0},  // the sigma forms are one letter
                      WordSearch{"", "Ισόγειο", 0}, WordSearch{"  ", "Ισόγειο", 0},
                      WordSearch{"p1", "Parking P1", 1}, WordSearch{"x", "", {}}));

}  // namespace
}  // namespace dravin
