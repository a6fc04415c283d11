#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/displaysuspension.h"
#include "engine/field.h"
#include "engine/tabledef.h"
#include "engine/tablestore.h"
#include "engine/tablewritegroup.h"
#include "engine/tablewritelistener.h"
#include "text/value.h"

namespace dravin {

class Table;

enum class TableState { Inactive, Browse, Edit, Insert };
enum class BatchMode { AppendUpdate, Copy };
enum class PostErrorAction { Fail, Abort };

// Views bound to a table. They hear of a change only once the operation that made it
// is over and the table is whole again, so they may read the table then, but never
// change it. While display is suspended they hear nothing until the outermost resume,
// which resets them once.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void tableAboutToReset(const Table&) {}
    virtual void tableReset(const Table&) {}
    virtual void rowInserted(const Table&, int /*row*/) {}
    virtual void rowRemoved(const Table&, int /*row*/) {}
    // A record whose key changed now stands at `to` instead of `from`.
    virtual void rowMoved(const Table&, int /*from*/, int /*to*/) {}
    virtual void rowChanged(const Table&, int /*row*/) {}
    virtual void stateChanged(const Table&) {}
    virtual void cursorChanged(const Table&) {}
};

// A table component: the cursor and edit buffer over the records of a table file,
// which its TableStore holds in memory in primary-key order. Every post is written
// through to the file; inside a TableWriteGroup, writes are grouped into one SQLite
// transaction. While open, a writable table's file belongs to this program alone and a
// read-only table's file is shared with other readers; a conflicting program is refused
// with InUseError. An operation the calling code should never attempt (on a closed
// table, on a field that does not exist, ...) throws std::logic_error.
class Table {
public:
    Table(std::string componentName, TableDef def);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& componentName() const noexcept { return mComponentName; }
    const TableDef& def() const noexcept { return mDef; }

    // --- Where the table lives (only while closed).
    void setDirectory(const std::filesystem::path& dir) { mStore.setDirectory(dir); }
    void setTableName(const std::string& name) { mStore.setTableName(name); }
    const std::filesystem::path& directory() const noexcept { return mStore.directory(); }
    const std::string& tableName() const noexcept { return mStore.tableName(); }
    std::filesystem::path filePath() const { return mStore.filePath(); }
    void setReadOnly(bool readOnly) { mStore.setReadOnly(readOnly); }
    bool readOnly() const noexcept { return mStore.readOnly(); }

    // --- Files.
    bool exists() const { return mStore.exists(); }
    // Whether this program may write the table's file (it exists, and it and its folder
    // take writes); a table that may not is only ever opened read-only.
    bool fileWritable() const { return mStore.fileWritable(); }
    void createTable() { mStore.createFile(); }
    void deleteTable() { mStore.deleteFile(); }
    // Throws, as deleteTable() would, when the table may not go: open, missing or in use.
    void requireRemovable() const { mStore.requireRemovable(); }
    void emptyTable();
    // Gives the table file the language driver mark; creates nothing else.
    void applyLanguageDriver(const std::string& driver);
    std::string languageDriver() const { return mStore.languageDriver(); }
    // Moves every record of source into this table (open or closed): append-update
    // adds missing keys and overwrites present ones; copy replaces every record.
    // All or nothing; fires no events.
    void batchMoveFrom(Table& source, BatchMode mode);
    // Replaces every record by the given ones (stored field order), checked first:
    // all or nothing; fires no events.
    void replaceAllRecords(std::vector<std::vector<Value>> rows);
    // Checks records (stored field order) as a post would: types, text sizes, unique
    // keys. Returns them in their stored form; throws on the first fault.
    std::vector<std::vector<Value>> checkedRows(std::vector<std::vector<Value>> rows) const {
        return mStore.schema().checkedRows(std::move(rows));
    }

    // --- Open state.
    void open();
    void close();
    bool isOpen() const noexcept { return mState != TableState::Inactive; }
    TableState state() const noexcept { return mState; }
    // A record is being edited or inserted: the fields read the edit buffer.
    bool isEditing() const noexcept {
        return mState == TableState::Edit || mState == TableState::Insert;
    }

    // --- Navigation (moving posts a pending edit).
    void first();
    void last();
    void next();
    void prior();
    bool eof() const noexcept { return mEof; }
    bool bof() const noexcept { return mBof; }
    bool isEmpty() const noexcept { return mStore.records().empty(); }
    int recordCount() const noexcept { return mStore.recordCount(); }
    int currentRow() const noexcept { return isEmpty() ? -1 : mCursor; }
    // Moves to the record that stands at `row` now, after posting a pending edit
    // (which may move records about).
    void moveTo(int row);
    // Positions on the first record whose leading key fields equal the values;
    // on failure the cursor stays where it was.
    bool findKey(const std::vector<Value>& leadingKey);

    using Bookmark = std::int64_t;
    Bookmark bookmark() const;
    // The bookmark of the record at `row`, or 0.
    Bookmark bookmarkAt(int row) const noexcept;
    bool gotoBookmark(Bookmark b);
    bool bookmarkValid(Bookmark b) const;

    // --- Editing.
    void edit();
    void insert();
    void append();
    // Starts a new record and fills in values that count as untyped: a record left with
    // only these is dropped, as an empty one is, when the cursor leaves it.
    void insertWithDefaults(const std::function<void(Table&)>& fill);
    void post();
    void cancel();
    void remove();
    // Posts a pending edit, as leaving the record would.
    void checkBrowseMode();

    // --- Fields of the current record (or edit buffer).
    Field field(std::string_view name);
    std::optional<Field> findField(std::string_view name);
    // The value of a field (stored or lookup) of the current record or edit buffer.
    Value fieldValue(std::string_view name) const;
    Value rowValue(int row, int storedIndex) const;
    // The text of a lookup field for a stored record, as rowValue reads it: never the edit
    // buffer, which in insertion belongs to no row.
    Value lookupValue(const LookupDef& lookup, int row) const;
    // The text of a lookup field for the current record or edit buffer.
    Value currentLookupValue(const LookupDef& lookup) const;
    void setLookupSource(std::string_view lookupName, const Table* source);
    // Row index of the first record whose stored field equals value, or -1.
    int locate(int storedIndex, const Value& value) const {
        return mStore.locate(storedIndex, value);
    }

    // --- Display suspension (nested): the views hear nothing until the outermost resume.
    void disableControls();
    void enableControls() noexcept;
    bool controlsDisabled() const noexcept { return mSuspendDepth > 0; }
    // True while an operation runs, its handlers included (a message they show runs an
    // event loop): a view's request must wait for the operation's end.
    bool busy() const noexcept { return mOperationDepth > 0 || mDelivering; }
    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);

    // --- Events.
    using FieldChangeHandler = std::function<void(Field)>;
    void setFieldChangeHandler(std::string_view fieldName, FieldChangeHandler handler);
    std::function<void(Table&)> afterPost;
    // Returning false cancels the deletion silently.
    std::function<bool(Table&)> beforeDelete;
    std::function<PostErrorAction(Table&, const std::exception&)> onPostError;
    // Told of every record written while set (none by default).
    void setWriteListener(TableWriteListener* listener) noexcept { mWriteListener = listener; }

private:
    friend class Field;
    friend class TableWriteGroup;
    friend class TableSavepoint;

    // What changed during an operation, told to the observers at its end.
    struct Change {
        enum class Kind { Inserted, Removed, Moved, Changed, State } kind;
        int row = 0;
        int to = 0;
    };
    class Operation;

    void requireOpen(const char* what) const;
    void requireClosed(const char* what) const;
    void requireEditing() const;
    std::optional<int> storedIndex(std::string_view name) const;
    void setFieldValue(int storedIndex, const Value& v);
    void storeRows(std::vector<std::vector<Value>> rows, bool replace);
    Value currentValue(int storedIndex) const;
    Value lookupResult(const LookupDef& lookup, const Value& key) const;
    // The memory was brought back to what the file holds: the edit state follows.
    void aboutToReload();
    void reloaded();
    // Drops an edit under way and takes the records back to the store's mark.
    void returnToSavepoint();
    // Tells the write listener how the records differ from `before`, matched by row id.
    void tellWrites(const std::vector<StoredRecord>& before);
    void notify(const std::function<void(TableObserver*)>& fn);
    void record(Change change);
    void deliverChanges();
    void beginReset();
    void endReset();
    void setState(TableState s);

    std::string mComponentName;
    TableDef mDef;
    TableStore mStore;  // after the name and definition it refers to
    std::vector<const Table*> mLookupSources;
    std::vector<FieldChangeHandler> mFieldHandlers;

    TableState mState = TableState::Inactive;
    int mCursor = 0;
    bool mEof = true;
    bool mBof = true;
    std::vector<Value> mBuffer;
    int mEditRow = -1;
    std::int64_t mEditId = 0;  // row id of the edited record; 0 while inserting
    bool mModified = false;    // a field of the edit buffer was assigned

    int mSuspendDepth = 0;
    int mResetDepth = 0;
    std::vector<TableObserver*> mObservers;
    TableWriteListener* mWriteListener = nullptr;
    int mOperationDepth = 0;
    bool mDelivering = false;
    std::vector<Change> mChanges;
    int mToldCursor = -1;  // the cursor row the observers last heard of
};

}  // namespace dravin
