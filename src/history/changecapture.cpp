/*
 * Gathers what the table engine reports writing to the given tables, folding all writes to one row
 * into a first before image and a last after image. The constructor registers as each table's
 * write listener and the destructor unregisters. take hands the gathered changes over, pairing
 * removed and re-added records by primary key. take and discard both empty everything and clear
 * the lost flag.
 */
#include "history/changecapture.h"

#include <map>

#include "engine/table.h"
#include "history/recordkey.h"

namespace dravin {
namespace {

// A replacement removes every record and adds new ones: a record that came back under
// its key is one change, and none when it came back as it was.
std::vector<RecordChange> joinedByKey(const Table& table, std::vector<RecordChange> records) {
    // Without a primary key nothing is paired and nothing is filtered, not even records that came
    // back unchanged.
    if (table.def().primaryKey.empty()) {
        return records;
    }
    // Only records that ended removed can be paired; of two removed under one key, emplace keeps
    // the first.
    std::map<std::vector<Value>, std::size_t, KeyLess> removed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].before && !records[i].after) {
            removed.emplace(keyOf(table, *records[i].before), i);
        }
    }
    std::vector<bool> joined(records.size(), false);
    for (std::size_t i = 0; i < records.size() && !removed.empty(); ++i) {
        if (records[i].before || !records[i].after) {
            continue;
        }
        const auto it = removed.find(keyOf(table, *records[i].after));
        if (it != removed.end()) {
            // E.g. row 3 removed with key 7 and row 9 added with key 7: row 9 takes row 3's before
            // image and row 3 is dropped.
            records[i].before = std::move(records[it->second].before);
            joined[it->second] = true;
            removed.erase(it);
        }
    }
    std::vector<RecordChange> result;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A joined pair whose after image equals its inherited before image vanishes, as does a
        // row added and then removed again.
        if (!joined[i] && records[i].before != records[i].after) {
            result.push_back(std::move(records[i]));
        }
    }
    return result;
}

}  // namespace

ChangeCapture::ChangeCapture(std::vector<Table*> tables) {
    for (Table* t : tables) {
        mTables.push_back({t, {}, {}});
        t->setWriteListener(this);
    }
}

ChangeCapture::~ChangeCapture() {
    for (Gathered& g : mTables) {
        g.table->setWriteListener(nullptr);
    }
}

ChangeCapture::Gathered* ChangeCapture::gatheredFor(const Table& table) {
    for (Gathered& g : mTables) {
        if (g.table == &table) {
            return &g;
        }
    }
    return nullptr;
}

void ChangeCapture::recordWritten(const Table& table, std::int64_t rowId,
                                  const std::vector<Value>* before,
                                  const std::vector<Value>* after) {
    Gathered* g = mPaused ? nullptr : gatheredFor(table);
    if (!g) {
        return;
    }
    // Only a row's first write stores a before image; later writes replace only the after image.
    const auto [it, added] = g->byRow.emplace(rowId, g->records.size());
    if (added) {
        RecordChange change;
        if (before) {
            change.before = *before;
        }
        g->records.push_back(std::move(change));
    }
    RecordChange& change = g->records[it->second];
    if (after) {
        change.after = *after;
    } else {
        change.after.reset();
    }
}

void ChangeCapture::writesLost(const Table& table) {
    if (!mPaused && gatheredFor(table)) {
        mLost = true;
    }
}

std::vector<TableChanges> ChangeCapture::take() {
    std::vector<TableChanges> changes;
    for (Gathered& g : mTables) {
        if (g.records.empty()) {
            continue;
        }
        auto records = joinedByKey(*g.table, std::move(g.records));
        g.records.clear();
        g.byRow.clear();
        if (!records.empty()) {
            changes.push_back({g.table, std::move(records)});
        }
    }
    mLost = false;
    return changes;
}

void ChangeCapture::discard() {
    for (Gathered& g : mTables) {
        g.records.clear();
        g.byRow.clear();
    }
    mLost = false;
}

}  // namespace dravin
