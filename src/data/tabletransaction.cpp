/*
 * Brackets a scope with the table store's group calls: construction begins a group, commit() calls
 * commitGroup at most once, and the destructor calls endGroup only if commit() never ran.
 */
#include "tabletransaction.h"

#include "table.h"

namespace dravin {

TableTransaction::TableTransaction(Table& table) noexcept : mTable(table) {
    mTable.mStore.beginGroup();
}

TableTransaction::~TableTransaction() noexcept {
    if (!mEnded) {
        mTable.mStore.endGroup();
    }
}

void TableTransaction::commit() {
    // A second commit() returns here, so commitGroup is never called twice for the same group.
    if (mEnded) {
        return;
    }
    mEnded = true;
    mTable.mStore.commitGroup();
}

}  // namespace dravin
