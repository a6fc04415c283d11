#include "study/exchangefile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "base/errors.h"
#include "study/spacegrids.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "dravin-study";
constexpr int kVersion = 1;

struct Section {
    const char* key;
    Table* table;
};

std::array<Section, 5> sections(TDravinDataT& d) {
    return {{{"floors", &d.FloorT},
             {"kinds", &d.XorosT},
             {"owners", &d.OwnersT},
             {"spaces", &d.DravinT},
             {"general", &d.GenDataT}}};
}

Json toJson(const Value& v) {
    if (v.isBlank()) {
        return nullptr;
    }
    if (v.isInteger()) {
        return v.toInteger();
    }
    if (v.isReal()) {
        return v.toReal();
    }
    return cp1253::decode(v.textBytes());
}

Value fromJson(const Json& j, const FieldDef& f, const std::string& where) {
    if (j.is_null()) {
        return Value();
    }
    switch (f.type) {
        case FieldType::Integer:
            if (j.is_number_integer()) {
                // Beyond 2^63 the signed reading wraps round.
                const bool huge = j.is_number_unsigned() &&
                                  j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX);
                const auto n = j.get<std::int64_t>();
                if (huge || n < INT32_MIN || n > INT32_MAX) {
                    throw ParseError("Στην " + where + " το πεδίο " + f.name +
                                     " είναι εκτός ορίων.");
                }
                return Value::integer(static_cast<std::int32_t>(n));
            }
            throw ParseError("Στην " + where + " το πεδίο " + f.name +
                             " πρέπει να είναι ακέραιος αριθμός ή null.");
        case FieldType::Float:
            if (j.is_number()) {
                return Value::real(j.get<double>());
            }
            throw ParseError("Στην " + where + " το πεδίο " + f.name +
                             " πρέπει να είναι αριθμός ή null.");
        default:
            if (!j.is_string()) {
                throw ParseError("Στην " + where + " το πεδίο " + f.name +
                                 " πρέπει να είναι κείμενο ή null.");
            }
            try {
                return Value::bytes(cp1253::encode(j.get<std::string>()));
            } catch (const RangeError& e) {
                throw ParseError("Στην " + where + " το πεδίο " + f.name + ": " + e.what());
            }
    }
}

std::vector<std::vector<Value>> readRecords(const Json& array, const Table& table,
                                            const std::string& key) {
    if (!array.is_array()) {
        throw ParseError("Το τμήμα «" + key + "» του αρχείου ανταλλαγής δεν είναι λίστα εγγραφών.");
    }
    const TableDef& def = table.def();
    std::vector<std::vector<Value>> rows;
    rows.reserve(array.size());
    for (size_t n = 0; n < array.size(); ++n) {
        const Json& record = array[n];
        const std::string where =
            "εγγραφή " + std::to_string(n + 1) + " του τμήματος «" + key + "»";
        if (!record.is_object()) {
            throw ParseError("Η " + where + " δεν είναι αντικείμενο JSON.");
        }
        std::vector<Value> values(def.fields.size());
        for (const auto& [name, j] : record.items()) {
            const auto idx = def.fieldIndex(name);
            if (!idx) {
                throw ParseError("Η " + where + " έχει το άγνωστο πεδίο «" + name + "».");
            }
            values[*idx] = fromJson(j, def.fields[*idx], where);
        }
        rows.push_back(std::move(values));
    }
    try {
        return table.checkedRows(std::move(rows));
    } catch (const Error& e) {
        throw ParseError("Στο τμήμα «" + key + "» του αρχείου ανταλλαγής: " + e.what());
    }
}

// The parser keeps the last of two equal member names silently; a document naming a
// field or a part twice is ambiguous, so it is refused.
Json parseDocument(std::istream& in) {
    std::vector<std::set<std::string>> members;
    const auto check = [&members](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            members.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            members.pop_back();
        } else if (event == Json::parse_event_t::key &&
                   !members.back().insert(parsed.get<std::string>()).second) {
            throw ParseError("Το αρχείο ανταλλαγής αναφέρει το «" + parsed.get<std::string>() +
                             "» δύο φορές στο ίδιο αντικείμενο.");
        }
        return true;
    };
    try {
        return Json::parse(in, check);
    } catch (const Json::exception& e) {
        throw ParseError(std::string("Το αρχείο ανταλλαγής δεν είναι έγκυρο JSON: ") + e.what());
    }
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

void exportStudyJson(TDravinDataT& data, std::ostream& out) {
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    for (const Section& s : sections(data)) {
        Table& t = *s.table;
        if (!t.isOpen()) {
            throw EngineError("Ο πίνακας " + t.tableName() + " δεν είναι ανοιχτός.");
        }
        t.checkBrowseMode();
        Json records = Json::array();
        for (int row = 0; row < t.recordCount(); ++row) {
            Json record = Json::object();
            for (size_t i = 0; i < t.def().fields.size(); ++i) {
                record[t.def().fields[i].name] = toJson(t.rowValue(row, static_cast<int>(i)));
            }
            records.push_back(std::move(record));
        }
        doc[s.key] = std::move(records);
    }
    out << doc.dump(2, ' ', false, Json::error_handler_t::strict) << '\n';
    if (!out) {
        throw IoError("Το αρχείο ανταλλαγής δεν μπόρεσε να γραφτεί.");
    }
}

void loadStudyJson(TDravinDataT& data, std::istream& in) {
    Json doc = parseDocument(in);
    if (!doc.is_object()) {
        throw ParseError("Το αρχείο ανταλλαγής δεν περιέχει μελέτη.");
    }
    if (doc.contains("format") && doc["format"] != kFormat) {
        throw ParseError("Το αρχείο δεν είναι αρχείο ανταλλαγής μελέτης.");
    }
    if (doc.contains("version") && doc["version"] != kVersion) {
        throw ParseError("Το αρχείο ανταλλαγής έχει έκδοση που αυτό το πρόγραμμα δεν διαβάζει.");
    }
    for (const auto& [key, value] : doc.items()) {
        bool known = key == "format" || key == "version";
        for (const Section& s : sections(data)) {
            known = known || key == s.key;
        }
        if (!known) {
            throw ParseError("Το αρχείο ανταλλαγής έχει το άγνωστο τμήμα «" + key + "».");
        }
    }
    // Check everything first, then replace: a faulty file changes nothing.
    std::array<std::vector<std::vector<Value>>, 5> rows;
    const auto parts = sections(data);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!doc.contains(parts[i].key)) {
            throw ParseError(std::string("Από το αρχείο ανταλλαγής λείπει το τμήμα «") +
                             parts[i].key + "».");
        }
        rows[i] = readRecords(doc[parts[i].key], *parts[i].table, parts[i].key);
        requireBuildingMeasures(parts[i].table->def(), rows[i],
                                std::string("του τμήματος «") + parts[i].key + "»");
    }
    if (rows[4].size() != 1) {
        throw ParseError(
            "Το τμήμα «general» του αρχείου ανταλλαγής πρέπει να έχει ακριβώς μία εγγραφή.");
    }
    // A read-only table found half-way would leave the tables before it replaced.
    for (const Section& s : parts) {
        if (s.table->readOnly()) {
            throw EngineError("Ο πίνακας " + s.table->tableName() + " είναι μόνο για ανάγνωση.");
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].table->replaceAllRecords(std::move(rows[i]));
    }
    data.DataChanged = true;
}

namespace {

void requireOpen(Table& t) {
    if (!t.isOpen()) {
        throw EngineError("Ο πίνακας " + t.tableName() + " δεν είναι ανοιχτός.");
    }
    t.checkBrowseMode();
}

void requireWritten(const std::ostream& out) {
    if (!out) {
        throw IoError("Ο πίνακας των χώρων δεν μπόρεσε να γραφτεί.");
    }
}

// A cell as the grid shows it: a lookup field its looked-up text, a number its display format.
std::string displayText(const Table& t, int row, const char* field) {
    const TableDef& def = t.def();
    if (const auto idx = def.fieldIndex(field)) {
        return formatValue(t.rowValue(row, *idx),
                           def.fields[static_cast<size_t>(*idx)].displayFormat);
    }
    if (const LookupDef* l = def.lookup(field)) {
        return formatValue(t.lookupValue(*l, row), "");
    }
    return {};
}

std::string withoutBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Each field the grids show, once, in the order of the tabs and under the title of the first
// grid that shows it. Two fields under one title (the common shares of area and of volume)
// have their tab's caption added.
struct CsvColumn {
    const char* field;
    std::string title;
};

std::vector<CsvColumn> csvColumns() {
    std::vector<CsvColumn> columns;
    std::vector<const char*> captions;
    for (const SpaceGrid& grid : spaceGrids()) {
        for (const GridColumn& c : grid.columns) {
            const bool shown = std::any_of(columns.begin(), columns.end(), [&](const CsvColumn& s) {
                return std::string_view(s.field) == c.field;
            });
            if (!shown) {
                columns.push_back({c.field, withoutBlanks(c.title)});
                captions.push_back(grid.caption);
            }
        }
    }
    std::vector<std::string> titles;
    for (const CsvColumn& c : columns) {
        titles.push_back(c.title);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (std::count(titles.begin(), titles.end(), titles[i]) > 1) {
            columns[i].title += std::string(" (") + captions[i] + ")";
        }
    }
    return columns;
}

// The first column tells the total rows from the spaces.
constexpr const char* kRowColumnTitle = "Γραμμή";

std::string rowKind(const Table& t, int row) {
    const Value floor = t.rowValue(row, *t.def().fieldIndex("IDfloor"));
    const Value kind = t.rowValue(row, *t.def().fieldIndex("IDXoros"));
    if (kind == Value::integer(kFloorTotalXoros)) {
        return "Σύνολο ορόφου";
    }
    if (floor == Value::integer(kGrandTotalFloor) && kind == Value::integer(kGrandTotalXoros)) {
        return "Γενικό σύνολο";
    }
    return {};
}

// The space table for a terminal, one record a line: every declared field in order, lookups
// resolved, numbers in their display formats.
void writeTabbed(TDravinDataT& data, std::ostream& out) {
    Table& t = data.DravinT;
    requireOpen(t);
    const TableDef& def = t.def();
    const auto columns = def.declaredColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        out << (c ? "\t" : "") << columns[c].name(def);
    }
    out << "\n";
    for (int row = 0; row < t.recordCount(); ++row) {
        for (size_t c = 0; c < columns.size(); ++c) {
            std::string cell = displayText(t, row, columns[c].name(def).c_str());
            std::replace_if(
                cell.begin(), cell.end(),
                [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; }, ' ');
            out << (c ? "\t" : "") << cell;
        }
        out << "\n";
    }
    requireWritten(out);
}

}  // namespace

void exportSpacesCsv(TDravinDataT& data, std::ostream& out) {
    Table& t = data.DravinT;
    requireOpen(t);
    const auto columns = csvColumns();
    out << kRowColumnTitle;
    for (const CsvColumn& c : columns) {
        out << ',' << csvField(c.title);
    }
    out << "\r\n";
    for (int row = 0; row < t.recordCount(); ++row) {
        out << csvField(rowKind(t, row));
        for (const CsvColumn& c : columns) {
            out << ',' << csvField(withoutBlanks(displayText(t, row, c.field)));
        }
        out << "\r\n";
    }
    requireWritten(out);
}

void printSpaces(TDravinDataT& data, std::ostream& out) {
    writeTabbed(data, out);
}

}  // namespace dravin
