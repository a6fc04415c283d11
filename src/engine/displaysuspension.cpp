/*
 * Disables the table's controls for the object's lifetime and re-enables them in the destructor,
 * also when the scope throws.
 */
#include "engine/displaysuspension.h"

#include "engine/table.h"

namespace dravin {

DisplaySuspension::DisplaySuspension(Table& table) : mTable(table) {
    mTable.disableControls();
}

DisplaySuspension::~DisplaySuspension() noexcept {
    mTable.enableControls();
}

}  // namespace dravin
