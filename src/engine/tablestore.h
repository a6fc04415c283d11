#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tabledef.h"
#include "engine/tableschema.h"
#include "text/value.h"

namespace dravin {

class SqliteFile;
class SqliteStatement;

// One record as stored: its row id in the file and its values in stored field order.
struct StoredRecord {
    std::int64_t rowId = 0;
    std::vector<Value> values;
};

// The storage of one table file: where it lives, its schema, the statements, and
// its records held in memory in primary-key order. Every change of a record, in
// the file and in memory together, goes through insertRecord, updateRecord,
// removeRecord, removeAll and storeRows. While a write group is open, posts are
// grouped and written in one transaction when the outermost group ends.
class TableStore {
public:
    // The definition must outlive the store.
    TableStore(const std::string& componentName, const TableDef& def);
    ~TableStore();
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;

    // --- Where the table lives (only while closed).
    void setDirectory(const std::filesystem::path& dir);
    void setTableName(const std::string& name);
    const std::filesystem::path& directory() const noexcept { return mDirectory; }
    const std::string& tableName() const noexcept { return mTableName; }
    std::filesystem::path filePath() const;
    void setReadOnly(bool readOnly);
    bool readOnly() const noexcept { return mReadOnly; }
    // Refuses a change of a read-only table, as the user may attempt one.
    void requireWritable() const;

    // --- Files.
    bool exists() const;
    bool fileWritable() const;
    void createFile();
    void deleteFile();
    // Throws what deleteFile() would before removing anything: the table is open here,
    // missing, or held by another program.
    void requireRemovable() const;
    // Empties the file of a closed table.
    void emptyFile();
    void applyLanguageDriver(const std::string& driver);
    std::string languageDriver() const;

    // --- Open state.
    bool isOpen() const noexcept { return mFile != nullptr; }
    void open();
    // Grouped writes reach the file first; a failure is reported after closing all the same.
    void close();
    // Writes what is grouped and commits now; on a failure the memory follows the file.
    void commitPending();

    // --- Records in key order.
    const std::vector<StoredRecord>& records() const noexcept { return mRecords; }
    int recordCount() const noexcept { return static_cast<int>(mRecords.size()); }
    const TableSchema& schema() const noexcept { return mSchema; }
    // Row of the first record whose leading key fields equal the values, or -1.
    int findLeadingKey(const std::vector<Value>& leadingKey) const;
    int rowOf(std::int64_t rowId) const noexcept;
    // Row index of the first record whose stored field equals value, or -1.
    int locate(int storedIndex, const Value& value) const;
    // Counts every change of the records.
    std::uint64_t version() const noexcept { return mVersion; }

    // --- Writes. A refused record is left in `values` as given.
    int insertRecord(std::vector<Value>&& values);
    struct Placed {
        int row;
        bool moved;  // the key changed, and the record with it
    };
    Placed updateRecord(int row, std::vector<Value>&& values);
    void removeRecord(int row);
    void removeAll();
    // Append-update adds missing keys and overwrites present ones; replace drops every
    // record first. All or nothing, in its own savepoint.
    void storeRows(std::vector<std::vector<Value>> rows, bool replace);

    // --- Write groups (nested).
    void beginGroup() noexcept { ++mGroupDepth; }
    // Ends a group; the outermost writes the grouped posts and commits, and on a failure
    // brings the memory back to what the file holds and throws.
    void commitGroup();
    // Ends a group without throwing: the outermost still writes what was posted.
    void endGroup() noexcept;
    bool grouping() const noexcept { return mGroupDepth > 0; }

    // --- A mark to go back to (not nested), inside a write group. The grouped posts are
    // written first, then the file and the records are marked.
    void markSavepoint();
    // Keeps what was written since the mark.
    void releaseSavepoint();
    // The file and the records go back to the mark; returns the records as they stood
    // before. Nothing when there is no mark, or when a failure ended the transaction, whose
    // reload already made the records follow the file.
    std::optional<std::vector<StoredRecord>> rollbackToSavepoint();

    // Told around a reload of the records from the file after a refused transaction.
    std::function<void()> aboutToReload;
    std::function<void()> reloaded;

private:
    void requireClosed(const char* what) const;
    // The table's file, its log found to be its own and the file to be a table of ours; one
    // opened for writing is this program's alone and marks its log.
    std::unique_ptr<SqliteFile> openFile(bool forWriting) const;
    void checkFileIsOurs(SqliteFile& file) const;
    void loadRecords();
    bool keyed() const noexcept { return !mSchema.keyIndexes().empty(); }
    int lowerBound(const std::vector<Value>& values) const;
    int findDuplicateKey(const std::vector<Value>& values, int ignoreRow) const;
    void requireUniqueKey(const std::vector<Value>& values, int ignoreRow) const;
    // Into a table without records, rows of distinct keys go in as a whole, each written in
    // its order and then put in key order at once. False, nothing done, when two share a key.
    bool storeFresh(std::vector<std::vector<Value>>& rows);
    std::int64_t writeRecord(const std::vector<Value>& values, std::int64_t rowId, bool isNew);
    void writeRow(const std::vector<Value>& values, std::int64_t rowId, bool isNew);
    void deleteRow(std::int64_t rowId);
    void guardedWrite(const std::function<void()>& write);
    void beginWrite();
    void flushPending();
    void reload();
    void markChanged() noexcept { ++mVersion; }

    const std::string& mComponentName;
    const TableDef& mDef;
    TableSchema mSchema;
    std::filesystem::path mDirectory;
    std::string mTableName;
    bool mReadOnly = false;

    std::unique_ptr<SqliteFile> mFile;
    std::string mFileKey;  // the open file as this process's registry knows it
    std::unique_ptr<SqliteStatement> mInsert;
    std::unique_ptr<SqliteStatement> mUpdate;
    std::unique_ptr<SqliteStatement> mDelete;
    std::vector<StoredRecord> mRecords;
    std::int64_t mLastRowId = 0;  // highest row id handed out since open
    int mGroupDepth = 0;
    // Posts grouped in a write group: row id → not yet in the file.
    std::unordered_map<std::int64_t, bool> mDirty;
    std::vector<std::int64_t> mDeleted;
    // The records at the mark, while one is set.
    std::optional<std::vector<StoredRecord>> mSavepoint;

    std::uint64_t mVersion = 0;
    mutable std::uint64_t mLocateVersion = ~std::uint64_t(0);
    mutable int mLocateField = -1;
    mutable std::vector<std::pair<Value, int>> mLocateIndex;
};

}  // namespace dravin
