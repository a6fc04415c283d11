/*
 * Rounding and tolerance helpers for the computation: half-to-even rounding to at most six
 * decimals, a 0.0001 threshold for treating a value as zero, and two-decimal rounding to double.
 */
#include "compute/numeric.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/errors.h"

namespace dravin {

long double RoundDecimals(int n, long double x) {
    static constexpr long double kPowers[] = {1.0L,     10.0L,     100.0L,    1000.0L,
                                              10000.0L, 100000.0L, 1000000.0L};
    if (n < 0 || n > 6) {
        throw RangeError("Δεν γίνεται στρογγυλοποίηση σε " + std::to_string(n) +
                         " δεκαδικά ψηφία.");
    }
    const long double p = kPowers[n];
    const long double sign = x >= 0 ? 1.0L : -1.0L;
    const long double magnitude = std::fabs(x);
    // Values whose scaled form would not stay below 2^31, and NaN, which fails every comparison,
    // come back unrounded.
    if (!(magnitude < 2147483647.0L / p)) {
        return x;
    }
    // Below 2^31 the scaled value converts exactly; halves go to the even neighbour.
    const long double scaled = magnitude * p;
    auto whole = static_cast<std::int64_t>(scaled + 0.5L);
    // For example, 2.125 at n = 2 scales to 212.5. whole becomes 213, which is odd and exactly 0.5
    // above, so it drops to 212 and the result is 2.12.
    if (static_cast<long double>(whole) - scaled == 0.5L && (whole & 1) != 0) {
        --whole;
    }
    return sign * static_cast<long double>(whole) / p;
}

bool IsSignificant(long double x) noexcept {
    return std::fabs(x) > 0.0001L;
}

bool IsNegligible(long double x) noexcept {
    return !IsSignificant(x);
}

double R2(long double x) {
    return static_cast<double>(RoundDecimals(2, x));
}

}  // namespace dravin
