#pragma once

#include <string>
#include <vector>

#include "engine/tabledef.h"
#include "text/value.h"

namespace dravin {

class SqliteFile;

// The schema of a table file: its columns as SQLite declares them, the key order, and
// the checks a value passes before it is stored.
class TableSchema {
public:
    // Throws std::logic_error when a key field is not a field of the definition, which
    // must outlive the schema.
    TableSchema(const std::string& componentName, const TableDef& def);

    const std::vector<int>& keyIndexes() const noexcept { return mKeyIndexes; }
    int keyCompare(const std::vector<Value>& a, const std::vector<Value>& b) const;
    // Each record's key is above the one before: in key order, no two the same.
    bool inStrictKeyOrder(const std::vector<std::vector<Value>>& rows) const;

    // The value in its stored form; throws when the field cannot take it.
    Value checkedValue(int storedIndex, const Value& v) const;
    // The same in place.
    void toStoredForm(int storedIndex, Value& v) const;
    // Records (stored field order) checked as a post would: types, text sizes, unique
    // keys. Returns them in their stored form; throws on the first fault.
    std::vector<std::vector<Value>> checkedRows(std::vector<std::vector<Value>> rows) const;

    std::string createSql() const;
    std::string selectSql() const;  // row id first, then the fields
    std::string insertSql() const;  // the fields, then the row id
    std::string updateSql() const;  // the fields, then the row id
    // Whether the file's data table has exactly our columns, in order.
    bool matchesColumnsOf(SqliteFile& file) const;

private:
    const std::string& mComponentName;
    const TableDef& mDef;
    std::vector<int> mKeyIndexes;
};

}  // namespace dravin
