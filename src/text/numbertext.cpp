/*
 * Reads numbers from typed text and writes whole numbers with grouped digits. readTypedNumber and
 * ParseNumberText each reduce the text to an optional minus, digits, one decimal point and an
 * exponent, then hand it to convert, which rebuilds it in a fixed form for std::from_chars.
 * readTypedNumber refuses anything unusual, while ParseNumberText first strips it through
 * CleanNumberText and, on failure, reports to the prompter and returns the caller's fall-back.
 */
#include "text/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/feedback.h"

namespace dravin {

namespace {

constexpr char kDecimalMark = '.';

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// An optional leading minus, digits with at most one decimal mark, then optionally E
// or e with digits; nothing else. A lone mark is zero.
std::optional<double> convert(const std::string& s) {
    std::size_t i = 0;
    std::string normal;
    if (i < s.size() && s[i] == '-') {
        normal += '-';
        ++i;
    }
    std::string whole;
    std::string fraction;
    bool mark = false;
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == kDecimalMark && !mark)); ++i) {
        if (s[i] == kDecimalMark) {
            mark = true;
        } else {
            (mark ? fraction : whole) += s[i];
        }
    }
    if (whole.empty() && fraction.empty() && !mark) {
        return std::nullopt;
    }
    // An empty side is filled with 0 so from_chars always sees digits around the point: "-.5"
    // becomes "-0.5" and a lone "." becomes "0.0".
    normal += (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    // The exponent takes only digits after E or e; with none, as in "5E", the text is no number.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        const std::size_t digits = ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
        }
        if (i == digits) {
            return std::nullopt;
        }
        normal += "e" + s.substr(digits, i - digits);
    }
    // Any character left over, such as a second mark or a later sign, makes the text no number.
    if (i != s.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // Too large to hold is not a number either.
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> readTypedNumber(std::string_view text) {
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Blanks, no-break spaces and narrow no-break spaces separate thousands.
        if (text[i] == ' ' || text[i] == '\t') {
            continue;
        }
        if (text.substr(i, 2) == "\xC2\xA0") {
            ++i;
            continue;
        }
        if (text.substr(i, 3) == "\xE2\x80\xAF") {
            i += 2;
            continue;
        }
        s += text[i];
    }
    if (!s.empty() && s.front() == '+') {
        s.erase(0, 1);
    }
    // A single comma is the decimal mark; two commas, or a comma beside a point, are refused, so
    // "1,5" reads as 1.5 but "1.234,5" is no number.
    const auto comma = s.find(',');
    if (comma != std::string::npos) {
        if (s.find(',', comma + 1) != std::string::npos ||
            s.find(kDecimalMark) != std::string::npos) {
            return std::nullopt;
        }
        s[comma] = kDecimalMark;
    }
    // Without any digit even a lone mark is refused here, though convert alone would take it as
    // zero.
    if (std::none_of(s.begin(), s.end(), isDigit)) {
        return std::nullopt;
    }
    return convert(s);
}

std::string numberTextMessage(const std::string& cleaned) {
    return "Προσοχή!, αριθμητικά δεδομένα[" + cleaned + "]";
}

void DeleteChars(std::string& text, char c) noexcept {
    std::erase(text, c);
}

void CleanNumberText(std::string& text) {
    DeleteChars(text, ' ');
    if (text.empty()) {
        return;
    }
    // The scan starts after a leading minus so that it stays; every later sign becomes a blank and
    // is removed.
    const std::size_t start = text.front() == '-' ? 1 : 0;
    if (const auto comma = text.find(','); comma != std::string::npos) {
        text[comma] = kDecimalMark;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (!isDigit(c) && c != 'E' && c != 'e' && c != kDecimalMark) {
            text[i] = ' ';
        }
    }
    DeleteChars(text, ' ');
    // Only the first point survives: "1.2.3" becomes "1.23".
    if (const auto first = text.find(kDecimalMark); first != std::string::npos) {
        const auto later = std::remove(text.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                       text.end(), kDecimalMark);
        text.erase(later, text.end());
    }
}

double ParseNumberText(const std::string& text, double fallBack, Prompter& prompter) {
    std::string s = text;
    CleanNumberText(s);
    DeleteChars(s, ' ');
    if (s.empty()) {
        s = "0";
    }
    if (const auto value = convert(s)) {
        return *value;
    }
    // The other decimal mark, when the text holds just one of the two.
    const auto point = s.find('.');
    const auto comma = s.find(',');
    if ((point == std::string::npos) != (comma == std::string::npos)) {
        if (point != std::string::npos) {
            s[point] = ',';
        } else {
            s[comma] = '.';
        }
        if (const auto value = convert(s)) {
            return *value;
        }
    }
    // The message shows the text as cleaned, not as typed.
    prompter.error(numberTextMessage(s));
    return fallBack;
}

std::string groupedDigits(std::uintmax_t n, char separator) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i counts the digits from i to the end, so 1234567 with '.' gets
        // separators before indexes 1 and 4: "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += separator;
        }
        text += digits[i];
    }
    return text;
}

}  // namespace dravin
