/*
 * Supplies report text from a table. text resolves a field name to either a stored column or a
 * lookup, caches that resolution in mColumns, and formats the value. Lookup values use no format.
 * Stored values use the picture when one is given, and otherwise the field's display format.
 */
#include "reports/engine/tabledatasource.h"

#include <string>

#include "base/errors.h"
#include "engine/table.h"
#include "text/displayformat.h"

namespace dravin {

int TableDataSource::rowCount() const {
    return mTable.recordCount();
}

QString TableDataSource::text(int row, const QString& field,
                              const std::optional<QString>& picture) const {
    const Column c = column(field);
    if (c.lookup) {
        // For lookups the picture is ignored and the value is formatted with an empty format.
        return QString::fromStdString(formatValue(mTable.lookupValue(*c.lookup, row), {}));
    }
    const FieldDef& def = mTable.def().fields[c.storedIndex];
    const std::string format = picture ? picture->toStdString() : def.displayFormat;
    return QString::fromStdString(formatValue(mTable.rowValue(row, c.storedIndex), format));
}

TableDataSource::Column TableDataSource::column(const QString& field) const {
    // mColumns is filled from this const method, so repeated names are resolved only once.
    if (const auto it = mColumns.constFind(field); it != mColumns.cend()) {
        return *it;
    }
    const std::string name = field.toStdString();
    Column c;
    // A stored field wins over a lookup of the same name.
    if (const auto index = mTable.def().fieldIndex(name)) {
        c.storedIndex = *index;
    } else if (const LookupDef* lookup = mTable.def().lookup(name)) {
        c.lookup = lookup;
    } else {
        // Unknown names are not cached, so each call for one throws again.
        throw EngineError(mTable.componentName() + ": δεν υπάρχει πεδίο «" + name +
                          "» για την εκτύπωση.");
    }
    mColumns.insert(field, c);
    return c;
}

}  // namespace dravin
