/*
 * Turns a table definition into the SQL for its file's single data table, and checks values before
 * they are stored. The constructor resolves the primary key names to stored-field indexes once.
 * keyCompare walks those indexes in key order, and the sorting and uniqueness checks all rest on
 * it. toStoredForm converts a value to the form its field type stores, or throws, and checkedRows
 * applies it to a whole batch before testing the batch's keys. The four SQL builders list the
 * stored fields in the definition's order, so create, select, insert and update agree on column
 * positions.
 */
#include "engine/tableschema.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/errors.h"
#include "engine/sqlitefile.h"

namespace dravin {
namespace {

// Each blob type name contains BLOB and none of INT, CHAR, CLOB or TEXT, so SQLite gives these
// columns BLOB affinity and keeps bound values as given. The final return is reached only for a
// value outside the enum.
const char* sqlType(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Integer:
            return "INTEGER";
        case FieldType::Float:
            return "REAL";
        case FieldType::Alpha:
            return "ALPHA_BLOB";
        case FieldType::Memo:
            return "MEMO_BLOB";
        case FieldType::FormattedMemo:
            return "FMTMEMO_BLOB";
    }
    return "BLOB";
}

// An Alpha field carries its size in the declared type, so size 40 gives ALPHA_BLOB(40).
// matchesColumnsOf compares this text, so changing the size makes an existing file stop matching.
std::string declaredType(const FieldDef& f) {
    std::string t = sqlType(f);
    if (f.type == FieldType::Alpha) {
        t += "(" + std::to_string(f.size) + ")";
    }
    return t;
}

// Double quotes make names with spaces or SQL keywords valid column identifiers.
std::string sqlName(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

TableSchema::TableSchema(const std::string& componentName, const TableDef& def)
    : mComponentName(componentName), mDef(def) {
    // Key names are matched ignoring case. An unknown name stops construction, so mKeyIndexes
    // holds exactly one entry per key field, in key order.
    for (const auto& k : mDef.primaryKey) {
        const auto idx = mDef.fieldIndex(k);
        if (!idx) {
            throw std::logic_error("Το πεδίο κλειδιού " + k + " δεν είναι πεδίο του πίνακα " +
                                   mComponentName + ".");
        }
        mKeyIndexes.push_back(*idx);
    }
}

// Returns the first nonzero field comparison in key order. With no primary key the loop is empty
// and every pair compares equal.
int TableSchema::keyCompare(const std::vector<Value>& a, const std::vector<Value>& b) const {
    for (int idx : mKeyIndexes) {
        if (int c = compareValues(a[idx], b[idx]); c != 0) {
            return c;
        }
    }
    return 0;
}

// Equal neighbours count as out of order, so a batch that passes also has no duplicate keys; fewer
// than two rows always pass.
bool TableSchema::inStrictKeyOrder(const std::vector<std::vector<Value>>& rows) const {
    for (size_t i = 1; i < rows.size(); ++i) {
        if (keyCompare(rows[i - 1], rows[i]) >= 0) {
            return false;
        }
    }
    return true;
}

Value TableSchema::checkedValue(int storedIndex, const Value& v) const {
    Value stored = v;
    toStoredForm(storedIndex, stored);
    return stored;
}

void TableSchema::toStoredForm(int storedIndex, Value& v) const {
    const FieldDef& f = mDef.fields[storedIndex];
    switch (f.type) {
        case FieldType::Integer:
            if (v.isText()) {
                throw EngineError("Το πεδίο " + f.name +
                                  " δέχεται ακέραιους αριθμούς, όχι κείμενο.");
            }
            if (v.isReal()) {
                const double d = v.toReal();
                // The negated range test also rejects NaN, because every comparison with NaN is
                // false. For example, 3.0 becomes integer 3, while 3.5 or 3e10 throws.
                if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::trunc(d)) {
                    throw RangeError("Το πεδίο " + f.name + " δέχεται ακέραιους αριθμούς από " +
                                     "-2147483648 έως 2147483647.");
                }
                v = Value::integer(v.toInteger());
            }
            break;
        case FieldType::Float:
            if (v.isText()) {
                throw EngineError("Το πεδίο " + f.name + " δέχεται αριθμούς, όχι κείμενο.");
            }
            if (v.isInteger()) {
                v = Value::real(v.toReal());
            }
            if (v.isReal() && !std::isfinite(v.toReal())) {
                throw RangeError("Η τιμή του πεδίου " + f.name +
                                 " δεν είναι πεπερασμένος αριθμός.");
            }
            break;
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::FormattedMemo:
            // Blank passes for every text field, and an empty text is turned into blank further
            // down.
            if (!v.isBlank() && !v.isText()) {
                throw EngineError("Το πεδίο " + f.name + " δέχεται κείμενο, όχι αριθμούς.");
            }
            // A NUL would end the text in every program that reads it after us.
            if (v.isText() && v.textBytes().find('\0') != std::string::npos) {
                throw RangeError("Το κείμενο του πεδίου " + f.name +
                                 " περιέχει τον χαρακτήρα NUL, που δεν γράφεται σε κείμενο.");
            }
            // The Alpha limit is counted in bytes of the stored text.
            if (f.type == FieldType::Alpha && static_cast<int>(v.textBytes().size()) > f.size) {
                throw RangeError("Το κείμενο του πεδίου " + f.name + " ξεπερνά τους " +
                                 std::to_string(f.size) + " χαρακτήρες του.");
            }
            if (v.isText() && v.textBytes().empty()) {
                v = Value();  // empty text is blank, as the engine stores it
            }
            break;
    }
}

std::vector<std::vector<Value>> TableSchema::checkedRows(
    std::vector<std::vector<Value>> rows) const {
    for (auto& values : rows) {
        if (values.size() != mDef.fields.size()) {
            throw EngineError("Μια εγγραφή για τον πίνακα " + mComponentName +
                              " έχει λάθος αριθμό πεδίων.");
        }
        // Values are converted in place, so the returned rows carry their stored forms.
        for (size_t i = 0; i < values.size(); ++i) {
            toStoredForm(static_cast<int>(i), values[i]);
        }
    }
    // Records written out by the program come in key order: no sort needed.
    if (!mKeyIndexes.empty() && !inStrictKeyOrder(rows)) {
        std::vector<const std::vector<Value>*> sorted;
        for (const auto& v : rows) {
            sorted.push_back(&v);
        }
        std::sort(sorted.begin(), sorted.end(),
                  [this](auto* a, auto* b) { return keyCompare(*a, *b) < 0; });
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (keyCompare(*sorted[i - 1], *sorted[i]) == 0) {
                throw KeyViolationError("Παραβίαση κλειδιού: δύο εγγραφές για τον πίνακα " +
                                        mComponentName + " έχουν το ίδιο κλειδί.");
            }
        }
    }
    return rows;
}

std::string TableSchema::createSql() const {
    std::string sql = "CREATE TABLE data(";
    for (size_t i = 0; i < mDef.fields.size(); ++i) {
        sql += (i ? ", " : "") + sqlName(mDef.fields[i].name) + " " + declaredType(mDef.fields[i]);
    }
    return sql + ")";
}

std::string TableSchema::selectSql() const {
    // The row id is column 0 and the fields follow from column 1, which is how loadRecords reads
    // them. Ordering by row id gives an unkeyed table its natural order.
    std::string sql = "SELECT rowid";
    for (const auto& f : mDef.fields) {
        sql += ", " + sqlName(f.name);
    }
    return sql + " FROM data ORDER BY rowid";
}

std::string TableSchema::insertSql() const {
    std::string cols, marks;
    for (size_t i = 0; i < mDef.fields.size(); ++i) {
        cols += (i ? ", " : "") + sqlName(mDef.fields[i].name);
        marks += i ? ", ?" : "?";
    }
    // The row id is the last placeholder, at position field count + 1. With fields a and b this
    // yields INSERT INTO data("a", "b", rowid) VALUES(?, ?, ?), which writeRow's binding loop
    // relies on.
    return "INSERT INTO data(" + cols + ", rowid) VALUES(" + marks + ", ?)";
}

std::string TableSchema::updateSql() const {
    std::string sets;
    for (size_t i = 0; i < mDef.fields.size(); ++i) {
        sets += (i ? ", " : "") + sqlName(mDef.fields[i].name) + " = ?";
    }
    return "UPDATE data SET " + sets + " WHERE rowid = ?";
}

bool TableSchema::matchesColumnsOf(SqliteFile& file) const {
    auto info = file.prepare("PRAGMA table_info(data)");
    size_t i = 0;
    bool same = true;
    while (info.step()) {
        if (i >= mDef.fields.size() || !equalsIgnoreCase(info.columnText(1), mDef.fields[i].name) ||
            info.columnText(2) != declaredType(mDef.fields[i])) {
            same = false;
        }
        ++i;
    }
    return same && i == mDef.fields.size();
}

}  // namespace dravin
