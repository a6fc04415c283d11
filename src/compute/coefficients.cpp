/*
 * Copies coefficients from a master-table row onto the current spaces record. Floor rows give
 * FCoef1 to FCoef5 and kind rows give XCoef1 to XCoef6. rowWithKey finds the source row, and its
 * -1 makes the copy blank the target fields.
 */
#include "compute/coefficients.h"

#include <string>

#include "engine/table.h"

namespace dravin {
namespace {

// Copies source fields Coef1 … Coef<count> into <prefix>Coef1 …, by field position:
// both tables keep their coefficients consecutive.
void copyCoefficients(Table& spaces, const Table& source, int sourceRow, const char* prefix,
                      int count) {
    spaces.edit();
    // Both Coef1 fields must exist in their tables, because the looked-up index is dereferenced
    // without a check.
    const int from = *source.def().fieldIndex("Coef1");
    const int to = *spaces.def().fieldIndex(std::string(prefix) + "Coef1");
    for (int i = 0; i < count; ++i) {
        Field target(spaces, to + i, nullptr);
        // A sourceRow of -1 writes blanks: a floor with no master row clears FCoef1 to FCoef5.
        target.setValue(sourceRow >= 0 ? source.rowValue(sourceRow, from + i) : Value());
    }
}

}  // namespace

void ApplyFloorCoefficients(Table& spaces, const Table& floors, int floorRow) {
    copyCoefficients(spaces, floors, floorRow, "F", 5);
}

void ApplyXorosCoefficients(Table& spaces, const Table& kinds, int kindRow) {
    copyCoefficients(spaces, kinds, kindRow, "X", 6);
}

int rowWithKey(const Table& table, const char* keyField, const Value& key) {
    const auto idx = table.def().fieldIndex(keyField);
    // A closed table, a missing key field or a blank key all give -1.
    if (!table.isOpen() || !idx || key.isBlank()) {
        return -1;
    }
    return table.locate(*idx, key);
}

}  // namespace dravin
