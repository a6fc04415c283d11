#pragma once

#include <cstdint>
#include <vector>

#include "text/value.h"

namespace dravin {

class Table;

// Hears every record a table writes, once the write stands in the table's memory: a post,
// a deletion, and each record a batch move or a replacement added, changed or removed.
// Records are named by their row id, which lasts as long as the record (also across a
// close and reopen). Images are in stored field order.
class TableWriteListener {
public:
    virtual ~TableWriteListener() = default;
    // before is null for a new record, after for a removed one.
    virtual void recordWritten(const Table& table, std::int64_t rowId,
                               const std::vector<Value>* before,
                               const std::vector<Value>* after) = 0;
    // A failed commit gave the table its file's last committed records back: writes told
    // since then may be gone.
    virtual void writesLost(const Table& table) = 0;
};

}  // namespace dravin
