/*
 * Reads and writes one field of the table's current record through the table: a stored field by
 * its index into the table definition, or a lookup field by its LookupDef. Lookup fields answer
 * reads through currentLookupValue and refuse every write with a logic_error. Text is held in
 * Value as cp1253 bytes and is converted to and from UTF-8 here.
 */
#include "engine/field.h"

#include <cstdio>
#include <stdexcept>

#include "base/errors.h"
#include "engine/table.h"
#include "text/cp1253.h"

namespace dravin {

const std::string& Field::name() const noexcept {
    return mLookup ? mLookup->name : mTable->mDef.fields[mIndex].name;
}

// A lookup field has no entry in the table's field definitions, so callers must handle the null.
const FieldDef* Field::def() const noexcept {
    return mLookup ? nullptr : &mTable->mDef.fields[mIndex];
}

Value Field::value() const {
    if (mLookup) {
        return mTable->currentLookupValue(*mLookup);
    }
    return mTable->currentValue(mIndex);
}

// Blank values give an empty string. Reals use %.15g, so 0.1 prints as 0.1 and 1e20 as 1e+20.
std::string Field::asString() const {
    const Value v = value();
    if (v.isText()) {
        return cp1253::decode(v.textBytes());
    }
    if (v.isInteger()) {
        return std::to_string(v.toInteger());
    }
    if (v.isReal()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", v.toReal());
        return buf;
    }
    return {};
}

void Field::setValue(const Value& v) {
    if (mLookup) {
        throw std::logic_error("Το πεδίο " + mLookup->name + " του πίνακα " +
                               mTable->mComponentName + " είναι πεδίο αναφοράς και δεν αλλάζει.");
    }
    mTable->setFieldValue(mIndex, v);
}

void Field::setString(std::string_view utf8) {
    // setValue throws for a lookup field, so the lines below run only for stored fields.
    if (mLookup) {
        setValue(Value());  // reports the lookup error
    }
    const FieldDef& f = mTable->mDef.fields[mIndex];
    if (!f.isText()) {
        throw EngineError("Το πεδίο " + f.name + " του πίνακα " + mTable->mComponentName +
                          " δέχεται αριθμούς, όχι κείμενο.");
    }
    // An empty string stores a blank value rather than zero bytes, so setting "" and clear() give
    // the same result.
    setValue(utf8.empty() ? Value() : Value::bytes(cp1253::encode(utf8)));
}

}  // namespace dravin
