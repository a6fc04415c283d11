/*
 * Keeps a space record consistent while it is typed or set by code. install attaches field-change
 * handlers for clear volume, floor and kind to one space table, plus a post-error hook and a
 * delete hook. installEntryRules runs install for both table sets. insertSpaceOnCurrentFloor picks
 * the floor for a new record by looking back from the cursor.
 */
#include "compute/entryrules.h"

#include "base/errors.h"
#include "base/feedback.h"
#include "compute/coefficients.h"
#include "compute/numeric.h"
#include "compute/spacefields.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"

#include <memory>

namespace dravin {
namespace {

// Clearing first means a product of 0.0001 or less leaves the volume blank rather than 0. For
// example, area 12.5 and height 2.8 give 35, which is stored as R2(35) = 35.00.
void volumeRule(SpaceFields& f) {
    f.VolumeClear.clear();
    const double v = held(static_cast<long double>(f.AreaClear.asFloat()) * f.Height.asFloat());
    if (IsSignificant(v)) {
        f.VolumeClear.setFloat(R2(v));
    }
}

// The floor and kind are looked up by the number assigned, so that code and user get
// the same result; a floor or kind the study lacks leaves the copied fields blank.
void floorRule(TDravinDataT& data, Table& spaces, SpaceFields& f, const Table& floors) {
    // While importing, the copied fields keep the values they arrive with.
    if (data.Importing) {
        return;
    }
    // edit() returns at once when the record is already being edited or inserted.
    spaces.edit();
    const Value floorId = f.IDfloor.value();
    const int row = rowWithKey(floors, "IDFloor", floorId);
    const auto value = [&](const char* name) {
        return row < 0 ? Value() : floors.rowValue(row, *floors.def().fieldIndex(name));
    };
    f.Height.setValue(value("Height"));
    f.Name2Floor.setValue(value("Name2"));
    // Only an unset kind is defaulted, from the sign of the floor number: floor -1 gets 20, and
    // floors 0 or 2 get 10.
    if (f.IDXoros.asInteger() == 0) {
        f.IDXoros.setInteger(floorId.toInteger() < 0 ? 20 : 10);
    }
    // Both start at 1 before the floor coefficients apply. row is -1 when the floor is missing
    // from the floor table.
    f.XCoef7.setFloat(1.0);
    f.XCoef8.setFloat(1.0);
    ApplyFloorCoefficients(spaces, floors, row);
}

void kindRule(TDravinDataT& data, Table& spaces, SpaceFields& f, const Table& kinds) {
    if (data.Importing) {
        return;
    }
    spaces.edit();
    f.XCoef7.setFloat(1.0);
    f.XCoef8.setFloat(1.0);
    ApplyXorosCoefficients(spaces, kinds, rowWithKey(kinds, "IDXoros", f.IDXoros.value()));
}

// The references to data, prompter and the tables are held by the handlers, so those objects must
// outlive the space table's use of them.
void install(TDravinDataT& data, Prompter& prompter, Table& spaces, const Table& floors,
             const Table& kinds) {
    // Resolved once: the rules fire for every assignment of the computation too.
    auto f = std::make_shared<SpaceFields>(spaces);
    spaces.setFieldChangeHandler("AreaClear", [f](Field) { volumeRule(*f); });
    spaces.setFieldChangeHandler("Height", [f](Field) { volumeRule(*f); });
    spaces.setFieldChangeHandler(
        "IDfloor", [&data, &spaces, &floors, f](Field) { floorRule(data, spaces, *f, floors); });
    spaces.setFieldChangeHandler(
        "IDXoros", [&data, &spaces, &kinds, f](Field) { kindRule(data, spaces, *f, kinds); });
    // A key clash is the user's to correct; any other failure is reported as it is.
    spaces.onPostError = [&prompter](Table&, const std::exception& e) {
        // For a key clash, post has not yet taken the buffer, so after Abort the record stays open
        // with the values the user typed.
        if (dynamic_cast<const KeyViolationError*>(&e) == nullptr) {
            return PostErrorAction::Fail;
        }
        prompter.inform(kDuplicateSpaceMessage);
        return PostErrorAction::Abort;
    };
    spaces.beforeDelete = [&prompter](Table&) {
        // The default answer is No. Anything but Yes makes remove throw AbortError, and nothing is
        // deleted.
        return prompter.confirm(kConfirmDeleteMessage, false) == Prompter::Answer::Yes;
    };
}

}  // namespace

namespace {

// A space has a floor, is not on the future floor, and has a kind below the floor-total kind.
bool isSpace(const Value& floor, const Value& kind) {
    return !floor.isBlank() && floor.toInteger() != kFutureFloor &&
           kind.toInteger() < kFloorTotalXoros;
}

}  // namespace

void insertSpaceOnCurrentFloor(Table& spaces) {
    Value floor;
    // The record being edited wins if it is a space. Otherwise the loop walks back from the cursor
    // and stops at the first space. For example, with the cursor on a total row 7 and the last
    // space at row 5, row 5's floor is taken.
    if (spaces.isEditing() && isSpace(spaces.fieldValue("IDfloor"), spaces.fieldValue("IDXoros"))) {
        floor = spaces.fieldValue("IDfloor");
    }
    const auto floorIdx = *spaces.def().fieldIndex("IDfloor");
    const auto kindIdx = *spaces.def().fieldIndex("IDXoros");
    for (int row = spaces.currentRow(); floor.isBlank() && row >= 0; --row) {
        if (isSpace(spaces.rowValue(row, floorIdx), spaces.rowValue(row, kindIdx))) {
            floor = spaces.rowValue(row, floorIdx);
        }
    }
    // When no space stands at or before the cursor, the new record gets no floor.
    spaces.insertWithDefaults([&floor](Table& t) {
        if (!floor.isBlank()) {
            t.field("IDfloor").setValue(floor);
        }
    });
}

// Each table set gets its own handlers and its own resolved fields.
void installEntryRules(TDravinDataT& data, Prompter& prompter) {
    install(data, prompter, data.DravinT, data.FloorT, data.XorosT);
    install(data, prompter, data.DravinT1, data.FloorT1, data.XorosT1);
}

}  // namespace dravin
