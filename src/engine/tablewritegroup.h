#pragma once

namespace dravin {

class Table;

// Groups the posts of a table into one SQLite transaction for a scope (nested groups
// join the outermost). Not a transaction guard: nothing is rolled back. commit() writes
// the group and reports a refusal; the memory then shows what the file holds. Left
// without commit() (an error on its way), the destructor still writes what was posted,
// so that a failure part-way keeps every posted record, and never throws. An
// all-or-nothing change is the undo history's work (a step put back whole).
class TableWriteGroup {
public:
    explicit TableWriteGroup(Table& table) noexcept;
    ~TableWriteGroup() noexcept;
    TableWriteGroup(const TableWriteGroup&) = delete;
    TableWriteGroup& operator=(const TableWriteGroup&) = delete;

    void commit();

private:
    Table& mTable;
    bool mEnded = false;
};

}  // namespace dravin
