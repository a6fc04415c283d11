#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravin {

class Prompter;

// A number typed into a field: a decimal point or a decimal comma (a Greek keypad's),
// blanks as thousands separators ("1 234,5"), an optional sign and exponent. Anything
// else, or both marks at once, is no number.
std::optional<double> readTypedNumber(std::string_view text);

// The message shown for typed text that cannot be read as a number.
std::string numberTextMessage(const std::string& cleaned);

// A whole number with its digits in threes: 100000 → "100.000" with '.', as Greek text
// writes numbers, or "100 000" with ' ' beside a decimal point.
std::string groupedDigits(std::uintmax_t n, char separator);

// Removes every occurrence of the character from the text.
void DeleteChars(std::string& text, char c) noexcept;

// Strips blanks, units, letters other than E and e and every sign but a leading
// minus; the first comma becomes the decimal point and later decimal points are
// dropped, so that "1.234,5" reads as 1.2345.
void CleanNumberText(std::string& text);

// The number in typed text after cleaning; an empty text is zero. Text that still
// cannot be read is reported to the prompter and the fall-back is returned.
double ParseNumberText(const std::string& text, double fallBack, Prompter& prompter);

}  // namespace dravin
