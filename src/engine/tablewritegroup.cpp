#include "engine/tablewritegroup.h"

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

}  // namespace dravin
