/*
 * Repeats the spaces of one floor on another. It first checks that the two floors differ and that
 * the space and floor tables are open. It then gathers kind, number, rooms, clear area and height
 * of every space on the source floor. Finally it appends one record per gathered space on the
 * target floor, with the target's abbreviation. All of this runs under a busy indicator and inside
 * a StudyChange that is committed when done.
 */
#include "compute/floorrepetition.h"

#include <vector>

#include "base/errors.h"
#include "compute/coefficients.h"
#include "compute/spacefields.h"
#include "study/studychange.h"
#include "study/tdravindatat.h"

namespace dravin {

void RepeatFloor(TDravinDataT& data, int source, int target) {
    if (source == target) {
        throw RangeError("Ο αρχικός όροφος και ο όροφος προορισμού είναι ο ίδιος.");
    }
    Table& spaces = data.DravinT;
    if (!spaces.isOpen()) {
        throw EngineError(kNoStudyOpenMessage);
    }
    if (!data.FloorTo.isOpen()) {
        throw EngineError("Ο πίνακας παραμέτρων των ορόφων δεν είναι ανοιχτός.");
    }
    BusyScope busy(data.progress());
    StudyChange change(data);

    // If the target floor is not in the floor table, the change is committed with nothing copied.
    const int masterRow = rowWithKey(data.FloorTo, "IDFloor", Value::integer(target));
    if (masterRow < 0) {
        change.commit();
        return;
    }
    const Value name2 = data.FloorTo.rowValue(masterRow, *data.FloorTo.def().fieldIndex("Name2"));

    struct Copy {
        std::int32_t kind, number, rooms;
        double area, height;
    };
    // Everything is gathered before appending starts, so no record is added while first()/next()
    // walk the table.
    std::vector<Copy> copies;
    SpaceFields f(spaces);
    Field rooms = spaces.field("NumberofRooms");
    for (spaces.first(); !spaces.eof(); spaces.next()) {
        // Total rows (kinds above 900) are the computation's, not spaces to repeat.
        if (f.IDfloor.asInteger() != source || f.IDfloor.isNull() || f.IDXoros.asInteger() > 900) {
            continue;
        }
        // The limit is checked while gathering, so a floor with too many spaces throws before any
        // record is appended.
        if (copies.size() == kMaxRepeatedSpaces) {
            throw RangeError("Ο όροφος " + std::to_string(source) + " έχει περισσότερους από " +
                             std::to_string(kMaxRepeatedSpaces) + " χώρους για επανάληψη.");
        }
        copies.push_back({f.IDXoros.asInteger(), f.NumberXoros.asInteger(), rooms.asInteger(),
                          f.AreaClear.asFloat(), f.Height.asFloat()});
    }
    for (const Copy& c : copies) {
        spaces.append();
        try {
            f.IDfloor.setInteger(target);
            f.IDXoros.setInteger(c.kind);
            f.NumberXoros.setInteger(c.number);
            f.Name2Floor.setValue(name2);
            rooms.setInteger(c.rooms);
            f.AreaClear.setFloat(c.area);
            f.Height.setFloat(c.height);
            // A copy whose key already exists on the target floor fails here with a key violation.
            spaces.post();
        } catch (...) {
            // A refused copy must not stay pending: the next move would post it again.
            spaces.cancel();
            throw;
        }
    }
    change.commit();
}

}  // namespace dravin
