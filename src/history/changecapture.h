#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/tablewritelistener.h"

namespace dravin {

// One record as a change left it: the image before (none for a new record) and after
// (none for a removed one), in stored field order.
struct RecordChange {
    std::optional<std::vector<Value>> before;
    std::optional<std::vector<Value>> after;
};

// What one table's records went through.
struct TableChanges {
    Table* table = nullptr;
    std::vector<RecordChange> records;
};

// Listens to the tables it is given and gathers what they write until taken: per record
// the first image before and the last after, so a record posted many times is one change.
class ChangeCapture final : public TableWriteListener {
public:
    explicit ChangeCapture(std::vector<Table*> tables);
    ~ChangeCapture() override;
    ChangeCapture(const ChangeCapture&) = delete;
    ChangeCapture& operator=(const ChangeCapture&) = delete;

    void recordWritten(const Table& table, std::int64_t rowId, const std::vector<Value>* before,
                       const std::vector<Value>* after) override;
    void writesLost(const Table& table) override;

    // The records that differ from before, table by table in the order given, and a
    // record removed and one added under the same key as one change. Starts afresh.
    std::vector<TableChanges> take();
    // True when a table lost writes since the last take: what was gathered may not be so.
    bool lostWrites() const noexcept { return mLost; }
    void discard();

    // Writes made while paused are not gathered (the history's own).
    class Pause {
    public:
        explicit Pause(ChangeCapture& capture) noexcept : mCapture(capture) { ++mCapture.mPaused; }
        ~Pause() { --mCapture.mPaused; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        ChangeCapture& mCapture;
    };

private:
    struct Gathered {
        Table* table;
        std::unordered_map<std::int64_t, std::size_t> byRow;
        std::vector<RecordChange> records;  // in the order first written
    };
    Gathered* gatheredFor(const Table& table);

    std::vector<Gathered> mTables;
    int mPaused = 0;
    bool mLost = false;
};

}  // namespace dravin
