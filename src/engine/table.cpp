/*
 * Keeps a cursor, an edit buffer and an open/edit state over the records that its TableStore
 * holds, and turns edits, moves and bulk loads into notices for bound observers and a write
 * listener. Public operations hold an Operation guard, so changes noted through record() wait in
 * mChanges until the outermost operation ends and deliverChanges() tells them. Wholesale changes
 * such as open, close, reload and bulk stores sit between beginReset() and endReset(), which drop
 * the queued changes and tell observers once. disableControls() starts such a reset and silences
 * notify() until the outermost enableControls(). Posting writes through the store, and the write
 * listener hears each record's old and new values, matched by row id.
 */
#include "engine/table.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "base/errors.h"
#include "base/log.h"

namespace dravin {

// Observers hear of the changes of an operation when the outermost one ends.
class Table::Operation {
public:
    // Counting depth lets nested public calls share one delivery at the end of the outermost call,
    // for example next() calling checkBrowseMode(), which calls post().
    explicit Operation(Table& table) noexcept : mTable(table) { ++mTable.mOperationDepth; }
    ~Operation() {
        // Only the guard that brings the depth back to zero delivers, so every change of the
        // operation reaches observers in one round.
        if (--mTable.mOperationDepth == 0) {
            mTable.deliverChanges();
        }
    }
    // A copy would decrement the depth a second time and deliver in the middle of the operation.
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    Table& mTable;
};

// ---------------------------------------------------------------- Table: set-up

Table::Table(std::string componentName, TableDef def)
    : mComponentName(std::move(componentName)), mDef(std::move(def)), mStore(mComponentName, mDef) {
    // One slot per lookup definition, null until setLookupSource(); lookupResult() finds a slot by
    // the lookup's position in mDef.lookups.
    mLookupSources.resize(mDef.lookups.size(), nullptr);
    // One empty handler per stored field, indexed like the stored values and the edit buffer.
    mFieldHandlers.resize(mDef.fields.size());
    // These callbacks let a reload of the file by the store move the table's cursor and edit state
    // along with it.
    mStore.aboutToReload = [this] { aboutToReload(); };
    mStore.reloaded = [this] { reloaded(); };
}

Table::~Table() {
    try {
        // close() can throw from committing grouped writes or from closing the store.
        close();
    } catch (...) {
        // Nothing may escape a destructor; posts already reached the file.
        log::dropped("table", __func__);
    }
}

void Table::requireOpen(const char* what) const {
    if (!isOpen()) {
        throw std::logic_error("Ο πίνακας " + mComponentName + " είναι κλειστός· δεν γίνεται " +
                               what + ".");
    }
}

void Table::requireEditing() const {
    if (!isEditing()) {
        throw std::logic_error("Ο πίνακας " + mComponentName +
                               " δεν βρίσκεται σε διόρθωση ή προσθήκη εγγραφής.");
    }
}

// ---------------------------------------------------------------- Table: files

void Table::applyLanguageDriver(const std::string& driver) {
    // Only an open table can have an edit to post; a closed one goes straight to the store.
    if (isOpen()) {
        checkBrowseMode();
    }
    mStore.applyLanguageDriver(driver);
}

void Table::emptyTable() {
    mStore.requireWritable();
    // A closed table has no cursor or views to update, so the file is emptied directly.
    if (!isOpen()) {
        mStore.emptyFile();
        return;
    }
    // An unposted edit is dropped, because its record is about to vanish.
    cancel();
    beginReset();
    // The guard runs endReset() even when removeAll() throws, so the reset depth stays balanced.
    struct EndReset {
        Table& t;
        ~EndReset() { t.endReset(); }
    } endReset{*this};
    mStore.removeAll();
    mCursor = 0;
    // Both flags are true, as for any empty table.
    mEof = mBof = true;
}

void Table::batchMoveFrom(Table& source, BatchMode mode) {
    // Moving a table into itself does nothing.
    if (&source == this) {
        return;
    }
    mStore.requireWritable();
    // Map the source's fields onto ours by name; fields it lacks stay blank.
    std::vector<int> map(mDef.fields.size(), -1);
    // Names match case-insensitively; for example, our fields [Code, Name] against source fields
    // [name, code, extra] give the map [1, 0].
    for (size_t i = 0; i < mDef.fields.size(); ++i) {
        if (const auto idx = source.mDef.fieldIndex(mDef.fields[i].name)) {
            map[i] = *idx;
        }
    }
    // The source is left open or closed as it was found.
    const bool sourceWasOpen = source.isOpen();
    if (sourceWasOpen) {
        // Posting the source's pending edit first means the copied records include it.
        source.checkBrowseMode();
    } else {
        source.open();
    }
    // Every row is built in our field order while the source is open, with a blank Value where the
    // map holds -1.
    std::vector<std::vector<Value>> rows;
    rows.reserve(source.mStore.records().size());
    for (const auto& r : source.mStore.records()) {
        std::vector<Value> values(mDef.fields.size());
        for (size_t i = 0; i < values.size(); ++i) {
            if (map[i] >= 0) {
                values[i] = r.values[map[i]];
            }
        }
        rows.push_back(std::move(values));
    }
    if (!sourceWasOpen) {
        source.close();
    }
    // Only Copy creates a missing file; AppendUpdate hands the rows to the store as they are.
    if (mode == BatchMode::Copy && !exists()) {
        createTable();
    }
    // The replace flag is true only for Copy, which drops the records it does not supply.
    storeRows(std::move(rows), mode == BatchMode::Copy);
}

void Table::replaceAllRecords(std::vector<std::vector<Value>> rows) {
    mStore.requireWritable();
    // checkedRows() converts every row to its stored form and throws on the first fault, before
    // anything is written.
    storeRows(checkedRows(std::move(rows)), true);
}

void Table::storeRows(std::vector<std::vector<Value>> rows, bool replace) {
    const bool wasOpen = isOpen();
    // A closed table is opened only for the store and closed again afterwards.
    if (!wasOpen) {
        open();
    }
    checkBrowseMode();
    // The old records are copied only when a listener will be compared against them.
    const std::vector<StoredRecord> before =
        mWriteListener ? mStore.records() : std::vector<StoredRecord>();
    // Suspension begins a reset and keeps observers silent during the bulk store; enableControls()
    // ends the reset once.
    disableControls();
    try {
        mStore.storeRows(std::move(rows), replace);
        tellWrites(before);
    } catch (...) {
        // On failure the suspension and the temporary open are undone before rethrowing, so the
        // depths stay balanced.
        enableControls();
        if (!wasOpen) {
            close();
        }
        throw;
    }
    // The cursor goes to the first record, and eof is true only when the store left the table
    // empty.
    mCursor = 0;
    mBof = true;
    mEof = isEmpty();
    enableControls();
    if (!wasOpen) {
        close();
    }
}

// Compares the records by row id: with old ids {1,2,3} and new ids {2,3,4}, where 3 changed, 4 is
// told as new (no old values), 3 with old and new values, 2 not at all, and 1 as removed (no new
// values).
void Table::tellWrites(const std::vector<StoredRecord>& before) {
    if (!mWriteListener) {
        return;
    }
    // The map holds pointers into `before`, which outlives it.
    std::unordered_map<std::int64_t, const StoredRecord*> old;
    for (const StoredRecord& r : before) {
        old.emplace(r.rowId, &r);
    }
    for (const StoredRecord& r : mStore.records()) {
        const auto it = old.find(r.rowId);
        if (it == old.end()) {
            mWriteListener->recordWritten(*this, r.rowId, nullptr, &r.values);
            continue;
        }
        if (it->second->values != r.values) {
            mWriteListener->recordWritten(*this, r.rowId, &it->second->values, &r.values);
        }
        // Erasing every matched id leaves only the ids that no longer exist.
        old.erase(it);
    }
    // Walking `before` rather than the map tells the removals in their old record order.
    for (const StoredRecord& r : before) {
        if (old.count(r.rowId)) {
            mWriteListener->recordWritten(*this, r.rowId, &r.values, nullptr);
        }
    }
}

// ---------------------------------------------------------------- Table: open/close

void Table::open() {
    // Opening an open table does nothing.
    if (isOpen()) {
        return;
    }
    mStore.open();
    // Observers are reset around the state change so they rebuild from the freshly loaded records.
    beginReset();
    mState = TableState::Browse;
    mCursor = 0;
    mBof = true;
    mEof = isEmpty();
    endReset();
}

void Table::close() {
    if (!isOpen()) {
        return;
    }
    if (isEditing()) {
        cancel();  // leaving an unposted record behind, as closing a form does
    }
    // Grouped writes reach the file before it closes; a failure is reported after
    // the table is closed all the same.
    std::exception_ptr failure;
    try {
        mStore.commitPending();
    } catch (...) {
        failure = std::current_exception();
    }
    beginReset();
    try {
        mStore.close();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    // The table ends closed even when committing or closing failed.
    mState = TableState::Inactive;
    mCursor = 0;
    mEof = mBof = true;
    endReset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void Table::aboutToReload() {
    // The reset begins before the store replaces its records, so observers hear tableAboutToReset
    // while the old records still stand.
    beginReset();
}

void Table::reloaded() {
    if (mWriteListener) {
        // Writes the listener was told of may not be in the reloaded file.
        mWriteListener->writesLost(*this);
    }
    // The cursor is clamped into the new range: cursor 7 with 5 records becomes 4, and any empty
    // table gives 0.
    mCursor = std::min(mCursor, std::max(0, recordCount() - 1));
    if (isEmpty()) {
        mEof = mBof = true;
    }
    // The edited record is found again by row id, because its row may have shifted.
    mEditRow = mEditId != 0 ? mStore.rowOf(mEditId) : -1;
    const bool recordGone = mState == TableState::Edit && mEditRow < 0;
    // The state change comes after endReset(), which would otherwise discard it with the other
    // queued changes.
    endReset();
    if (recordGone) {
        mEditId = 0;
        setState(TableState::Insert);  // its record went too; posting adds it again
    }
}

void Table::returnToSavepoint() {
    // The guard holds delivery of cancel()'s state change until the end; beginReset() delivers it
    // before the reset starts.
    Operation operation(*this);
    cancel();
    beginReset();
    std::optional<std::vector<StoredRecord>> left;
    try {
        // When records are returned, they serve as the earlier side of the comparison with the
        // records now held; an empty optional means the listener is told nothing.
        left = mStore.rollbackToSavepoint();
    } catch (...) {
        // The reset is closed before rethrowing so its depth stays balanced.
        endReset();
        throw;
    }
    if (left) {
        tellWrites(*left);
    }
    mCursor = std::min(mCursor, std::max(0, recordCount() - 1));
    mEof = mBof = isEmpty();
    endReset();
}

// ---------------------------------------------------------------- Table: navigation

bool Table::findKey(const std::vector<Value>& leadingKey) {
    Operation operation(*this);
    requireOpen("αναζήτηση σε αυτόν");
    // A pending edit is posted first, because posting can change the order being searched.
    checkBrowseMode();
    const int row = mStore.findLeadingKey(leadingKey);
    // On a miss, neither the cursor nor the flags change.
    if (row < 0) {
        return false;
    }
    mCursor = row;
    mEof = mBof = false;
    return true;
}

void Table::first() {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    mCursor = 0;
    mBof = true;
    mEof = isEmpty();
}

void Table::last() {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    // last() always sets eof; bof is set only when the table is empty.
    mCursor = isEmpty() ? 0 : recordCount() - 1;
    mEof = true;
    mBof = isEmpty();
}

void Table::next() {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    // At the last record the cursor stays put and only eof is set: with 3 records and the cursor
    // at 2, eof becomes true and the cursor stays at 2.
    if (mCursor + 1 < recordCount()) {
        ++mCursor;
        mBof = false;
        mEof = false;
    } else {
        mEof = true;
    }
}

void Table::prior() {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    // At the first record the cursor stays put and only bof is set.
    if (mCursor > 0) {
        --mCursor;
        mEof = false;
        mBof = false;
    } else {
        mBof = true;
    }
}

void Table::moveTo(int row) {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    // Posting may move records about: the target is the record that stands there now.
    const Bookmark target = bookmarkAt(std::clamp(row, 0, std::max(0, recordCount() - 1)));
    checkBrowseMode();
    // Posting can leave the table empty, for instance when an untouched insert is dropped.
    if (isEmpty()) {
        return;
    }
    int to = std::clamp(row, 0, recordCount() - 1);
    // When another record now stands at the index, the cursor follows the target's row id. For
    // example, with rows A, B, C, moveTo(1) captures B; if posting A moves it after C, B is now at
    // row 0 and the cursor goes there. A target of 0 or a record no longer found keeps the index.
    if (target != 0 && bookmarkAt(to) != target) {
        if (const int found = mStore.rowOf(target); found >= 0) {
            to = found;
        }
    }
    mCursor = to;
    mBof = mEof = false;
}

Table::Bookmark Table::bookmark() const {
    requireOpen("σημείωση εγγραφής του");
    return bookmarkAt(mCursor);
}

Table::Bookmark Table::bookmarkAt(int row) const noexcept {
    // Row ids serve as bookmarks; a row outside the records gives 0.
    return row >= 0 && row < recordCount() ? mStore.records()[row].rowId : 0;
}

bool Table::bookmarkValid(Bookmark b) const {
    return mStore.rowOf(b) >= 0;
}

bool Table::gotoBookmark(Bookmark b) {
    requireOpen("μετακίνηση σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    const int row = mStore.rowOf(b);
    if (row < 0) {
        return false;
    }
    mCursor = row;
    mBof = mEof = false;
    return true;
}

// ---------------------------------------------------------------- Table: fields

std::optional<Field> Table::findField(std::string_view name) {
    if (const auto idx = mDef.fieldIndex(name)) {
        // A stored field gets its index; a lookup field gets index -1 with its definition. A
        // stored field wins over a lookup of the same name.
        return Field(*this, *idx, nullptr);
    }
    if (const LookupDef* l = mDef.lookup(name)) {
        return Field(*this, -1, l);
    }
    return std::nullopt;
}

Field Table::field(std::string_view name) {
    // Same search as findField(), but a missing name throws instead of returning nothing.
    if (auto f = findField(name)) {
        return *f;
    }
    throw std::logic_error("Ο πίνακας " + mComponentName + " δεν έχει πεδίο «" + std::string(name) +
                           "».");
}

Value Table::fieldValue(std::string_view name) const {
    // Stored fields are searched before lookups, as in findField().
    if (const auto idx = mDef.fieldIndex(name)) {
        return currentValue(*idx);
    }
    if (const LookupDef* l = mDef.lookup(name)) {
        return currentLookupValue(*l);
    }
    throw std::logic_error("Ο πίνακας " + mComponentName + " δεν έχει πεδίο «" + std::string(name) +
                           "».");
}

Value Table::currentValue(int storedIndex) const {
    requireOpen("ανάγνωση από αυτόν");
    if (isEditing()) {
        // While editing, the buffer is read, and an index beyond it gives a blank Value.
        return static_cast<size_t>(storedIndex) < mBuffer.size() ? mBuffer[storedIndex] : Value();
    }
    // In browse mode an empty table reads blank.
    return isEmpty() ? Value() : mStore.records()[mCursor].values[storedIndex];
}

Value Table::rowValue(int row, int storedIndex) const {
    // A row out of range gives a blank Value instead of throwing.
    if (row < 0 || row >= recordCount()) {
        return Value();
    }
    return mStore.records()[row].values[storedIndex];
}

void Table::setLookupSource(std::string_view lookupName, const Table* source) {
    for (size_t i = 0; i < mDef.lookups.size(); ++i) {
        // Names match case-insensitively and the first match wins; a null source makes the lookup
        // read blank.
        if (equalsIgnoreCase(mDef.lookups[i].name, lookupName)) {
            mLookupSources[i] = source;
            return;
        }
    }
    throw std::logic_error("Ο πίνακας " + mComponentName + " δεν έχει πεδίο αναφοράς «" +
                           std::string(lookupName) + "».");
}

Value Table::lookupValue(const LookupDef& lookup, int row) const {
    // The key field is resolved by name on each call; when it is missing, the result is blank.
    const auto keyIdx = mDef.fieldIndex(lookup.keyField);
    return keyIdx ? lookupResult(lookup, rowValue(row, *keyIdx)) : Value();
}

Value Table::currentLookupValue(const LookupDef& lookup) const {
    const auto keyIdx = mDef.fieldIndex(lookup.keyField);
    return keyIdx ? lookupResult(lookup, currentValue(*keyIdx)) : Value();
}

Value Table::lookupResult(const LookupDef& lookup, const Value& key) const {
    // The lookup's slot in mLookupSources is found from its position in mDef.lookups.
    const size_t i = static_cast<size_t>(&lookup - mDef.lookups.data());
    const Table* source = i < mLookupSources.size() ? mLookupSources[i] : nullptr;
    // A blank key, an unset source or a closed source gives blank.
    if (key.isBlank() || !source || !source->isOpen()) {
        return Value();
    }
    const auto srcKey = source->mDef.fieldIndex(lookup.lookupKeyField);
    const auto srcResult = source->mDef.fieldIndex(lookup.resultField);
    if (!srcKey || !srcResult) {
        return Value();
    }
    // The first source record with an equal key supplies the result: key 42 found at source row 3
    // gives the source's result field at row 3; no match gives blank.
    const int found = source->locate(*srcKey, key);
    return found < 0 ? Value() : source->rowValue(found, *srcResult);
}

void Table::setFieldValue(int storedIndex, const Value& v) {
    requireOpen("αλλαγή τιμής του");
    requireEditing();
    // checkedValue() converts the value to its stored form or throws, leaving the buffer and
    // mModified untouched.
    mBuffer[storedIndex] = mStore.schema().checkedValue(storedIndex, v);
    mModified = true;
    // The handler runs after the buffer holds the new value, so it can read it through the Field.
    if (mFieldHandlers[storedIndex]) {
        mFieldHandlers[storedIndex](Field(*this, storedIndex, nullptr));
    }
}

void Table::setFieldChangeHandler(std::string_view fieldName, FieldChangeHandler handler) {
    const auto idx = mDef.fieldIndex(fieldName);
    if (!idx) {
        throw std::logic_error("Ο πίνακας " + mComponentName + " δεν έχει πεδίο «" +
                               std::string(fieldName) + "».");
    }
    // A later call replaces the previous handler; an empty function removes it.
    mFieldHandlers[*idx] = std::move(handler);
}

// ---------------------------------------------------------------- Table: editing

void Table::setState(TableState s) {
    mState = s;
    // Every state change is queued for observers as a State change.
    record({Change::Kind::State});
}

void Table::edit() {
    requireOpen("διόρθωση εγγραφής του");
    Operation operation(*this);
    // A second edit() keeps the buffer as it stands.
    if (isEditing()) {
        return;
    }
    mStore.requireWritable();
    if (isEmpty()) {
        append();  // editing an empty table starts its first record
        return;
    }
    // The buffer copies the current record. Both its row and its row id are kept, so reloaded()
    // can find it again when rows shift.
    mBuffer = mStore.records()[mCursor].values;
    mModified = false;
    mEditRow = mCursor;
    mEditId = bookmarkAt(mCursor);
    setState(TableState::Edit);
}

void Table::insert() {
    requireOpen("προσθήκη εγγραφής σε αυτόν");
    Operation operation(*this);
    checkBrowseMode();
    mStore.requireWritable();
    // A blank Value for each stored field; mEditId 0 marks an insertion.
    mBuffer.assign(mDef.fields.size(), Value());
    mModified = false;
    mEditRow = -1;
    mEditId = 0;
    setState(TableState::Insert);
}

void Table::append() {
    insert();
}  // a keyed table places the record by its key anyway

void Table::insertWithDefaults(const std::function<void(Table&)>& fill) {
    insert();
    try {
        // When fill throws, the new record is dropped before the exception goes on.
        fill(*this);
    } catch (...) {
        cancel();
        throw;
    }
    // Clearing the flag makes the filled values count as untyped, so checkBrowseMode() drops the
    // record unless something else is assigned.
    mModified = false;
}

void Table::cancel() {
    Operation operation(*this);
    if (!isEditing()) {
        return;
    }
    // The buffer is discarded; the stored record was never touched.
    mBuffer.clear();
    mEditRow = -1;
    mEditId = 0;
    setState(TableState::Browse);
    // The current row is told as changed, so views redraw it from its stored values.
    if (!isEmpty()) {
        record({Change::Kind::Changed, mCursor});
    }
}

void Table::checkBrowseMode() {
    Operation operation(*this);
    // A new record nobody typed into is dropped, not stored blank.
    if (mState == TableState::Insert && !mModified) {
        // Inserting a record and then editing it counts as modified and is posted.
        cancel();
    } else if (isEditing()) {
        post();
    }
}

void Table::post() {
    requireOpen("αποθήκευση εγγραφής σε αυτόν");
    Operation operation(*this);
    if (!isEditing()) {
        return;
    }
    std::vector<Value> before;
    // The old values are copied only for an edit with a listener; mEditRow is the row the edit
    // began on.
    if (mWriteListener && mState == TableState::Edit) {
        before = mStore.records()[mEditRow].values;
    }
    try {
        // The store keeps the buffer as it was when it refuses the record, for correction.
        if (mState == TableState::Insert) {
            // The store places the record in key order and returns its row, and the cursor follows
            // it.
            mCursor = mStore.insertRecord(std::move(mBuffer));
            record({Change::Kind::Inserted, mCursor});
        } else {
            const int from = mEditRow;
            // An update that changes the key can move the record; observers then hear Moved from
            // the old row to the new one, otherwise Changed.
            const TableStore::Placed placed = mStore.updateRecord(from, std::move(mBuffer));
            mCursor = placed.row;
            record(placed.moved ? Change{Change::Kind::Moved, from, placed.row}
                                : Change{Change::Kind::Changed, placed.row});
        }
        mEof = mBof = false;
        mBuffer.clear();
        // This is read before setState() leaves the insert state.
        const bool isNew = mState == TableState::Insert;
        mEditRow = -1;
        mEditId = 0;
        if (mWriteListener) {
            const StoredRecord& placed = mStore.records()[mCursor];
            // An edit that left the values unchanged is not reported.
            if (isNew || placed.values != before) {
                mWriteListener->recordWritten(*this, placed.rowId, isNew ? nullptr : &before,
                                              &placed.values);
            }
        }
    } catch (const AbortError&) {
        // AbortError passes through untouched, so onPostError never sees an abort.
        throw;
    } catch (const std::exception& e) {
        // The handler can turn the error into an AbortError; otherwise the original is rethrown.
        // In both cases the state stays Edit or Insert.
        if (onPostError && onPostError(*this, e) == PostErrorAction::Abort) {
            throw AbortError();
        }
        throw;
    }
    // Browse is reached only after a successful post; afterPost runs inside the operation, so its
    // changes are delivered in the same round.
    setState(TableState::Browse);
    if (afterPost) {
        afterPost(*this);
    }
}

void Table::remove() {
    requireOpen("διαγραφή εγγραφής από αυτόν");
    Operation operation(*this);
    // Removing a record being inserted only drops it; nothing stored is deleted.
    if (mState == TableState::Insert) {
        cancel();
        return;
    }
    if (mState == TableState::Edit) {
        // An edited record loses its unposted changes and is then deleted.
        cancel();
    }
    mStore.requireWritable();
    if (isEmpty()) {
        throw EngineError("Ο πίνακας " + tableName() +
                          " είναι άδειος· δεν υπάρχει εγγραφή για διαγραφή.");
    }
    if (beforeDelete && !beforeDelete(*this)) {
        // A refusal from beforeDelete throws AbortError before anything is deleted.
        throw AbortError();
    }
    const int row = mCursor;
    // The record is copied only when a listener needs its values after deletion.
    StoredRecord removed = mWriteListener ? mStore.records()[row] : StoredRecord();
    mStore.removeRecord(row);
    if (mWriteListener) {
        mWriteListener->recordWritten(*this, removed.rowId, &removed.values, nullptr);
    }
    record({Change::Kind::Removed, row});
    // Deleting the last row steps the cursor back: with 3 records and the cursor at 2, 2 records
    // remain, the cursor moves to 1 and eof is set.
    if (mCursor >= recordCount()) {
        mCursor = std::max(0, recordCount() - 1);
        mEof = true;
    }
    mBof = isEmpty();
    if (isEmpty()) {
        mEof = true;
    }
}

// ---------------------------------------------------------------- Table: views

void Table::record(Change change) {
    if (mSuspendDepth > 0) {
        return;  // the resume resets the views
    }
    mChanges.push_back(change);
    // Outside any operation, the change is delivered at once; during delivery, the running loop
    // picks it up.
    if (mOperationDepth == 0 && !mDelivering) {
        deliverChanges();
    }
}

void Table::deliverChanges() {
    // Reentry is blocked; changes recorded meanwhile wait in mChanges for the next round of the
    // loop.
    if (mDelivering || mSuspendDepth > 0) {
        return;
    }
    mDelivering = true;
    // An observer may only read; whatever its reading records is told in the next round.
    while (!mChanges.empty() || mToldCursor != currentRow()) {
        std::vector<Change> changes;
        // Swapping leaves an empty queue for changes recorded during this round.
        changes.swap(mChanges);
        for (const Change& c : changes) {
            notify([&](TableObserver* o) {
                switch (c.kind) {
                    case Change::Kind::Inserted:
                        o->rowInserted(*this, c.row);
                        break;
                    case Change::Kind::Removed:
                        o->rowRemoved(*this, c.row);
                        break;
                    case Change::Kind::Moved:
                        o->rowMoved(*this, c.row, c.to);
                        break;
                    case Change::Kind::Changed:
                        o->rowChanged(*this, c.row);
                        break;
                    case Change::Kind::State:
                        o->stateChanged(*this);
                        break;
                }
            });
        }
        // cursorChanged is sent every round, even when only queued changes started it.
        mToldCursor = currentRow();
        notify([this](TableObserver* o) { o->cursorChanged(*this); });
    }
    mDelivering = false;
}

// Resets nest (a reload inside an emptying); the views hear of the outermost only.
void Table::beginReset() {
    // Only the outermost beginReset() delivers and tells observers.
    if (mResetDepth++ > 0) {
        return;
    }
    deliverChanges();  // what came before the reset, while the table is still as told
    notify([this](TableObserver* o) { o->tableAboutToReset(*this); });
}

void Table::endReset() {
    // An endReset() without a matching begin is ignored.
    if (mResetDepth == 0 || --mResetDepth > 0) {
        return;
    }
    // The reset supersedes queued changes; syncing the told cursor keeps the next delivery from
    // sending an extra cursorChanged.
    mChanges.clear();
    mToldCursor = currentRow();
    notify([this](TableObserver* o) { o->tableReset(*this); });
}

void Table::disableControls() {
    // Views hear of the reset before the suspension silences them.
    if (mSuspendDepth == 0) {
        beginReset();
    }
    // Nested suspensions only deepen the count.
    ++mSuspendDepth;
}

void Table::enableControls() noexcept {
    if (mSuspendDepth == 0) {
        return;
    }
    if (--mSuspendDepth == 0) {
        // The depth is already 0 here, so notify() reaches observers with tableReset.
        endReset();
    }
}

void Table::addObserver(TableObserver* observer) {
    // Adding an observer twice keeps a single entry.
    if (std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end()) {
        mObservers.push_back(observer);
    }
}

void Table::removeObserver(TableObserver* observer) {
    // Every entry for the observer is removed.
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void Table::notify(const std::function<void(TableObserver*)>& fn) {
    // Suspension silences every notice, reset notices included.
    if (mSuspendDepth > 0) {
        return;
    }
    // Iterating over a copy lets observers add or remove observers while they are being notified.
    for (TableObserver* o : std::vector<TableObserver*>(mObservers)) {
        fn(o);
    }
}

}  // namespace dravin
