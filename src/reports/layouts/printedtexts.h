#pragma once

#include <array>
#include <vector>

namespace dravin {

// The texts the apportionment table prints, in one place for the printed layouts and
// the workbook. UTF-8; free of Qt, so that the workbook needs none.
namespace printed {

inline constexpr const char* kTitle = "ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ";
// The general data of the page header, for Name1 … Name4.
inline constexpr std::array<const char*, 4> kGeneralLabels = {"Οικοδομή", "Ιδιοκτησία", "Οδός",
                                                              "Πόλη"};
inline constexpr const char* kOffice = "ΤΕΧΝΙΚΟ ΓΡΑΦΕΙΟ";
inline constexpr const char* kRemarks = "Γενικές Παρατηρήσεις";
inline constexpr const char* kEngineer = "Ο ΜΗΧΑΝΙΚΟΣ";

// The full table's 24 numbered columns and their headings. A group heading stands
// over columns first … last at the top of the header; a sub-group heading under it;
// a name heading over its own column, under the sub-group where there is one, else
// under the group, down to the column numbers.
enum class HeadingLevel { Group, SubGroup, Name };

struct Heading {
    const char* text;
    int first;  // column numbers, from 1
    int last;
    HeadingLevel level;
    bool leftAligned = false;
};

// The full A4 table names column (7) "αναλ. Κ.Χ. τ.μ.", the large one "αναλ. Κ.Χ.".
enum class FullTableSize { A4, Large };

inline constexpr int kFullColumnCount = 24;

// The headings in the order the layout sets them.
const std::vector<Heading>& fullTableHeadings(FullTableSize size);

// True when a heading of the level (a group or a sub-group) stands over the column.
bool standsUnder(HeadingLevel level, int column);

// The cells of a full-table row, left to right: the field printed (null for the serial
// number) and the numbered column it stands in.
struct Cell {
    const char* field;
    int column;
};
inline constexpr int kFullCellCount = 27;
const std::array<Cell, kFullCellCount>& fullTableCells();

}  // namespace printed
}  // namespace dravin
