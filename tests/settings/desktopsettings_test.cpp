// What the desktop window keeps in the settings file beside the run's settings.

#include "settings/desktopsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/pathtext.h"
#include "settings/inifile.h"
#include "support/numericlocale.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

struct SharesCase {
    const char* text;
    std::vector<double> shares;  // empty: refused
};

class ParseSharesTest : public ::testing::TestWithParam<SharesCase> {};

TEST_P(ParseSharesTest, ReadsDecimalsWithAPointOrNothing) {
    EXPECT_EQ(parseShares(GetParam().text), GetParam().shares) << GetParam().text;
}

// Shares are comma-separated decimals with a point, none below zero or above one, as 1 is kept
// while 1.5 and -0.1 are refused; an empty part at either end, another separator or any letter
// refuses the whole text, and an empty text gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSharesTest,
    ::testing::Values(SharesCase{"0.1500,0.0500,1", {0.15, 0.05, 1.0}},
                      SharesCase{"0.2", {0.2}}, SharesCase{"", {}},
                      SharesCase{"0,15", {}},  // a decimal comma reads as two parts, 15 too large
                      SharesCase{"0.15,", {}}, SharesCase{",0.15", {}},
                      SharesCase{"0.15;0.2", {}}, SharesCase{"-0.1", {}},
                      SharesCase{"1.5", {}}, SharesCase{"abc", {}}, SharesCase{"0.1x", {}}));

class DesktopSettingsTest : public ::testing::Test {
protected:
    // The file is stored in code page 1253, so it is decoded before any text comparison.
    std::string text() const { return cp1253::decode(test::readFile(mIni)); }

    test::TempDir mTemp;
    fs::path mIni = mTemp / "DRAVIN.INI";
};

// A Greek system writes numbers with a decimal comma; the settings file keeps the point.
TEST_F(DesktopSettingsTest, SharesKeepTheirPointOnAGreekSystem) {
    // Only the numeric locale is switched, and a machine without this one skips the test.
    test::ScopedNumericLocale greek("el_GR.UTF-8");
    if (!greek.available()) {
        GTEST_SKIP() << "the locale el_GR.UTF-8 is not on this machine";
    }
    writeColumnShares(mIni, "DBGrid1", {0.15, 0.0625, 0.2});

    EXPECT_NE(text().find("DBGrid1=0.1500,0.0625,0.2000"), std::string::npos) << text();
    // Each share is written with four decimals, 0.15 as 0.1500 and 0.2 as 0.2000; the key is found
    // though asked for in lower case, and a key never written gives an empty list.
    EXPECT_EQ(readColumnShares(mIni, "dbgrid1"), (std::vector<double>{0.15, 0.0625, 0.2}));
    EXPECT_TRUE(readColumnShares(mIni, "DBGrid2").empty());
}

// Nine additions keep only 9 down to 2; adding the fifth again, spelled through sub/.., counts as
// the same file, so it moves to the front with its new spelling and the list stays at eight with 2
// last. Removing it by its plain spelling then leaves seven, with 9 first.
TEST_F(DesktopSettingsTest, RecentStudiesKeepTheNewestEightEachOnce) {
    std::vector<fs::path> studies;
    for (int i = 1; i <= 9; ++i) {
        studies = withRecentStudy(studies, mTemp / ("Μελέτη " + std::to_string(i) + ".DVT"));
    }
    studies = withRecentStudy(studies, mTemp / "sub" / ".." / pathFromUtf8("Μελέτη 5.DVT"));
    writeRecentStudies(mIni, studies);

    const std::vector<fs::path> read = readRecentStudies(mIni);
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(read[0], mTemp / "sub" / ".." / pathFromUtf8("Μελέτη 5.DVT"));
    EXPECT_EQ(read[1], mTemp / "Μελέτη 9.DVT");
    EXPECT_EQ(read[7], mTemp / "Μελέτη 2.DVT");

    writeRecentStudies(mIni, withoutRecentStudy(read, mTemp / "Μελέτη 5.DVT"));
    EXPECT_EQ(readRecentStudies(mIni).size(), 7u);
    EXPECT_EQ(readRecentStudies(mIni)[0], mTemp / "Μελέτη 9.DVT");
}

// A placement comes back with its negative left edge as written, but a height of 12 makes the
// whole placement unreadable.
TEST_F(DesktopSettingsTest, WindowPlacementComesBackOrNothingWhenTooSmall) {
    EXPECT_FALSE(readWindowPlacement(mIni));
    writeWindowPlacement(mIni, {-20, 35, 1180, 720, true});
    const auto placement = readWindowPlacement(mIni);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->left, -20);
    EXPECT_EQ(placement->top, 35);
    EXPECT_EQ(placement->width, 1180);
    EXPECT_EQ(placement->height, 720);
    EXPECT_TRUE(placement->maximized);

    IniWriteString(mIni, "Window", "Height", "12");
    EXPECT_FALSE(readWindowPlacement(mIni));
}

}  // namespace
}  // namespace dravin
