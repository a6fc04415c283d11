#pragma once

#include <string>
#include <string_view>

#include "engine/tabledef.h"
#include "text/value.h"

namespace dravin {

// True when the value may stand in the field (cheap, for checking many records).
bool typedValueAllowed(const FieldDef& field, const Value& value) noexcept;

// Why a value typed, loaded or imported into a field cannot stand, or empty when it may:
// a measure of the building that is negative, not finite or beyond any building. The
// record, when given, leads the sentence: "Στον χώρο 1/10/2, το πεδίο …".
std::string typedValueProblem(const FieldDef& field, const Value& value,
                              std::string_view record = {});

// Throws RangeError with that sentence.
void requireTypedValue(const FieldDef& field, const Value& value, std::string_view record = {});

}  // namespace dravin
