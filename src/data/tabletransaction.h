#pragma once

namespace dravin {

class Table;

// Groups the posts of a table into one SQLite transaction for a scope (nested groups
// join the outermost). commit() writes them and reports a refusal; the memory then
// shows what the file holds. Left without commit() (an error on its way), the
// destructor still writes what was posted, so that a failure part-way keeps every
// posted record, and never throws.
class TableTransaction {
public:
    explicit TableTransaction(Table& table) noexcept;
    ~TableTransaction() noexcept;
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    void commit();

private:
    Table& mTable;
    bool mEnded = false;
};

}  // namespace dravin
