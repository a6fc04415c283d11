/*
 * Writes a study's five tables as one JSON exchange document and loads such a document back, and
 * writes the space table as CSV or tab-separated text as the grids show it. Export and load both
 * walk sections(), so the document's members and the rows handed back follow one fixed order.
 * Loading checks every part before any table is replaced. The CSV and tab writers format each cell
 * through displayText and check the stream only once, after the last line.
 */
#include "study/exchangefile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "base/errors.h"
#include "study/exchangereader.h"
#include "study/spacegrids.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

using Json = nlohmann::ordered_json;

// loadStudyJson reads rows[4] as "general", so that part must stay fifth.
std::array<ExchangePart, 5> sections(TDravinDataT& d) {
    return {{{"floors", &d.FloorT},
             {"kinds", &d.XorosT},
             {"owners", &d.OwnersT},
             {"spaces", &d.DravinT},
             {"general", &d.GenDataT}}};
}

// Blank becomes null, integers and reals keep their kind, and any other value is taken as code
// page 1253 bytes and decoded to UTF-8.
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

// Quotes only text that holds a comma, a quote, CR or LF, and doubles each quote inside it: a"b
// becomes "a""b".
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
    doc["format"] = kExchangeFormat;
    doc["version"] = kExchangeVersion;
    for (const ExchangePart& s : sections(data)) {
        Table& t = *s.table;
        // Throwing here writes nothing, because the document reaches out only after all five
        // tables are read.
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
    // With the strict error handler, dump throws on text that is not valid UTF-8 instead of
    // replacing it.
    out << doc.dump(2, ' ', false, Json::error_handler_t::strict) << '\n';
    if (!out) {
        throw IoError("Το αρχείο ανταλλαγής δεν μπόρεσε να γραφτεί.");
    }
}

void loadStudyJson(TDravinDataT& data, std::istream& in, const ExchangeLimits& limits) {
    const auto parts = sections(data);
    // Check everything first, then replace: a faulty file changes nothing.
    auto rows = readExchangeDocument(in, parts, limits);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Each part's rows are checked again with a label naming the part, still before any table
        // changes.
        requireBuildingMeasures(parts[i].table->def(), rows[i],
                                std::string("του τμήματος «") + parts[i].key + "»");
    }
    if (rows[4].size() != 1) {
        throw ParseError(
            "Το τμήμα «general» του αρχείου ανταλλαγής πρέπει να έχει ακριβώς μία εγγραφή.");
    }
    // A read-only table found half-way would leave the tables before it replaced.
    for (const ExchangePart& s : parts) {
        if (s.table->readOnly()) {
            throw EngineError("Ο πίνακας " + s.table->tableName() + " είναι μόνο για ανάγνωση.");
        }
    }
    // All checks have passed at this point, so the tables are replaced in the order of sections(),
    // and DataChanged is set only after all five.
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

// A stream that fails partway keeps the lines written before the failure, and the throw comes only
// here.
void requireWritten(const std::ostream& out) {
    if (!out) {
        throw IoError("Ο πίνακας των χώρων δεν μπόρεσε να γραφτεί.");
    }
}

// A cell as the grid shows it: a lookup field its looked-up text, a number its display format.
std::string displayText(const Table& t, int row, const char* field) {
    // A stored field is formatted with its own display format. A name that is no stored field but
    // names a lookup gets the looked-up value with no format, and any other name gives empty text.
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

// Trims only spaces and tabs at both ends: "  a b\t" gives "a b", and text of blanks alone gives
// empty text.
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

// captions runs parallel to columns and holds the caption of the grid where each field first
// appeared. titles is copied before any caption is added, so the counts compare plain titles. Two
// kept fields both titled X under tabs A and B become "X (A)" and "X (B)".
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

// IDfloor and IDXoros must both be stored fields, since their indexes are dereferenced unchecked.
// kFloorTotalXoros marks a floor total on any floor, and the grand total needs both of its codes;
// a space row gets empty text.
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
            // Tabs and line breaks inside a cell become spaces, so each record stays on one line.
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
    // The header of the first column is kRowColumnTitle and its cells come from rowKind; every
    // line ends in CR LF.
    out << kRowColumnTitle;
    for (const CsvColumn& c : columns) {
        out << ',' << csvField(c.title);
    }
    out << "\r\n";
    for (int row = 0; row < t.recordCount(); ++row) {
        out << csvField(rowKind(t, row));
        for (const CsvColumn& c : columns) {
            // Cells are trimmed before quoting; the tab writer keeps them as displayText gives
            // them.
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
