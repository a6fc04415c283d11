/*
 * Holds the full table's heading lists and the cell list of a row as function-local statics. Each
 * is built on its first call and returned by reference, so every caller shares one copy. The two
 * heading lists differ only in the text over column 7. standsUnder tells from these headings
 * whether a group or sub-group covers a column, and the layouts use that to decide where a name
 * heading starts.
 */
#include "reports/layouts/printedtexts.h"

#include <algorithm>

namespace dravin::printed {
namespace {

using L = HeadingLevel;

// Each entry gives the text, the first and last column (1-based, inclusive) and the level; only
// the owner heading over column 24 is left-aligned. A "\n" inside a text starts a new printed line
// at that point.
std::vector<Heading> headingsWith(const char* areaKoin) {
    return {
        {"α/α", 1, 1, L::Name},
        {"ΟΡΟΦΟΣ", 2, 2, L::Name},
        {"ΧΩΡΟΣ-ΧΡΗΣΗ-ΔΩΜΑΤΙΑ", 3, 3, L::Name},
        {"ΕΠΙΦΑΝΕΙΑ τ.μ", 4, 8, L::Group},
        {"Υψος  μ.", 9, 9, L::Name},
        {"ΟΓΚΟΣ κ.μ.", 10, 12, L::Group},
        {"ΣΥΝΙΔΙΟΚΤΗΣΙΑ", 13, 18, L::Group},
        {"ΠΟΣΟΣΤΑ ΔΑΠΑΝΩΝ", 19, 23, L::Group},
        {"Συντ. Αντ. Αξίας", 13, 16, L::SubGroup},
        {"Κοινόχρηστα", 19, 20, L::SubGroup},
        {"Ανελκυστήρας", 21, 23, L::SubGroup},
        {"καθαρή τ.μ.", 4, 4, L::Name},
        {"Συν 1", 5, 5, L::Name},
        {"Συν 2", 6, 6, L::Name},
        {areaKoin, 7, 7, L::Name},
        {"μικτή τ.μ.", 8, 8, L::Name},
        {"καθαρός κ.μ.", 10, 10, L::Name},
        {"αναλ. Κ.Χ. κ.μ.", 11, 11, L::Name},
        {"μικτός κ.μ.", 12, 12, L::Name},
        {"ο/οο\nοικοπέ-\nδου", 17, 17, L::Name},
        {"τ.μ.\nοικοπέ-\nδου", 18, 18, L::Name},
        {"Σ 1", 13, 13, L::Name},
        {"Σ 2", 14, 14, L::Name},
        {"Σ 3", 15, 15, L::Name},
        {"Σ 4", 16, 16, L::Name},
        {"Συντ. Κοιν. 3", 19, 19, L::Name},
        {"ο/οο", 20, 20, L::Name},
        {"Συντ. Ανελκ. 1", 21, 21, L::Name},
        {"Συντ. Ανελκ. 2", 22, 22, L::Name},
        {"ο/οο", 23, 23, L::Name},
        {"ΙΔΙΟΚΤΗΤΗΣ", 24, 24, L::Name, true},
    };
}

}  // namespace

// Both lists stay alive until the program exits, and any size other than A4 gets the large list.
const std::vector<Heading>& fullTableHeadings(FullTableSize size) {
    static const std::vector<Heading> a4 = headingsWith("αναλ. Κ.Χ. τ.μ.");
    static const std::vector<Heading> large = headingsWith("αναλ. Κ.Χ.");
    return size == FullTableSize::A4 ? a4 : large;
}

// Only the large list is searched, but the two lists differ only in one Name text, so the groups
// and sub-groups are the same for either size. For example column 20 lies under the sub-group
// "Κοινόχρηστα" (19–20), while column 9 lies under no group at all.
bool standsUnder(HeadingLevel level, int column) {
    const auto& all = fullTableHeadings(FullTableSize::Large);
    return std::any_of(all.begin(), all.end(), [level, column](const Heading& h) {
        return h.level == level && column >= h.first && column <= h.last;
    });
}

// Entries are in left-to-right print order, and layouts pair entry i with their i-th cell
// position. Four entries share column 3, and the first entry has no field because its serial
// number is set row by row.
const std::array<Cell, kFullCellCount>& fullTableCells() {
    static const std::array<Cell, kFullCellCount> cells = {{
        {nullptr, 1},        {"Name1Floor", 2},       {"Name2Floor", 3},
        {"NumberXoros", 3},  {"NameXoros", 3},        {"NumberofRooms", 3},
        {"AreaClear", 4},    {"FCoef2", 5},           {"XCoef3", 6},
        {"AreaKoin", 7},     {"AreaMikto", 8},        {"Height", 9},
        {"VolumeClear", 10}, {"VolumeKoin", 11},      {"VolumeMikto", 12},
        {"FCoef1", 13},      {"XCoef1", 14},          {"XCoef2", 15},
        {"XCoef7", 16},      {"DravinOikopedo", 17},  {"PartofOikopedo", 18},
        {"XCoef4", 19},      {"PosostoDapanes1", 20}, {"FCoef3", 21},
        {"XCoef5", 22},      {"PosostoDapanes2", 23}, {"NameOwner", 24},
    }};
    return cells;
}

}  // namespace dravin::printed
