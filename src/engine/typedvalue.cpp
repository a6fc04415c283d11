#include "engine/typedvalue.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "text/numbertext.h"

namespace dravin {
namespace {

// The shortest text that reads back as the number, as typed: "-8.4", "20000000"; only
// magnitudes no one types get an exponent, "1e+308".
std::string numberText(double d) {
    char buffer[64];
    const auto format = std::abs(d) < 1e15 ? std::chars_format::fixed
                                           : std::chars_format::scientific;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, d, format).ptr;
    return std::string(buffer, end);
}

}  // namespace

bool typedValueAllowed(const FieldDef& field, const Value& value) noexcept {
    if (!field.measure || !(value.isReal() || value.isInteger())) {
        return true;
    }
    const double d = value.toReal();
    return d >= 0 && d <= field.measure->most;
}

void requireTypedValue(const FieldDef& field, const Value& value, std::string_view record) {
    if (typedValueAllowed(field, value)) {
        return;
    }
    const std::string subject = record.empty() ? "Το πεδίο " : std::string(record) + ", το πεδίο ";
    // Spaces group the digits: a point would read as the decimal one beside the value.
    const std::string most = groupedDigits(static_cast<std::uintmax_t>(field.measure->most), ' ');
    throw RangeError(subject + field.name + " δέχεται τιμές από 0 έως " + most + " " +
                     field.measure->unit + ", όχι " + numberText(value.toReal()) + ".");
}

}  // namespace dravin
