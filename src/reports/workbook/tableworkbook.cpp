/*
 * Writes the study as an xlsx workbook through libxlsxwriter, with three sheets: "Πίνακας",
 * "Ιδιοκτήτες" and "Παράμετροι". Formats caches each cell format, Sheet turns every failing
 * library call into a BuildFailure through check, and one helper per sheet writes it.
 * writeTableWorkbook first writes the whole workbook into a reserved temporary file beside the
 * target, and replaces the target with it only after workbook_close succeeds. On any failure the
 * temporary file is removed, and a BuildFailure becomes an IoError that names the file.
 */
#include "reports/workbook/tableworkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "compute/ownerholdings.h"
#include "engine/writefailure.h"
#include "reports/layouts/printedtexts.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

// Why the workbook could not be made; the file's name is added where it is caught.
struct BuildFailure {
    // Holds the reason text only. writeTableWorkbook puts the file's name in front of it and a
    // full stop after it.
    std::string reason;
};

std::string reasonOf(lxw_error e) {
    switch (e) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return "δεν επαρκεί η μνήμη";
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return "ένα κείμενο είναι μακρύτερο από όσο δέχεται ένα κελί";
        case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
            return "ο πίνακας έχει περισσότερες γραμμές ή στήλες από όσες δέχεται ένα φύλλο";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            // errno is read as the system call left it. It is cleared just before workbook_close,
            // so a failed close is not described by an older error.
            return errno != 0 ? writeFailureReason(errno) : "η εγγραφή στον δίσκο απέτυχε";
        default:
            // Any other library error is shown with libxlsxwriter's own text in parentheses.
            return std::string("η βιβλιοθήκη του βιβλίου εργασίας απέτυχε (") + lxw_strerror(e) +
                   ")";
    }
}

// Every worksheet write and setting that returns an error goes through here.
void check(lxw_error e) {
    if (e != LXW_NO_ERROR) {
        throw BuildFailure{reasonOf(e)};
    }
}

// "A", "B" … "Z", "AA" …; rows from 1.
std::string cellName(int row, int col) {
    std::string letters;
    // Bijective base 26. Column 0 gives n = 1 and "A"; column 25 gives "Z". Column 26 gives n =
    // 27: (27 − 1) % 26 = 0 adds 'A', then n = 26 / 26 = 1 adds another 'A', giving "AA".
    for (int n = col + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters + std::to_string(row + 1);
}

// Rows first … last of a column, as one SUM argument.
struct RowRange {
    int first;
    int last;
};

// For example, column 3 with the ranges {10, 12} and {15, 15} gives "=SUM(D11:D13,D16)". A one-row
// range prints as a single cell. Callers pass only non-empty range lists.
std::string sumFormula(int col, const std::vector<RowRange>& ranges) {
    std::string f = "=SUM(";
    for (size_t i = 0; i < ranges.size(); ++i) {
        f += i ? "," : "";
        f += cellName(ranges[i].first, col);
        if (ranges[i].last != ranges[i].first) {
            f += ":" + cellName(ranges[i].last, col);
        }
    }
    return f + ")";
}

// The cell formats of the workbook, made once each: a display format, bold or not,
// where the text stands in its cell.
class Formats {
public:
    enum class Place { Left, Centre, Right };
    struct Look {
        std::string picture;
        bool bold = false;
        Place place = Place::Left;
        bool wrap = false;
        // Cells have a thin border unless a Look turns it off, as label() and text() do.
        bool border = true;
        // Zero keeps the workbook's default font size.
        double size = 0;
    };

    explicit Formats(lxw_workbook* book) : mBook(book) {}

    lxw_format* get(const Look& look) {
        // The key holds every field of Look, so Looks that are equal in all fields share one
        // lxw_format. The workbook owns the formats; the map only points at them.
        const auto key =
            std::make_tuple(look.picture, look.bold, look.place, look.wrap, look.border, look.size);
        if (const auto it = mMade.find(key); it != mMade.end()) {
            return it->second;
        }
        lxw_format* f = workbook_add_format(mBook);
        if (f == nullptr) {
            throw BuildFailure{reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED)};
        }
        if (!look.picture.empty()) {
            format_set_num_format(f, look.picture.c_str());
        }
        if (look.bold) {
            format_set_bold(f);
        }
        // Horizontal and vertical alignment are set by two calls on the same format, one each.
        format_set_align(f, look.place == Place::Left     ? LXW_ALIGN_LEFT
                            : look.place == Place::Centre ? LXW_ALIGN_CENTER
                                                          : LXW_ALIGN_RIGHT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (look.wrap) {
            format_set_text_wrap(f);
        }
        if (look.border) {
            format_set_border(f, LXW_BORDER_THIN);
        }
        if (look.size > 0) {
            format_set_font_size(f, look.size);
        }
        mMade.emplace(key, f);
        return f;
    }

    lxw_format* heading(bool left = false) {
        // Headings are bold, wrap, have a border, and are centred unless left is asked for.
        return get({{}, true, left ? Place::Left : Place::Centre, true});
    }
    // Labels are bold and texts plain, both without a border, for the loose texts around the grid.
    lxw_format* label() { return get({{}, true, Place::Left, false, false}); }
    lxw_format* text() { return get({{}, false, Place::Left, false, false}); }

private:
    lxw_workbook* mBook;
    std::map<std::tuple<std::string, bool, Place, bool, bool, double>, lxw_format*> mMade;
};

// A worksheet whose writes raise BuildFailure.
class Sheet {
public:
    Sheet(lxw_workbook* book, const char* name) : mSheet(workbook_add_worksheet(book, name)) {
        // A null worksheet is reported as lack of memory.
        if (mSheet == nullptr) {
            throw BuildFailure{reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED)};
        }
    }
    lxw_worksheet* get() const noexcept { return mSheet; }

    void text(int row, int col, const std::string& s, lxw_format* f) {
        check(worksheet_write_string(mSheet, row, col, s.c_str(), f));
    }
    void number(int row, int col, double v, lxw_format* f) {
        check(worksheet_write_number(mSheet, row, col, v, f));
    }
    void blank(int row, int col, lxw_format* f) {
        check(worksheet_write_blank(mSheet, row, col, f));
    }
    void sum(int row, int col, const std::vector<RowRange>& ranges, double result, lxw_format* f) {
        // The formula is written with its result already stored, so a reader that does not
        // recalculate still shows the total.
        check(worksheet_write_formula_num(mSheet, row, col, sumFormula(col, ranges).c_str(), f,
                                          result));
    }
    // A text over several cells, merged when there are more than one.
    void across(int row1, int col1, int row2, int col2, const std::string& s, lxw_format* f) {
        // A range of one cell is written as plain text instead of being merged.
        if (row1 == row2 && col1 == col2) {
            text(row1, col1, s, f);
        } else {
            check(worksheet_merge_range(mSheet, row1, col1, row2, col2, s.c_str(), f));
        }
    }
    void width(int col, double chars) {
        check(worksheet_set_column(mSheet, col, col, chars, nullptr));
    }
    void height(int row, double points) { check(worksheet_set_row(mSheet, row, points, nullptr)); }
    // Paper, one page wide, the rows first … last repeated on every page, page numbers.
    void pageSetup(uint8_t paper, bool landscape, int repeatFirst, int repeatLast) {
        worksheet_set_paper(mSheet, paper);
        if (landscape) {
            worksheet_set_landscape(mSheet);
        }
        // One page wide, and as many pages tall as the rows need (0).
        worksheet_fit_to_pages(mSheet, 1, 0);
        check(worksheet_repeat_rows(mSheet, repeatFirst, repeatLast));
        // A centred footer with the page number after "Σελ-".
        check(worksheet_set_footer(mSheet, "&CΣελ-&P"));
        // Freezes the panes just below the repeated rows. For the table sheet, rows 6..9 give a
        // freeze at row 10, where the data begins.
        worksheet_freeze_panes(mSheet, repeatLast + 1, 0);
    }

private:
    lxw_worksheet* mSheet;
};

constexpr uint8_t kPaperA4 = 9;
constexpr uint8_t kPaperA3 = 8;
// The height of one line of text, in points.
constexpr double kLinePoints = 15;

// One field of a table as the workbook shows it: a stored field with its display
// format (trailing blanks, there to align a grid, left out), or a lookup's text.
struct Column {
    // Stays −1 when the field is a lookup.
    int stored = -1;
    const LookupDef* lookup = nullptr;
    std::string picture;
    bool number = false;
};

Column columnOf(const Table& table, const std::string& field) {
    Column c;
    const TableDef& def = table.def();
    if (const auto index = def.fieldIndex(field)) {
        const FieldDef& f = def.fields[*index];
        c.stored = *index;
        c.number = f.type == FieldType::Integer || f.type == FieldType::Float;
        c.picture = f.displayFormat;
        // When the picture is all blanks, find_last_not_of gives npos and npos + 1 is 0, so
        // everything is erased and the cell keeps the general format.
        c.picture.erase(c.picture.find_last_not_of(' ') + 1);
    } else {
        // A name that is not a stored field is looked up among the table's lookups. If it is
        // neither, an EngineError is thrown; it is not a BuildFailure, so it leaves
        // writeTableWorkbook unchanged after the temporary file is removed.
        c.lookup = def.lookup(field);
        if (c.lookup == nullptr) {
            throw EngineError(table.componentName() + ": δεν υπάρχει πεδίο «" + field +
                              "» για το βιβλίο εργασίας.");
        }
    }
    return c;
}

Value valueAt(const Table& table, int row, const Column& c) {
    return c.lookup ? table.lookupValue(*c.lookup, row) : table.rowValue(row, c.stored);
}

// Writes a field of a record: a number as a number, a blank as an empty cell.
void writeField(Sheet& sheet, int r, int col, const Table& table, int row, const Column& c,
                Formats& formats, bool bold = false) {
    const Value v = valueAt(table, row, c);
    using Place = Formats::Place;
    // Stored numbers go in as numbers, right-aligned with their picture. Everything else goes in
    // as text formatted without a picture, left-aligned.
    if (c.number) {
        lxw_format* f = formats.get({c.picture, bold, Place::Right});
        if (v.isBlank()) {
            sheet.blank(r, col, f);
        } else {
            // An integer still reaches the sheet as a double, since that is what the number write
            // takes.
            sheet.number(r, col, v.isInteger() ? v.toInteger() : v.toReal(), f);
        }
    } else {
        sheet.text(r, col, formatValue(v, {}), formats.get({{}, bold, Place::Left}));
    }
}

std::string generalText(const TDravinDataT& data, const char* field) {
    const Table& general = data.GenDataT;
    // A closed table, or one without records, gives an empty text for every field. Otherwise only
    // the first record is read, and value() throws when the field is missing.
    if (!general.isOpen() || general.recordCount() == 0) {
        return {};
    }
    return formatValue(general.rowValue(0, general.def().fieldIndex(field).value()), {});
}

// Splits on '\n' and drops '\r', so "a\r\nb" gives {"a", "b"}. Empty lines in the middle are kept.
// A final newline adds no empty line, and "" gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char ch : text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Widths in characters, by what a field holds.
double widthOf(const char* field) {
    // A cell without a field, given as null, gets the narrow width 5.5.
    const std::string f = field ? field : "";
    if (f.empty() || f == "Name2Floor" || f == "NumberXoros" || f == "NumberofRooms") {
        return 5.5;
    }
    if (f == "Name1Floor") {
        return 16;
    }
    if (f == "NameXoros") {
        return 22;
    }
    if (f == "NameOwner") {
        return 30;
    }
    if (f.starts_with("FCoef") || f.starts_with("XCoef") || f == "Height") {
        return 7.5;
    }
    return 11;
}

// ------------------------------------------------------------------ "Πίνακας"

class TableSheet {
public:
    TableSheet(lxw_workbook* book, Formats& formats, const TDravinDataT& data)
        : mSheet(book, "Πίνακας"), mFormats(formats), mData(data) {}

    void write() {
        // resolveColumns must come first: every later step places its texts through mFirstCell and
        // mLastCell.
        resolveColumns();
        writeGeneralData();
        writeHeadings();
        const int end = writeRows();
        writeNotes(end + 1);
        // A3 landscape, with the four heading rows, group through number, repeated on each printed
        // page.
        mSheet.pageSetup(kPaperA3, true, kGroupRow, kNumberRow);
    }

private:
    // Rows count from 0. The title and general data take rows 0 to 4, row 5 is left empty, the
    // headings take rows 6 to 9, and the records start at row 10.
    static constexpr int kGroupRow = 6;
    static constexpr int kSubGroupRow = 7;
    static constexpr int kNameRow = 8;
    static constexpr int kNumberRow = 9;
    static constexpr int kFirstDataRow = 10;
    // Column 0 holds the serial numbers, so the general texts start at column 1.
    static constexpr int kLeftColumn = 1;

    void resolveColumns() {
        // Sheet column i is printed cell i. Several cells can share one printed column, so each
        // column keeps its first and last cell, and a heading spans from the first cell of its
        // first column to the last cell of its last.
        const auto& cells = printed::fullTableCells();
        // −1 marks columns not yet met. mLastCell needs no start value because each cell
        // overwrites it.
        mFirstCell.fill(-1);
        for (int i = 0; i < printed::kFullCellCount; ++i) {
            const int column = cells[i].column;
            if (mFirstCell[column] < 0) {
                mFirstCell[column] = i;
            }
            mLastCell[column] = i;
            if (cells[i].field != nullptr) {
                mColumns[i] = columnOf(mData.DravinT, cells[i].field);
            }
            mSheet.width(i, widthOf(cells[i].field));
        }
    }

    // The office's block stands where the printed page has it, right of the middle.
    int officeColumn() const { return mFirstCell[17]; }

    void writeGeneralData() {
        mSheet.text(0, kLeftColumn, printed::kTitle,
                    mFormats.get({{}, true, Formats::Place::Left, false, false, 14}));
        mSheet.height(0, 22);
        static constexpr std::array<const char*, 4> kValues = {"Name1", "Name2", "Name3", "Name4"};
        for (int i = 0; i < 4; ++i) {
            mSheet.text(1 + i, kLeftColumn, printed::kGeneralLabels[i], mFormats.label());
            // The labels go in column 1 and their values in column 2, on rows 1 to 4.
            mSheet.text(1 + i, kLeftColumn + 1, generalText(mData, kValues[i]), mFormats.text());
        }
        const int office = officeColumn();
        mSheet.text(1, office, printed::kOffice, mFormats.label());
        mSheet.text(2, office, generalText(mData, "Name5"), mFormats.text());
        mSheet.text(3, office, generalText(mData, "Name6"), mFormats.text());
        mSheet.text(4, office, generalText(mData, "Name7"), mFormats.text());
        // Name8 goes four columns right of the office column, on Name7's row, as on the printed
        // page.
        mSheet.text(4, office + 4, generalText(mData, "Name8"), mFormats.text());
    }

    void writeHeadings() {
        using L = printed::HeadingLevel;
        // The heading texts and spans are those of the large printed layout.
        for (const printed::Heading& h :
             printed::fullTableHeadings(printed::FullTableSize::Large)) {
            int top = kGroupRow;
            int bottom = kGroupRow;
            if (h.level == L::SubGroup) {
                top = bottom = kSubGroupRow;
            } else if (h.level == L::Name) {
                // A name heading starts below whatever group or subgroup heading stands over it.
                // Under a subgroup it takes only the name row; under a group alone it takes the
                // subgroup and name rows; otherwise it merges rows 6 to 8.
                top = printed::standsUnder(L::SubGroup, h.first) ? kNameRow
                      : printed::standsUnder(L::Group, h.first)  ? kSubGroupRow
                                                                 : kGroupRow;
                bottom = kNameRow;
            }
            mSheet.across(top, mFirstCell[h.first], bottom, mLastCell[h.last], h.text,
                          mFormats.heading(h.leftAligned));
        }
        // Each printed column gets its number, such as "(1)", across all of its cells.
        for (int n = 1; n <= printed::kFullColumnCount; ++n) {
            mSheet.across(kNumberRow, mFirstCell[n], kNumberRow, mLastCell[n],
                          "(" + std::to_string(n) + ")", mFormats.heading());
        }
        mSheet.height(kGroupRow, 2 * kLinePoints);
        mSheet.height(kSubGroupRow, 2 * kLinePoints);
        mSheet.height(kNameRow, 3 * kLinePoints);
    }

    // One row per record in key order; returns the first row after them.
    int writeRows() {
        const Table& spaces = mData.DravinT;
        const Column floorOf = columnOf(spaces, "IDfloor");
        const Column kindOf = columnOf(spaces, "IDXoros");
        int serial = 0;
        // The current floor's ordinary rows, and the runs of ordinary rows on the floors
        // the computation covers, which the grand total sums.
        bool inBlock = false;
        int blockFloor = 0;
        int blockStart = 0;
        std::vector<RowRange> computedRuns;
        // A closed table writes no rows, and the notes follow the headings.
        const int count = spaces.isOpen() ? spaces.recordCount() : 0;
        for (int row = 0; row < count; ++row) {
            const int r = kFirstDataRow + row;
            const int floor = valueAt(spaces, row, floorOf).toInteger();
            const int kind = valueAt(spaces, row, kindOf).toInteger();
            // A kind below kFloorTotalXoros is an ordinary space. Every other kind is a total row.
            if (kind < kFloorTotalXoros) {
                // A new block starts at the first ordinary row, and again when the floor changes
                // without a total in between.
                if (!inBlock || blockFloor != floor) {
                    inBlock = true;
                    blockFloor = floor;
                    blockStart = r;
                }
                // Only floors from −100 to 100 enter computedRuns. Consecutive rows merge into one
                // run: rows 10, 11 and 12 give {10, 12}, and a total at 13 makes row 14 start a
                // new run.
                if (floor >= -100 && floor <= 100) {
                    if (!computedRuns.empty() && computedRuns.back().last == r - 1) {
                        computedRuns.back().last = r;
                    } else {
                        computedRuns.push_back({r, r});
                    }
                }
                mSheet.number(r, 0, ++serial, mFormats.get({{}, false, Formats::Place::Centre}));
                writeCells(row, r, false, {});
                continue;
            }
            std::vector<RowRange> ranges;
            // A floor total sums its block only when that block belongs to the same floor. For
            // example, floor 1 on rows 10 to 12 with its total on row 13 gives SUM over rows 11 to
            // 13 as Excel numbers them. The grand total sums every computed run.
            if (kind == kFloorTotalXoros && inBlock && blockFloor == floor) {
                ranges.push_back({blockStart, r - 1});
            } else if (floor == kGrandTotalFloor && kind == kGrandTotalXoros) {
                ranges = computedRuns;
            }
            // Any total row closes the block, so ordinary rows after it start a new block even on
            // the same floor.
            inBlock = false;
            // Total rows have no serial, only the bordered blank.
            mSheet.blank(r, 0, mFormats.get({{}, true, Formats::Place::Centre}));
            writeCells(row, r, true, ranges);
        }
        return kFirstDataRow + count;
    }

    // The cells of a record; on a total row the sums are formulas over the ranges.
    void writeCells(int row, int r, bool total, const std::vector<RowRange>& ranges) {
        // Only these fields become formulas on total rows. The other fields there are written as
        // stored, in bold.
        static const std::vector<std::string> kSummed = {
            "AreaClear",       "AreaKoin",       "AreaMikto",      "VolumeClear",
            "VolumeKoin",      "VolumeMikto",    "DravinOikopedo", "PartofOikopedo",
            "PosostoDapanes1", "PosostoDapanes2"};
        const Table& spaces = mData.DravinT;
        const auto& cells = printed::fullTableCells();
        // Starts at 1 because column 0 holds the serial number written by writeRows.
        for (int i = 1; i < printed::kFullCellCount; ++i) {
            const Column& c = mColumns[i];
            const bool summed =
                total && !ranges.empty() &&
                std::find(kSummed.begin(), kSummed.end(), cells[i].field) != kSummed.end();
            const Value v = valueAt(spaces, row, c);
            // Excel takes at most 255 arguments; so many runs are not a real study.
            if (summed && !v.isBlank() && ranges.size() <= 255) {
                mSheet.sum(r, i, ranges, v.toReal(),
                           mFormats.get({c.picture, true, Formats::Place::Right}));
            } else {
                writeField(mSheet, r, i, spaces, row, c, mFormats, total);
            }
        }
    }

    // The remarks label stands one row below the last record. The notes' lines start on the row
    // after it, in the left column, level with the engineer's label at the office column.
    void writeNotes(int row) {
        mSheet.text(row, kLeftColumn, printed::kRemarks, mFormats.label());
        mSheet.text(row, officeColumn(), generalText(mData, "Name9"), mFormats.label());
        mSheet.text(row + 1, officeColumn(), printed::kEngineer, mFormats.label());
        int r = row + 1;
        for (const std::string& line : linesOf(generalText(mData, "Notes1"))) {
            mSheet.text(r++, kLeftColumn, line, mFormats.text());
        }
    }

    Sheet mSheet;
    Formats& mFormats;
    const TDravinDataT& mData;
    // Indexed by sheet column, which is the same as the cell index.
    std::array<Column, printed::kFullCellCount> mColumns{};
    // Indexed by printed column number, which runs from 1. Hence the extra slot.
    std::array<int, printed::kFullColumnCount + 1> mFirstCell{};
    std::array<int, printed::kFullColumnCount + 1> mLastCell{};
};

// ------------------------------------------------------------------ "Ιδιοκτήτες"

void writeOwnersSheet(lxw_workbook* book, Formats& formats, const TDravinDataT& data) {
    // One row per owner. The particulars fill columns 0 to 6, the spaces held go one per line in
    // column 7, and the three shares go in columns 8 to 10.
    Sheet sheet(book, "Ιδιοκτήτες");
    const Table& owners = data.OwnersT;
    const Table& spaces = data.DravinT;
    struct OwnerField {
        const char* field;
        const char* title;
        double width;
    };
    static constexpr std::array<OwnerField, 7> kFields = {{{"Name", "Ονομ/πώνυμο", 30},
                                                           {"ID", "Αριθμός ID", 10},
                                                           {"AFM", "Α.Φ.Μ.", 13},
                                                           {"DOY", "Δ.Ο.Υ.", 16},
                                                           {"Address", "Διεύθυνση", 30},
                                                           {"Tel1", "Τηλέφωνο-1", 14},
                                                           {"Tel2", "Τηλέφωνο-2", 14}}};
    static constexpr std::array<const char*, 3> kShares = {"DravinOikopedo", "PosostoDapanes1",
                                                           "PosostoDapanes2"};
    static constexpr std::array<const char*, 3> kShareTitles = {"ο/οο Οικοπ.", "ο/οο Κοιν.",
                                                                "ο/οο Ανελκ."};
    const int spacesCol = static_cast<int>(kFields.size());
    const int firstShare = spacesCol + 1;
    for (size_t i = 0; i < kFields.size(); ++i) {
        sheet.text(0, static_cast<int>(i), kFields[i].title, formats.heading());
        sheet.width(static_cast<int>(i), kFields[i].width);
    }
    sheet.text(0, spacesCol, "Χώροι", formats.heading());
    sheet.width(spacesCol, 40);
    std::array<std::string, 3> pictures;
    for (int s = 0; s < 3; ++s) {
        sheet.text(0, firstShare + s, kShareTitles[s], formats.heading());
        sheet.width(firstShare + s, 12);
        // The shares use the space table's pictures, with trailing blanks removed. When that table
        // is closed they use the general format.
        pictures[s] = spaces.isOpen() ? columnOf(spaces, kShares[s]).picture : std::string();
    }

    const auto writeHolding = [&](int r, const Holding& h, bool bold) {
        std::string list;
        for (const int row : h.spaceRows) {
            const SpaceLabel label = spaceLabel(spaces, row);
            // Each line reads "floor: space". The cell's format wraps, so every space shows on its
            // own line.
            list += (list.empty() ? "" : "\n") + label.floor + ": " + label.space;
        }
        sheet.text(r, spacesCol, list, formats.get({{}, bold, Formats::Place::Left, true}));
        const double sums[3] = {h.sums.coOwnership, h.sums.commonExpenses, h.sums.elevatorExpenses};
        for (int s = 0; s < 3; ++s) {
            sheet.number(r, firstShare + s, sums[s],
                         formats.get({pictures[s], bold, Formats::Place::Right}));
        }
        // 15 points per space listed, and at least one line. Three spaces give 45.
        sheet.height(r, kLinePoints * static_cast<double>(std::max<size_t>(1, h.spaceRows.size())));
    };

    const OwnerHoldings holdings = collectOwnerHoldings(data);
    int r = 1;
    std::vector<Column> ownerColumns;
    for (const OwnerField& f : kFields) {
        ownerColumns.push_back(columnOf(owners, f.field));
    }
    for (const Holding& h : holdings.owners) {
        for (size_t i = 0; i < kFields.size(); ++i) {
            writeField(sheet, r, static_cast<int>(i), owners, h.ownerRow, ownerColumns[i], formats);
        }
        writeHolding(r++, h, false);
    }
    std::vector<RowRange> summed;
    // The owners fill rows 1 to r − 1, so they form one range for the total.
    if (r > 1) {
        summed.push_back({1, r - 1});
    }
    if (!holdings.unowned.spaceRows.empty()) {
        // One empty row separates the unowned spaces from the owners.
        ++r;  // apart from the owners
        sheet.text(r, 0, "Χώροι χωρίς ιδιοκτήτη", formats.get({{}, true, Formats::Place::Left}));
        for (size_t i = 1; i < kFields.size(); ++i) {
            // Blank cells in the particulars' columns give the row its borders, since the default
            // Look has a border.
            sheet.blank(r, static_cast<int>(i), formats.get({}));
        }
        writeHolding(r, holdings.unowned, false);
        summed.push_back({r, r});
        ++r;
    }
    // One empty row comes before the total.
    ++r;
    sheet.text(r, 0, "Σύνολο", formats.get({{}, true, Formats::Place::Left}));
    const double totals[3] = {holdings.total.coOwnership, holdings.total.commonExpenses,
                              holdings.total.elevatorExpenses};
    for (int s = 0; s < 3; ++s) {
        lxw_format* f = formats.get({pictures[s], true, Formats::Place::Right});
        // With no owner rows and no unowned row, the total is written as plain numbers. Otherwise
        // it is a SUM over the ranges, with holdings.total as the stored result.
        if (summed.empty()) {
            sheet.number(r, firstShare + s, totals[s], f);
        } else {
            sheet.sum(r, firstShare + s, summed, totals[s], f);
        }
    }
    // A4 landscape. Only heading row 0 is repeated on each page and frozen on screen.
    sheet.pageSetup(kPaperA4, true, 0, 0);
}

// ------------------------------------------------------------------ "Παράμετροι"

void writeParametersSheet(lxw_workbook* book, Formats& formats, const TDravinDataT& data) {
    Sheet sheet(book, "Παράμετροι");
    struct Part {
        const Table& table;
        const char* title;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    // Both parts stack down the one sheet: a title row, a heading row, one row per record, then an
    // empty row.
    const std::array<Part, 2> parts = {{
        {data.FloorT,
         "Παράμετροι ανά όροφο",
         {{"IDFloor", "No#"},
          {"Name1", "Ονομασία"},
          {"Name2", "Συντ/ση"},
          {"Coef1", "Σ. Αντ. Αξίας-1"},
          {"Coef2", "Σ. Κοινοχρ-1"},
          {"Coef3", "Σ. Ασανσέρ-1"},
          {"Height", "Υψος[m]"}}},
        {data.XorosT,
         "Παράμετροι ανά χώρο",
         {{"IDXoros", "No#"},
          {"Name", "Ονομασία"},
          {"Coef1", "Σ. Αντ.Αξ-2"},
          {"Coef2", "Σ. Αντ.Αξ-3"},
          {"Coef3", "Σ. Κοινοχρ-2"},
          {"Coef4", "Σ. Κοινοχρ-3"},
          {"Coef5", "Σ. Ασανσ-2"}}},
    }};
    // Column i has the same width in both parts, which share columns.
    const std::array<double, 7> widths = {8, 32, 9, 15, 13, 13, 12};
    for (size_t i = 0; i < widths.size(); ++i) {
        sheet.width(static_cast<int>(i), widths[i]);
    }
    int r = 0;
    for (const Part& part : parts) {
        sheet.text(r++, 0, part.title, formats.label());
        std::vector<Column> columns;
        for (size_t i = 0; i < part.fields.size(); ++i) {
            sheet.text(r, static_cast<int>(i), part.fields[i].second, formats.heading());
            columns.push_back(columnOf(part.table, part.fields[i].first));
        }
        ++r;
        // A closed table keeps its title and headings but writes no records.
        const int count = part.table.isOpen() ? part.table.recordCount() : 0;
        for (int row = 0; row < count; ++row, ++r) {
            for (size_t i = 0; i < columns.size(); ++i) {
                writeField(sheet, r, static_cast<int>(i), part.table, row, columns[i], formats);
            }
        }
        ++r;
    }
    // This sheet repeats no rows and has no footer. Only the paper size and the one-page width are
    // set.
    worksheet_set_paper(sheet.get(), kPaperA4);
    worksheet_fit_to_pages(sheet.get(), 1, 0);
}

// A new empty file beside the target under a name no other file has.
fs::path reserveFileBeside(const fs::path& target) {
    std::random_device random;
    // Each attempt adds a new random number, giving "<target>.<number>.tmp".
    for (int attempt = 0;; ++attempt) {
        fs::path temp = target;
        temp += ".";
        temp += std::to_string(random());
        temp += ".tmp";
        std::FILE* f = systemfiles::createNew(temp);
        // The empty file is closed right away; it only reserves the name for the workbook written
        // over it.
        if (f != nullptr) {
            std::fclose(f);
            return temp;
        }
        // EEXIST is taken as a name already in use and retried. Attempts 0 to 8 make at most nine
        // tries, after which, or on any other error, a BuildFailure is thrown.
        if (errno != EEXIST || attempt == 8) {
            throw BuildFailure{writeFailureReason(errno)};
        }
    }
}

}  // namespace

void writeTableWorkbook(const TDravinDataT& data, const fs::path& file) {
    // Every IoError raised below starts with this text.
    const std::string name = "Το αρχείο " + utf8Of(file) + " δεν γράφτηκε: ";
    std::error_code ec;
    // A bare file name refers to the current folder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The error_code overloads do not throw; a check that fails counts as false.
    if (!fs::is_directory(dir, ec)) {
        throw IoError(name + "ο φάκελος " + utf8Of(dir) + " δεν υπάρχει.");
    }
    if (fs::is_directory(file, ec)) {
        throw IoError(name + "με αυτό το όνομα υπάρχει φάκελος.");
    }
    // Opening for appending tells whether we may change the file; the rename would
    // otherwise replace a read-only file in a writable directory.
    if (fs::exists(file, ec) && !std::ofstream(file, std::ios::binary | std::ios::app)) {
        throw IoError(name + writeFailureReason(EACCES) + ".");
    }
    // Stays empty until a name is reserved, so the handlers below remove only a file this call
    // created.
    fs::path temp;
    try {
        temp = reserveFileBeside(file);
        const auto narrow = systemfiles::narrowName(temp);
        // libxlsxwriter takes a char path. A path that has no narrow form cannot be handed to it.
        if (!narrow) {
            throw BuildFailure{"η διαδρομή του έχει χαρακτήρες που το σύστημα δεν δίνει στη "
                               "βιβλιοθήκη των βιβλίων εργασίας· διαλέξτε άλλο φάκελο"};
        }
        lxw_workbook* book = workbook_new(narrow->c_str());
        if (book == nullptr) {
            throw BuildFailure{reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED)};
        }
        try {
            Formats formats(book);
            TableSheet(book, formats, data).write();
            writeOwnersSheet(book, formats, data);
            writeParametersSheet(book, formats, data);
        } catch (...) {
            workbook_close(book);
            throw;
        }
        // Cleared so that reasonOf describes only errors raised by the close.
        errno = 0;
        check(workbook_close(book));
        // The target is replaced only after the workbook has been closed successfully.
        systemfiles::replace(temp, file, ec);
        if (ec) {
            throw BuildFailure{writeFailureReason(ec.value())};
        }
    } catch (const BuildFailure& failure) {
        if (!temp.empty()) {
            fs::remove(temp, ec);
        }
        // A BuildFailure becomes an IoError: the file's name, the reason, and a full stop.
        throw IoError(name + failure.reason + ".");
    } catch (...) {
        if (!temp.empty()) {
            fs::remove(temp, ec);
        }
        throw;
    }
}

}  // namespace dravin
