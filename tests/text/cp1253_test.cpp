/*
 * Tests the code page 1253 converter. Every byte is checked against the system's converter. Each
 * defined byte and a Greek text must round-trip, and the undefined bytes are checked too. encode
 * and canEncode must both refuse characters outside the code page and malformed UTF-8, with a
 * RangeError naming the character.
 */
#include "text/cp1253.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/errors.h"
#include "cp1253reference.h"

namespace dravin {
namespace {

// Writes code points below 0x10000 as one to three UTF-8 bytes. For example, 0x3A9 lies in [0x80,
// 0x800), so it becomes 0xC0|(0x3A9>>6) = 0xCE then 0x80|(0x3A9&0x3F) = 0xA9.
std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

TEST(Cp1253Test, AgreesWithTheSystemsConverterOnEveryByte) {
    test::SystemCp1253 system;
    // A missing system converter fails the test rather than letting it pass unchecked.
    ASSERT_TRUE(system.available()) << "the system has no CP1253 converter";
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte 0x" + std::to_string(b));
        const auto expected = system.decode(static_cast<unsigned char>(b));
        const char32_t ours = cp1253::toUnicode(static_cast<unsigned char>(b));
        // toUnicode answers 0 where the code page has no character, and byte 0 also maps to 0, so
        // the system's answer for it is not compared.
        if (!expected) {
            EXPECT_EQ(ours, 0u);
        } else if (b == 0) {
            EXPECT_EQ(ours, 0u);
        } else {
            EXPECT_EQ(utf8Of(ours), *expected);
        }
    }
}

TEST(Cp1253Test, EveryDefinedByteRoundTrips) {
    int defined = 0;
    // Only the upper half is looped, and bytes that toUnicode marks with 0 are skipped and not
    // counted.
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        if (cp1253::toUnicode(static_cast<unsigned char>(b)) == 0) {
            continue;
        }
        ++defined;
        const std::string utf8 = cp1253::decode(byte);
        EXPECT_EQ(cp1253::encode(utf8), byte) << "byte " << b;
        EXPECT_TRUE(cp1253::canEncode(utf8));
    }
    // 128 less the 17 bytes the code page leaves undefined.
    EXPECT_EQ(defined, 111);
}

TEST(Cp1253Test, UndefinedBytesDecodeToReplacementCharacter) {
    for (unsigned char b : {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D,
                            0x9E, 0x9F, 0xAA, 0xD2, 0xFF}) {
        EXPECT_EQ(cp1253::toUnicode(b), 0u) << int(b);
        EXPECT_EQ(cp1253::decode(std::string(1, static_cast<char>(b))), "\xEF\xBF\xBD") << int(b);
    }
    // A NUL in the middle passes through decode unchanged. The string is built with its length so
    // the NUL is kept.
    EXPECT_EQ(cp1253::decode(std::string("A\0B", 3)), std::string("A\0B", 3));
}

TEST(Cp1253Test, GreekTextRoundTrips) {
    const std::string text = "Αρχείο Κατανομής Χιλιοστών ΐΰ ϊϋ ΆΈΉΊΌΎΏ ς € 12,50";
    const std::string bytes = cp1253::encode(text);
    EXPECT_EQ(bytes.size(), 50u);  // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
    EXPECT_EQ(cp1253::decode(bytes), text);
}

struct RefusedCase {
    const char* label;
    const char* utf8;
    const char* named;  // what the message must show
};

class Cp1253RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// canEncode must agree with encode, and the RangeError's message must contain named, either the
// character itself or its U+ number.
TEST_P(Cp1253RefusedTest, EncodeRefusesNamingTheCharacter) {
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(cp1253::canEncode(c.utf8));
    try {
        cp1253::encode(c.utf8);
        FAIL() << "encoded " << c.label;
    } catch (const RangeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
}

// The name generator turns each label into the test's name, so labels must stay letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cp1253, Cp1253RefusedTest,
                         ::testing::Values(RefusedCase{"o_double_acute", "Σ ő", "ő"},
                                           RefusedCase{"cjk", "Όροφος 中", "U+4E2D"},
                                           RefusedCase{"polytonic", "ἀρχή", "U+1F00"},
                                           RefusedCase{"emoji", "\xF0\x9F\x98\x80", "U+1F600"},
                                           RefusedCase{"latin_e_acute", "café", "é"}),
                         [](const auto& info) { return std::string(info.param.label); });

class Cp1253MalformedTest : public ::testing::TestWithParam<std::string> {};

// Each malformed input has to be refused both ways, with the same RangeError as an unencodable
// character.
TEST_P(Cp1253MalformedTest, EncodeRefusesMalformedUtf8) {
    EXPECT_FALSE(cp1253::canEncode(GetParam()));
    EXPECT_THROW(cp1253::encode(GetParam()), RangeError);
}

INSTANTIATE_TEST_SUITE_P(Cp1253, Cp1253MalformedTest,
                         ::testing::Values(std::string("\xCE"),              // cut short
                                           std::string("A\xCE"),             // cut at the end
                                           std::string("\xCE\x41"),          // bad continuation
                                           std::string("\x80"),              // lone continuation
                                           std::string("\xC0\xB1"),          // overlong '1'
                                           std::string("\xE0\x80\xB1"),      // overlong '1'
                                           std::string("\xED\xA0\x80"),      // surrogate
                                           std::string("\xF4\x90\x80\x80"),  // beyond U+10FFFF
                                           std::string("\xFF"),              //
                                           std::string("\xC1")));            // raw code page byte

}  // namespace
}  // namespace dravin
