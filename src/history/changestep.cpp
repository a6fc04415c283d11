/*
 * Stores one history step as packed before and after images per table and replays it either way.
 * apply first works out every table's resulting rows with appliedRows, which requires the expected
 * records to be unchanged and the restored keys to be free. It then replaces each table's contents
 * in turn, putting earlier tables back if a later one fails. Read-only tables are made writable
 * for the replacement and locked again after.
 */
#include "history/changestep.h"

#include <map>

#include "base/log.h"
#include "engine/table.h"
#include "history/recordkey.h"

namespace dravin {
namespace {

std::vector<std::vector<Value>> rowsOf(const Table& table) {
    // Sized from recordCount so that row indexes match the table's record positions.
    std::vector<std::vector<Value>> rows(static_cast<std::size_t>(table.recordCount()));
    const int fields = static_cast<int>(table.def().fields.size());
    for (int r = 0; r < table.recordCount(); ++r) {
        rows[r].reserve(static_cast<std::size_t>(fields));
        for (int f = 0; f < fields; ++f) {
            rows[r].push_back(table.rowValue(r, f));
        }
    }
    return rows;
}

// A table left read-only by its dialog takes the step all the same, and is read-only again
// after.
void replaceRows(Table& table, std::vector<std::vector<Value>> rows) {
    // A read-only table is closed before its flag is cleared and is reopened writable below.
    const bool readOnly = table.readOnly();
    if (readOnly) {
        table.close();
        table.setReadOnly(false);
    }
    // The guard runs on return and on exception alike, so a failing replaceAllRecords still leaves
    // the table read-only again.
    struct Relock {
        Table& t;
        bool readOnly;
        ~Relock() {
            if (!readOnly) {
                return;
            }
            try {
                t.close();
                t.setReadOnly(true);
                t.open();
            } catch (...) {
                // The records are stored; the table stays closed until the next open.
                log::dropped("changestep", __func__);
            }
        }
    } relock{table, readOnly};
    table.open();
    table.replaceAllRecords(std::move(rows));
}

std::string refusal(const char* name, ChangeStep::Direction direction) {
    return std::string("Η αλλαγή «") + name + "» δεν μπορεί να " +
           (direction == ChangeStep::Direction::Undo ? "αναιρεθεί" : "επαναληφθεί") +
           ", γιατί τα στοιχεία της άλλαξαν από τότε, οπότε η μελέτη έμεινε όπως ήταν.";
}

}  // namespace

ChangeStep::ChangeStep(StepKind kind, const std::vector<TableChanges>& changes) : mKind(kind) {
    // mBytes counts the object, every packed image and each table step with its record vector's
    // capacity.
    mBytes = sizeof *this;
    for (const TableChanges& c : changes) {
        TableStep t{c.table, {}};
        t.records.reserve(c.records.size());
        for (const RecordChange& r : c.records) {
            t.records.push_back({r.before ? PackedRecord(*r.before) : PackedRecord(),
                                 r.after ? PackedRecord(*r.after) : PackedRecord()});
            mBytes += t.records.back().before.bytes() + t.records.back().after.bytes();
        }
        mBytes += sizeof t + t.records.capacity() * sizeof(Record);
        mTables.push_back(std::move(t));
    }
}

std::vector<std::vector<Value>> ChangeStep::appliedRows(const TableStep& t,
                                                        Direction direction) const {
    const Table& table = *t.table;
    // A closed table's records cannot be compared, so the step is refused.
    if (!table.isOpen()) {
        throw RefusedStepError(refusal(name(), direction));
    }
    const bool undo = direction == Direction::Undo;
    std::vector<std::vector<Value>> rows = rowsOf(table);
    const bool keyed = !table.def().primaryKey.empty();
    std::map<std::vector<Value>, std::size_t, KeyLess> byKey;
    // Each current row is indexed by its key; an unkeyed table is matched by comparing whole
    // records instead.
    for (std::size_t i = 0; keyed && i < rows.size(); ++i) {
        byKey.emplace(keyOf(table, rows[i]), i);
    }
    std::vector<bool> removed(rows.size(), false);
    // Every record the step leaves (undo) or finds (redo) must stand as it was.
    for (const Record& r : t.records) {
        const PackedRecord& from = undo ? r.after : r.before;
        if (from.empty()) {
            continue;
        }
        const std::vector<Value> values = from.values();
        std::size_t row = rows.size();
        if (keyed) {
            if (const auto it = byKey.find(keyOf(table, values)); it != byKey.end()) {
                row = it->second;
            }
        } else {
            // Without a key, the first unclaimed row equal to the image is taken, so two identical
            // images need two identical rows.
            for (std::size_t i = 0; i < rows.size() && row == rows.size(); ++i) {
                if (!removed[i] && rows[i] == values) {
                    row = i;
                }
            }
        }
        // E.g. an undo whose after image has key 5, while the row under key 5 now differs in a
        // field, throws; no table has changed yet.
        if (row == rows.size() || removed[row] || rows[row] != values) {
            throw RefusedStepError(refusal(name(), direction));
        }
        removed[row] = true;
    }
    std::vector<std::vector<Value>> result;
    result.reserve(rows.size() + t.records.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!removed[i]) {
            result.push_back(std::move(rows[i]));
        }
    }
    for (const Record& r : t.records) {
        const PackedRecord& to = undo ? r.before : r.after;
        if (to.empty()) {
            continue;
        }
        std::vector<Value> values = to.values();
        // A key the step gives back must be free: a record that took it since is not ours.
        if (keyed) {
            // byKey holds the rows from before the step, so a key whose record this step removes
            // counts as free.
            if (const auto it = byKey.find(keyOf(table, values));
                it != byKey.end() && !removed[it->second]) {
                throw RefusedStepError(refusal(name(), direction));
            }
        }
        // Restored images are appended after the rows that stay.
        result.push_back(std::move(values));
    }
    return result;
}

void ChangeStep::apply(Direction direction) const {
    // Everything is worked out and checked before the first table changes.
    std::vector<std::vector<std::vector<Value>>> target, previous;
    for (const TableStep& t : mTables) {
        // previous keeps each table's current rows for the rollback below.
        target.push_back(t.table->checkedRows(appliedRows(t, direction)));
        previous.push_back(rowsOf(*t.table));
    }
    std::size_t done = 0;
    try {
        // done counts the tables already replaced, so only those are put back.
        for (; done < mTables.size(); ++done) {
            replaceRows(*mTables[done].table, std::move(target[done]));
        }
    } catch (...) {
        // Each table is one transaction: a later one failing takes the earlier ones back.
        for (std::size_t i = 0; i < done; ++i) {
            try {
                replaceRows(*mTables[i].table, std::move(previous[i]));
            } catch (...) {
                // The first failure is the one to report.
                log::dropped("changestep", __func__);
            }
        }
        // The first exception is rethrown after the rollback, whatever the rollback did.
        throw;
    }
    // The cursor stands on the first record the step gave back.
    for (const TableStep& t : mTables) {
        Table& table = *t.table;
        for (const Record& r : t.records) {
            const PackedRecord& to = direction == Direction::Undo ? r.before : r.after;
            // Only keyed tables are positioned, on the first record in the step that has an image
            // to put back.
            if (!to.empty() && !table.def().primaryKey.empty()) {
                table.findKey(keyOf(table, to.values()));
                break;
            }
        }
    }
}

}  // namespace dravin
