#pragma once

#include <string>
#include <vector>

namespace dravin {

class Table;
class TDravinDataT;

// The three per-mille shares of a set of spaces, each sum rounded to 2 decimals.
struct PerMilleSums {
    double coOwnership = 0;       // DravinOikopedo
    double commonExpenses = 0;    // PosostoDapanes1
    double elevatorExpenses = 0;  // PosostoDapanes2
};

// The spaces one owner holds: rows of the space table in key order.
struct Holding {
    int ownerRow = -1;  // row of the owner table; -1 for the spaces without an owner
    std::vector<int> spaceRows;
    PerMilleSums sums;
};

// What every owner holds, for the deed: each owner of the owner list in its order (also
// those without spaces), the spaces that name no owner of the list apart, and the sums
// over all. Total rows are no spaces; the future row is one, without an owner.
struct OwnerHoldings {
    std::vector<Holding> owners;
    Holding unowned;
    PerMilleSums total;
};

// How a space is named in a list of holdings: its floor's name, and its floor
// abbreviation, number and kind name as one text ("Α 2 Διαμέρισμα"), in UTF-8.
struct SpaceLabel {
    std::string floor;
    std::string space;
};
SpaceLabel spaceLabel(const Table& spaces, int row);

// A space belongs to the first owner in list order whose number it names, as its owner
// name shows.
OwnerHoldings collectOwnerHoldings(const TDravinDataT& data);

}  // namespace dravin
