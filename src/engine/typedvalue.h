#pragma once

#include <string_view>

#include "engine/tabledef.h"
#include "text/value.h"

namespace dravin {

// True when the value may stand in the field (cheap, for checking many records).
bool typedValueAllowed(const FieldDef& field, const Value& value) noexcept;

// Refuses with RangeError, in one sentence, a value typed, loaded or imported into a field
// that is a measure of the building and negative, not finite or beyond any building. The
// record, when given, leads the sentence: "Στην εγγραφή 1/10/2, το πεδίο …".
void requireTypedValue(const FieldDef& field, const Value& value, std::string_view record = {});

}  // namespace dravin
