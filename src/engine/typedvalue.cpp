#include "engine/typedvalue.h"

#include <charconv>
#include <cmath>

#include "base/errors.h"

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

// "10 000 000": grouped by spaces, since the grids show "." as the decimal mark.
std::string groupedWhole(double d) {
    std::string digits = std::to_string(static_cast<long long>(d));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), " ");
    }
    return digits;
}

}  // namespace

bool typedValueAllowed(const FieldDef& field, const Value& value) noexcept {
    if (!field.measure || !(value.isReal() || value.isInteger())) {
        return true;
    }
    const double d = value.toReal();
    return d >= 0 && d <= field.measure->most;
}

std::string typedValueProblem(const FieldDef& field, const Value& value,
                              std::string_view record) {
    if (typedValueAllowed(field, value)) {
        return {};
    }
    const double d = value.toReal();
    const std::string subject = record.empty() ? "Το πεδίο " : std::string(record) + ", το πεδίο ";
    return subject + field.name + " δέχεται τιμές από 0 έως " +
           groupedWhole(field.measure->most) + " " + field.measure->unit + ", όχι " +
           numberText(d) + ".";
}

void requireTypedValue(const FieldDef& field, const Value& value, std::string_view record) {
    if (std::string problem = typedValueProblem(field, value, record); !problem.empty()) {
        throw RangeError(problem);
    }
}

}  // namespace dravin
