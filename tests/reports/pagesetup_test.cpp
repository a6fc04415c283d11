/*
 * Checks PageSetup: the paper size in millimetres swaps width and height with the orientation for
 * A4, A3 and custom papers. It also checks that the printable rect is the paper less the margins,
 * that margins too large or negative leave an empty, clamped area, and that bad custom sizes throw
 * RangeError without changing the paper.
 */
#include "reports/engine/pagesetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "base/errors.h"

namespace dravin {
namespace {

// The label names each generated test; width and height are the expected millimetres after
// orientation is applied.
struct PaperCase {
    const char* label;
    PageSetup setup;
    double width;
    double height;
};

// Lets gtest print a parameter by its label instead of its bytes.
std::ostream& operator<<(std::ostream& os, const PaperCase& c) {
    return os << c.label;
}

class PaperSizeTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSizeTest, TurnsWithTheOrientation) {
    const PaperCase& c = GetParam();
    EXPECT_NEAR(c.setup.paperSize().width(), c.width, 0.01);
    EXPECT_NEAR(c.setup.paperSize().height(), c.height, 0.01);
}

constexpr auto kPortrait = QPageLayout::Portrait;
constexpr auto kLandscape = QPageLayout::Landscape;

// The generator uses the labels as test names, so each label must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Papers, PaperSizeTest,
    ::testing::Values(PaperCase{"A4Portrait", PageSetup::a4(kPortrait), 210, 297},
                      PaperCase{"A4Landscape", PageSetup::a4(kLandscape), 297, 210},
                      PaperCase{"A3Portrait", PageSetup::a3(kPortrait), 297, 420},
                      PaperCase{"A3Landscape", PageSetup::a3(kLandscape), 420, 297},
                      PaperCase{"CustomPortrait", PageSetup::custom(420, 594, kPortrait), 420, 594},
                      PaperCase{"CustomLandscape", PageSetup::custom(100, 150, kLandscape), 150,
                                100}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PageSetupTest, PrintableAreaIsThePaperLessTheMargins) {
    PageSetup page = PageSetup::a3(kLandscape);
    page.setMargins(10, 10, 20, 25);  // top, bottom, left, right
    // A3 landscape is 420 × 297 mm, so the rect is x = left 20, y = top 10, width 420 − 20 − 25 =
    // 375 and height 297 − 10 − 10 = 277.
    EXPECT_EQ(page.printableRect(), QRectF(20, 10, 375, 277));
}

TEST(PageSetupTest, MarginsWiderThanThePaperLeaveAnEmptyArea) {
    PageSetup page = PageSetup::a4(kPortrait);
    // The negative left margin is clamped to 0. With left 0 and right 300 the 210 mm width leaves
    // 0, and top plus bottom (400) exceeds the 297 mm height.
    page.setMargins(200, 200, -5, 300);
    EXPECT_EQ(page.margins().left(), 0);
    EXPECT_EQ(page.printableRect().width(), 0);
    EXPECT_EQ(page.printableRect().height(), 0);
}

class BadCustomSizeTest : public ::testing::TestWithParam<double> {};

TEST_P(BadCustomSizeTest, IsRefused) {
    PageSetup page;
    // Each argument is tried in both positions. After a refusal the default paper, A4, is still in
    // place.
    EXPECT_THROW(page.setCustomSize(GetParam(), 594), RangeError);
    EXPECT_THROW(page.setCustomSize(420, GetParam()), RangeError);
    EXPECT_EQ(page.paper(), Paper::A4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BadCustomSizeTest,
                         ::testing::Values(0.0, -1.0, std::nan(""),
                                           std::numeric_limits<double>::infinity()));

}  // namespace
}  // namespace dravin
