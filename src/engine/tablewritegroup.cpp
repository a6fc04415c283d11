/*
 * Two scope guards over the table's store. TableWriteGroup opens a write group when built, and
 * either commits it (which may throw) or ends it quietly when destroyed. TableSavepoint holds such
 * a group, checks the table is open, and marks the store.
 */
#include "engine/tablewritegroup.h"

#include "base/log.h"
#include "engine/table.h"

namespace dravin {

TableWriteGroup::TableWriteGroup(Table& table) noexcept : mTable(table) {
    mTable.mStore.beginGroup();
}

TableWriteGroup::~TableWriteGroup() noexcept {
    if (!mEnded) {
        mTable.mStore.endGroup();
    }
}

void TableWriteGroup::commit() {
    if (mEnded) {
        return;
    }
    mEnded = true;
    mTable.mStore.commitGroup();
}

TableSavepoint::TableSavepoint(Table& table) : mTable(table), mGroup(table) {
    mTable.requireOpen("αλλαγή του");
    mTable.mStore.markSavepoint();
}

TableSavepoint::~TableSavepoint() noexcept {
    if (mEnded) {
        return;
    }
    try {
        // Runs before the member group's destructor, so the return to the mark happens while the
        // write group is still open.
        mTable.returnToSavepoint();
    } catch (...) {
        // The error on its way is the one to report; the memory follows the file.
        log::dropped("tablewritegroup", __func__);
    }
}

void TableSavepoint::commit() {
    if (mEnded) {
        return;
    }
    mEnded = true;
    // The mark is released before the group commits, so the outermost commit writes the kept
    // posts.
    mTable.mStore.releaseSavepoint();
    mGroup.commit();
}

}  // namespace dravin
