#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/errors.h"
#include "history/changecapture.h"
#include "history/packedrecord.h"
#include "history/stepkind.h"

namespace dravin {

// One step of the history: the records one user action changed, table by table, with
// their images before and after it, kept packed.
class ChangeStep {
public:
    ChangeStep(StepKind kind, const std::vector<TableChanges>& changes);

    StepKind kind() const noexcept { return mKind; }
    const char* name() const noexcept { return stepName(mKind); }
    // The memory the step holds.
    std::size_t bytes() const noexcept { return mBytes; }

    enum class Direction { Undo, Redo };
    // Puts the images before (undo) or after (redo) the step back through the table
    // engine, each table in one transaction, all tables or none. First checks that every
    // record stands as the step left it (as it stood before it, for a redo); otherwise
    // refuses with a RefusedStepError and changes nothing.
    void apply(Direction direction) const;

private:
    struct Record {
        PackedRecord before;
        PackedRecord after;
    };
    struct TableStep {
        Table* table;
        std::vector<Record> records;
    };
    // The records the table holds once the step is applied; refuses when they disagree.
    std::vector<std::vector<Value>> appliedRows(const TableStep& t, Direction direction) const;

    StepKind mKind;
    std::vector<TableStep> mTables;
    std::size_t mBytes = 0;
};

// A step the tables no longer agree with; the study was left as it was.
class RefusedStepError : public EngineError {
public:
    using EngineError::EngineError;
};

}  // namespace dravin
