/*
 * Groups the study's spaces by owner. collectOwnerHoldings first makes one Holding per owner-table
 * row and maps each owner number to a row. It then walks the space table once, skipping total
 * rows, and gives each space to its owner's holding or to the unowned one. The three per-mille
 * shares are added to that holding's accumulator and to the overall accumulator, and are rounded
 * to two decimals only at the end. spaceLabel builds a space's display texts from stored fields
 * and lookups.
 */
#include "compute/ownerholdings.h"

#include <unordered_map>

#include "compute/numeric.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/displayformat.h"

namespace dravin {
namespace {

struct Accumulator {
    long double coOwnership = 0;
    long double commonExpenses = 0;
    long double elevatorExpenses = 0;

    // Rounding once, after all rows are summed, keeps errors from piling up. Three shares of 0.333
    // give 0.999, which rounds to 1.00; rounding each first would give 0.99.
    PerMilleSums rounded() const {
        return {R2(coOwnership), R2(commonExpenses), R2(elevatorExpenses)};
    }
};

// Gives -1 when the table has no such field.
int indexOf(const Table& table, const char* field) {
    return table.def().fieldIndex(field).value_or(-1);
}

}  // namespace

SpaceLabel spaceLabel(const Table& spaces, int row) {
    const TableDef& def = spaces.def();
    const auto lookupText = [&](const char* name) {
        const LookupDef* lookup = def.lookup(name);
        // A missing lookup definition gives empty text.
        return lookup ? formatValue(spaces.lookupValue(*lookup, row), {}) : std::string();
    };
    std::string space;
    for (const std::string& part :
         {formatValue(spaces.rowValue(row, indexOf(spaces, "Name2Floor")), {}),
          formatValue(spaces.rowValue(row, indexOf(spaces, "NumberXoros")), {}),
          lookupText("NameXoros")}) {
        // Empty parts add neither text nor separator. For example, abbreviation and kind name with
        // no number give two words joined by one space.
        if (!part.empty()) {
            space += (space.empty() ? "" : " ") + part;
        }
    }
    return {lookupText("Name1Floor"), space};
}

OwnerHoldings collectOwnerHoldings(const TDravinDataT& data) {
    const Table& owners = data.OwnersT;
    const Table& spaces = data.DravinT;
    OwnerHoldings result;

    std::unordered_map<int, size_t> byNumber;
    const int idIndex = indexOf(owners, "ID");
    // A closed owner table gives no owners. Every open owner row gets a Holding, including owners
    // with no spaces.
    for (int row = 0; owners.isOpen() && row < owners.recordCount(); ++row) {
        result.owners.push_back(Holding{row, {}, {}});
        const Value id = owners.rowValue(row, idIndex);
        if (!id.isBlank()) {
            // try_emplace keeps the first row for a number, so a repeated owner number maps to the
            // earlier owner.
            byNumber.try_emplace(id.toInteger(), result.owners.size() - 1);
        }
    }

    if (spaces.isOpen()) {
        const int kind = indexOf(spaces, "IDXoros");
        const int owner = indexOf(spaces, "IDowner");
        const int shares[3] = {indexOf(spaces, "DravinOikopedo"),
                               indexOf(spaces, "PosostoDapanes1"),
                               indexOf(spaces, "PosostoDapanes2")};
        std::vector<Accumulator> sums(result.owners.size());
        Accumulator unowned;
        Accumulator total;
        for (int row = 0; row < spaces.recordCount(); ++row) {
            // Rows of the floor-total kind or above are totals, not spaces.
            if (spaces.rowValue(row, kind).toInteger() >= kFloorTotalXoros) {
                continue;
            }
            const Value id = spaces.rowValue(row, owner);
            // A blank owner, or a number that is not in the owner list, puts the space in unowned.
            const auto found = id.isBlank() ? byNumber.end() : byNumber.find(id.toInteger());
            Holding& holding =
                found == byNumber.end() ? result.unowned : result.owners[found->second];
            Accumulator& acc = found == byNumber.end() ? unowned : sums[found->second];
            holding.spaceRows.push_back(row);
            // Each row is added twice: once to its own holding's accumulator and once to the grand
            // total.
            for (Accumulator* a : {&acc, &total}) {
                a->coOwnership += spaces.rowValue(row, shares[0]).toReal();
                a->commonExpenses += spaces.rowValue(row, shares[1]).toReal();
                a->elevatorExpenses += spaces.rowValue(row, shares[2]).toReal();
            }
        }
        for (size_t i = 0; i < sums.size(); ++i) {
            result.owners[i].sums = sums[i].rounded();
        }
        result.unowned.sums = unowned.rounded();
        result.total = total.rounded();
    }
    return result;
}

}  // namespace dravin
