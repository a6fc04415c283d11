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

// Makes a table's writes over a scope all or nothing. It joins (or opens) a write group and
// marks the file and the records as they stand, posts grouped before it written first.
// commit() keeps what was written since, grouped as before. Left without commit() (an error
// on its way), an edit under way is dropped and the file and the records go back to the
// mark; the write listener hears the records put back, so what was told nets out. Posts
// made before the mark are kept. Not nested.
class TableSavepoint {
public:
    // Refuses as a write would (read-only, held by another program).
    explicit TableSavepoint(Table& table);
    ~TableSavepoint() noexcept;
    TableSavepoint(const TableSavepoint&) = delete;
    TableSavepoint& operator=(const TableSavepoint&) = delete;

    void commit();

private:
    Table& mTable;
    TableWriteGroup mGroup;
    bool mEnded = false;
};

}  // namespace dravin
