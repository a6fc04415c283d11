#pragma once

namespace dravin {

class Table;

// Silences the views of a table for a scope; they reset once at the outermost resume.
// Grouping the writes is a TableWriteGroup's work.
class DisplaySuspension {
public:
    explicit DisplaySuspension(Table& table);
    ~DisplaySuspension() noexcept;
    DisplaySuspension(const DisplaySuspension&) = delete;
    DisplaySuspension& operator=(const DisplaySuspension&) = delete;

private:
    Table& mTable;
};

}  // namespace dravin
