/*
 * Keeps one table's records in memory, sorted by primary key, and mirrors every change into the
 * table's SQLite file. Files are created under a temporary name and renamed into place. Opening
 * claims the file in a process-wide registry, opens it exclusively when writable, prepares the
 * insert, update and delete statements, and loads all records. Outside a write group each post is
 * written at once. Inside a group, posts are remembered in mDirty and mDeleted and written in one
 * BEGIN IMMEDIATE transaction when the outermost group ends. Whenever the file's transaction is
 * lost or a commit fails, the records are reloaded from the file, so memory never shows posts the
 * file does not hold.
 */
#include "engine/tablestore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "base/system/pathtext.h"
#include "engine/sqlitefile.h"
#include "engine/tableschema.h"
#include "engine/writeaheadlog.h"

namespace dravin {
namespace {

// The format marker is written when the file is created and checked on every open. The LANGDRIVER
// entry lives in the same meta table.
constexpr const char* kFormatKey = "format";
constexpr const char* kFormatValue = "dravin-table-1";
constexpr const char* kDriverKey = "LANGDRIVER";

// Files open by a table component of this process: a second component may not
// open the same file (their records would drift apart), and an open table may not
// be deleted.
class OpenFiles {
public:
    static OpenFiles& instance() {
        // Never destroyed: tables in static storage close after other statics are gone.
        static OpenFiles* files = new OpenFiles;
        return *files;
    }
    // emplace leaves an existing entry untouched, so this checks and claims the key in one locked
    // step, and only one of two racing opens succeeds.
    bool add(const std::string& key) {
        std::lock_guard lock(mMutex);
        return mKeys.emplace(key, 1).second;
    }
    void remove(const std::string& key) {
        std::lock_guard lock(mMutex);
        mKeys.erase(key);
    }
    bool contains(const std::string& key) {
        std::lock_guard lock(mMutex);
        return mKeys.count(key) != 0;
    }

private:
    std::mutex mMutex;
    std::map<std::string, int> mKeys;
};

// weakly_canonical resolves symlinks and dot segments, so "d/../d/T.DB" and "d/T.DB" give the same
// key. If it fails, the absolute path is used instead.
std::string fileKey(const std::filesystem::path& p) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(p, ec);
    return utf8Of((ec ? std::filesystem::absolute(p) : canonical));
}

// For example, "stock.db" ends with ".DB" here, so filePath adds no second suffix.
bool endsWithIgnoreCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           equalsIgnoreCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

// Any failure, including a file that is not there, is swallowed through the error code.
void removeIfPresent(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

}  // namespace
TableStore::TableStore(const std::string& componentName, const TableDef& def)
    : mComponentName(componentName), mDef(def), mSchema(componentName, def) {}

// close commits grouped posts; if that fails, the error is logged and dropped.
TableStore::~TableStore() {
    try {
        close();
    } catch (...) {
        // Nothing may escape a destructor; posts already reached the file.
        log::dropped("tablestore", __func__);
    }
}

// ---------------------------------------------------------------- location

void TableStore::requireClosed(const char* what) const {
    // The path, the registry key and the prepared statements are all tied to the location, so
    // location and mode may change only while closed.
    if (isOpen()) {
        throw std::logic_error("Ο πίνακας " + mComponentName + " είναι ανοιχτός· δεν γίνεται " +
                               what + ".");
    }
}

void TableStore::requireWritable() const {
    if (mReadOnly) {
        throw EngineError("Ο πίνακας " + mTableName + " είναι μόνο για ανάγνωση.");
    }
}

void TableStore::setDirectory(const std::filesystem::path& dir) {
    requireClosed("αλλαγή του καταλόγου του");
    mDirectory = dir;
}

void TableStore::setTableName(const std::string& name) {
    requireClosed("μετονομασία του");
    mTableName = name;
}

// For example, "Stock" gives dir/Stock.DB, and "Stock.db" is used as it stands.
std::filesystem::path TableStore::filePath() const {
    if (endsWithIgnoreCase(mTableName, ".DB")) {
        return mDirectory / pathFromUtf8(mTableName);
    }
    return mDirectory / pathFromUtf8(mTableName + ".DB");
}

void TableStore::setReadOnly(bool readOnly) {
    requireClosed("αλλαγή της ιδιότητάς του «μόνο για ανάγνωση»");
    mReadOnly = readOnly;
}

// ---------------------------------------------------------------- files

bool TableStore::exists() const {
    // With the error_code overload, an inaccessible path yields false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(filePath(), ec);
}

bool TableStore::fileWritable() const {
    return exists() && SqliteFile::writable(filePath());
}

void TableStore::createFile() {
    requireClosed("δημιουργία του");
    const auto path = filePath();
    if (exists()) {
        throw EngineError("Ο πίνακας " + utf8Of(path) + " υπάρχει ήδη.");
    }
    // Built under a temporary name and renamed, so that a half-made file never
    // carries the table's name.
    auto temp = path;
    temp += ".creating";
    // Clears any temporary file left by an earlier attempt.
    removeIfPresent(temp);
    try {
        {
            // The inner scope ends the SqliteFile before the rename. The schema and the format
            // marker go in one transaction, and WAL is switched on only after COMMIT, because
            // SQLite cannot enter WAL mode inside a transaction.
            SqliteFile file(temp, SqliteFile::Mode::Create);
            file.exec("BEGIN");
            file.exec("CREATE TABLE dravin_meta(key TEXT PRIMARY KEY, value TEXT)");
            file.exec(mSchema.createSql());
            auto st = file.prepare("INSERT INTO dravin_meta VALUES(?, ?)");
            st.bindText(1, kFormatKey);
            st.bindText(2, kFormatValue);
            st.run();
            file.exec("COMMIT");
            file.exec("PRAGMA journal_mode=WAL");
        }
        std::filesystem::rename(temp, path);
    } catch (const std::filesystem::filesystem_error& e) {
        // A failed rename lands here: only the temporary file needs removing.
        removeIfPresent(temp);
        throw EngineError("Ο πίνακας " + utf8Of(path) +
                          " δεν μπόρεσε να δημιουργηθεί: " + e.code().message() + ".");
    } catch (...) {
        // Any other failure may have left WAL companion files next to the temporary file.
        removeIfPresent(temp);
        removeIfPresent(pathFromUtf8(utf8Of(temp) + "-wal"));
        removeIfPresent(pathFromUtf8(utf8Of(temp) + "-shm"));
        throw;
    }
}

// The checks run from cheapest to most telling. First: closed here, present on disk, and not held
// by another component of this process. Then a probe opens the file and takes the write lock,
// which fails if another process is using it.
void TableStore::requireRemovable() const {
    requireClosed("διαγραφή του");
    const auto path = filePath();
    if (!exists()) {
        throw EngineError("Ο πίνακας " + utf8Of(path) + " δεν υπάρχει.");
    }
    if (OpenFiles::instance().contains(fileKey(path))) {
        throw EngineError("Ο πίνακας " + utf8Of(path) + " χρησιμοποιείται αυτή τη στιγμή.");
    }
    try {
        SqliteFile probe(path, SqliteFile::Mode::OpenExisting);
        WriteAheadLog::requireOwnLog(probe);
        probe.lockForWriting();
    } catch (const InUseError&) {
        throw;
    } catch (const ForeignLogError&) {
        throw;  // another file's log goes with no table
    } catch (const EngineError&) {
        // Not a table of ours, or not writable: removing it tells.
    }
}

void TableStore::deleteFile() {
    // The companion files are removed after the main file, and their own failures are ignored.
    requireRemovable();
    const auto path = filePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        throw EngineError("Ο πίνακας " + utf8Of(path) +
                          " δεν μπόρεσε να διαγραφεί: " + ec.message() + ".");
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        removeIfPresent(pathFromUtf8(utf8Of(path) + companion));
    }
}

// Checking the log and the format touches nothing, and it happens before any change. Only a writer
// switches to WAL, takes the write lock, forces full sync and takes over the log; a reader opens
// shared and leaves the file as it is.
std::unique_ptr<SqliteFile> TableStore::openFile(bool forWriting) const {
    auto file = std::make_unique<SqliteFile>(
        filePath(), SqliteFile::Mode::OpenExisting,
        forWriting ? SqliteFile::Sharing::Exclusive : SqliteFile::Sharing::Shared);
    WriteAheadLog::requireOwnLog(*file);
    checkFileIsOurs(*file);
    if (forWriting) {
        file->exec("PRAGMA journal_mode=WAL");
        file->lockForWriting();
        file->exec("PRAGMA synchronous=FULL");
        file->takeOverLog();
    }
    return file;
}

// A SQLite error that meansForeignFile is treated as "not ours"; any other SQLite error propagates
// unchanged.
void TableStore::checkFileIsOurs(SqliteFile& file) const {
    bool ours = false;
    try {
        auto st = file.prepare("SELECT value FROM dravin_meta WHERE key = ?");
        st.bindText(1, kFormatKey);
        ours = st.step() && st.columnText(0) == kFormatValue;
    } catch (const SqliteError& e) {
        if (!e.meansForeignFile()) {
            throw;
        }
    }
    if (!ours) {
        throw EngineError("Το αρχείο " + utf8Of(file.path()) +
                          " δεν είναι πίνακας αυτού του προγράμματος και έμεινε ανέγγιχτο.");
    }
    if (!mSchema.matchesColumnsOf(file)) {
        throw EngineError("Ο πίνακας " + utf8Of(file.path()) + " δεν έχει τα πεδία ενός πίνακα " +
                          mComponentName + ".");
    }
}

// Works open or closed. When closed, a temporary exclusive connection is opened, and it closes
// when this method returns.
void TableStore::applyLanguageDriver(const std::string& driver) {
    if (!isOpen() && !exists()) {
        throw EngineError("Ο πίνακας " + utf8Of(filePath()) + " δεν υπάρχει.");
    }
    // Unchanged, the file is only read: tables other programs share stay shareable.
    if (languageDriver() == driver) {
        return;
    }
    std::unique_ptr<SqliteFile> own;
    SqliteFile* file = mFile.get();
    if (!file) {
        own = openFile(true);
        file = own.get();
    }
    auto st = file->prepare("INSERT OR REPLACE INTO dravin_meta VALUES(?, ?)");
    st.bindText(1, kDriverKey);
    st.bindText(2, driver);
    st.run();
}

// A file with no LANGDRIVER entry gives an empty string.
std::string TableStore::languageDriver() const {
    std::unique_ptr<SqliteFile> own;
    SqliteFile* file = mFile.get();
    if (!file) {
        own = openFile(false);
        file = own.get();
    }
    auto st = file->prepare("SELECT value FROM dravin_meta WHERE key = ?");
    st.bindText(1, kDriverKey);
    return st.step() ? st.columnText(0) : std::string();
}

// Needs the table closed and not open in any other component. openFile(true) takes the exclusive
// lock for one autocommit DELETE, and the connection closes at the end of that statement.
void TableStore::emptyFile() {
    requireWritable();
    requireClosed("άδειασμα του αρχείου του");
    if (!exists()) {
        throw EngineError("Ο πίνακας " + utf8Of(filePath()) + " δεν υπάρχει.");
    }
    // Another component holding the file open would go on showing the records.
    if (OpenFiles::instance().contains(fileKey(filePath()))) {
        throw EngineError("Ο πίνακας " + utf8Of(filePath()) + " χρησιμοποιείται αυτή τη στιγμή.");
    }
    openFile(true)->exec("DELETE FROM data");
}

// ---------------------------------------------------------------- open/close

void TableStore::open() {
    // Opening an open table does nothing.
    if (isOpen()) {
        return;
    }
    const auto path = filePath();
    if (!exists()) {
        throw EngineError("Ο πίνακας " + utf8Of(path) + " δεν υπάρχει.");
    }
    const std::string key = fileKey(path);
    // The key is claimed before the file is touched, and the catch below gives it back, so a
    // failed open leaves no claim. mFileKey is set only on success, because close releases exactly
    // that key.
    if (!OpenFiles::instance().add(key)) {
        throw EngineError("Ο πίνακας " + utf8Of(path) +
                          " είναι ήδη ανοιχτός σε αυτό το πρόγραμμα.");
    }
    try {
        // A table that may be written is this program's alone while open; readers share.
        mFile = openFile(!mReadOnly);
        mInsert = std::make_unique<SqliteStatement>(mFile->handle(), mSchema.insertSql());
        mUpdate = std::make_unique<SqliteStatement>(mFile->handle(), mSchema.updateSql());
        mDelete =
            std::make_unique<SqliteStatement>(mFile->handle(), "DELETE FROM data WHERE rowid = ?");
        // Reset so that loadRecords can take the maximum row id found; new records are numbered
        // above it.
        mLastRowId = 0;
        loadRecords();
    } catch (...) {
        mInsert.reset();
        mUpdate.reset();
        mDelete.reset();
        mFile.reset();
        mRecords.clear();
        OpenFiles::instance().remove(key);
        throw;
    }
    mFileKey = key;
    markChanged();
}

// Reading in row id order and then stable-sorting by key keeps an unkeyed table in row id order.
// Field i is read from column i + 1, because column 0 is the row id.
void TableStore::loadRecords() {
    auto st = mFile->prepare(mSchema.selectSql());
    std::vector<StoredRecord> records;
    while (st.step()) {
        StoredRecord r;
        r.rowId = st.columnInt64(0);
        mLastRowId = std::max(mLastRowId, r.rowId);
        r.values.reserve(mDef.fields.size());
        for (size_t i = 0; i < mDef.fields.size(); ++i) {
            r.values.push_back(st.column(static_cast<int>(i) + 1, mDef.fields[i].type));
        }
        records.push_back(std::move(r));
    }
    if (keyed()) {
        std::stable_sort(records.begin(), records.end(),
                         [this](const StoredRecord& a, const StoredRecord& b) {
                             return mSchema.keyCompare(a.values, b.values) < 0;
                         });
    }
    mRecords = std::move(records);
}

void TableStore::close() {
    if (!isOpen()) {
        return;
    }
    // The commit failure is held back so that the table still ends up fully closed. Statements are
    // reset before the file, since SQLite cannot close a connection with unfinalized statements.
    std::exception_ptr failure;
    try {
        commitPending();
    } catch (...) {
        failure = std::current_exception();
    }
    mInsert.reset();
    mUpdate.reset();
    mDelete.reset();
    mFile.reset();
    mRecords.clear();
    mRecords.shrink_to_fit();
    mDirty.clear();
    mDeleted.clear();
    markChanged();
    OpenFiles::instance().remove(mFileKey);
    mFileKey.clear();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// ---------------------------------------------------------------- keys

int TableStore::lowerBound(const std::vector<Value>& values) const {
    const auto it = std::lower_bound(mRecords.begin(), mRecords.end(), values,
                                     [this](const StoredRecord& r, const std::vector<Value>& v) {
                                         return mSchema.keyCompare(r.values, v) < 0;
                                     });
    return static_cast<int>(it - mRecords.begin());
}

// Scans the run of rows with an equal key, starting at lowerBound, and skips ignoreRow, which lets
// an edited record match its own key. An unkeyed table never has duplicates.
int TableStore::findDuplicateKey(const std::vector<Value>& values, int ignoreRow) const {
    if (!keyed()) {
        return -1;
    }
    for (int row = lowerBound(values); row < recordCount(); ++row) {
        if (mSchema.keyCompare(mRecords[row].values, values) != 0) {
            break;
        }
        if (row != ignoreRow) {
            return row;
        }
    }
    return -1;
}

void TableStore::requireUniqueKey(const std::vector<Value>& values, int ignoreRow) const {
    if (findDuplicateKey(values, ignoreRow) >= 0) {
        throw KeyViolationError("Παραβίαση κλειδιού: ο πίνακας " + mTableName +
                                " έχει ήδη εγγραφή με αυτό το κλειδί.");
    }
}

// Searches on a key prefix. For a key (Code, Date), leading values {"A12"} find the first record
// whose Code is "A12". Between 1 and the key field count of values are accepted, and -1 means no
// match.
int TableStore::findLeadingKey(const std::vector<Value>& leadingKey) const {
    const std::vector<int>& keys = mSchema.keyIndexes();
    if (leadingKey.empty() || leadingKey.size() > keys.size()) {
        throw std::logic_error("Η αναζήτηση στον πίνακα " + mComponentName + " θέλει από 1 έως " +
                               std::to_string(keys.size()) + " τιμές κλειδιού.");
    }
    const auto less = [&](const StoredRecord& r, const std::vector<Value>& k) {
        for (size_t i = 0; i < k.size(); ++i) {
            if (int c = compareValues(r.values[keys[i]], k[i]); c != 0) {
                return c < 0;
            }
        }
        return false;
    };
    const auto it = std::lower_bound(mRecords.begin(), mRecords.end(), leadingKey, less);
    if (it == mRecords.end()) {
        return -1;
    }
    for (size_t i = 0; i < leadingKey.size(); ++i) {
        if (compareValues(it->values[keys[i]], leadingKey[i]) != 0) {
            return -1;
        }
    }
    return static_cast<int>(it - mRecords.begin());
}

// A linear scan, because the records are ordered by key, not by row id.
int TableStore::rowOf(std::int64_t rowId) const noexcept {
    for (int row = 0; row < recordCount(); ++row) {
        if (mRecords[row].rowId == rowId) {
            return row;
        }
    }
    return -1;
}

// Keeps a cache of (value, row) pairs sorted by value, rebuilt when the field changes or mVersion
// has moved. The stable sort keeps equal values in row order, so the lowest matching row is
// returned; for example, rows 4 and 9 both holding "X" give 4.
int TableStore::locate(int storedIndex, const Value& value) const {
    if (mLocateVersion != mVersion || mLocateField != storedIndex) {
        mLocateIndex.clear();
        mLocateIndex.reserve(mRecords.size());
        for (int row = 0; row < recordCount(); ++row) {
            mLocateIndex.emplace_back(mRecords[row].values[storedIndex], row);
        }
        std::stable_sort(
            mLocateIndex.begin(), mLocateIndex.end(),
            [](const auto& a, const auto& b) { return compareValues(a.first, b.first) < 0; });
        mLocateVersion = mVersion;
        mLocateField = storedIndex;
    }
    const auto it = std::lower_bound(
        mLocateIndex.begin(), mLocateIndex.end(), value,
        [](const auto& e, const Value& v) { return compareValues(e.first, v) < 0; });
    if (it == mLocateIndex.end() || compareValues(it->first, value) != 0) {
        return -1;
    }
    return it->second;
}

// ---------------------------------------------------------------- writes

int TableStore::insertRecord(std::vector<Value>&& values) {
    // The duplicate check runs before anything is written, so a clash leaves the file and memory
    // unchanged.
    requireUniqueKey(values, -1);
    StoredRecord record;
    record.rowId = writeRecord(values, 0, true);
    record.values = std::move(values);
    // Keys are unique, so lowerBound is the exact place for the new record; unkeyed records go
    // last.
    const int row = !keyed() ? recordCount() : lowerBound(record.values);
    mRecords.insert(mRecords.begin() + row, std::move(record));
    markChanged();
    return row;
}

TableStore::Placed TableStore::updateRecord(int row, std::vector<Value>&& values) {
    // The new record is built from old before the erase, because erasing invalidates this
    // reference. The returned flag tells whether the record moved.
    StoredRecord& old = mRecords[row];
    // An edit that keeps its key cannot clash: keys are unique.
    const bool sameKey = mSchema.keyCompare(values, old.values) == 0;
    if (!sameKey) {
        requireUniqueKey(values, row);
    }
    // An edit that changed nothing has nothing to write.
    if (values != old.values) {
        writeRecord(values, old.rowId, false);
    }
    StoredRecord record{old.rowId, std::move(values)};
    markChanged();
    if (sameKey) {
        old = std::move(record);  // same key, same place
        return {row, false};
    }
    mRecords.erase(mRecords.begin() + row);
    const int to = !keyed() ? recordCount() : lowerBound(record.values);
    mRecords.insert(mRecords.begin() + to, std::move(record));
    return {to, true};
}

void TableStore::removeRecord(int row) {
    // The file, or the pending group, is changed first, so a failed delete leaves the record in
    // memory.
    deleteRow(mRecords[row].rowId);
    mRecords.erase(mRecords.begin() + row);
    markChanged();
}

void TableStore::removeAll() {
    requireWritable();
    // removeAll also needs the table open.
    mDirty.clear();  // grouped posts of records that go anyway
    mDeleted.clear();
    beginWrite();
    guardedWrite([this] { mFile->exec("DELETE FROM data"); });
    mRecords.clear();
    markChanged();
}

void TableStore::storeRows(std::vector<std::vector<Value>> rows, bool replace) {
    requireWritable();
    // The group makes every write below share one transaction. Earlier grouped posts are flushed
    // before the savepoint so that a failed move keeps them. On failure the file rolls back to the
    // savepoint, memory is reloaded from the file, and endGroup commits what came before if this
    // was the outermost group.
    beginGroup();
    bool savepoint = false;
    try {
        beginWrite();
        flushPending();
        // A failed move undoes itself alone, not the posts grouped before it.
        mFile->exec("SAVEPOINT batch_move");
        savepoint = true;
        if (replace) {
            mFile->exec("DELETE FROM data");
            mRecords.clear();
        }
        // Fast path: into an empty table the whole batch is written in one pass, unless storeFresh
        // finds duplicate keys.
        if (mRecords.empty() && storeFresh(rows)) {
            rows.clear();
        }
        for (auto& values : rows) {
            // An incoming key that is already present replaces that record and keeps its row id.
            // writeRow is called directly, so nothing enters mDirty.
            const int existing = findDuplicateKey(values, -1);
            StoredRecord record;
            record.values = std::move(values);
            // Written at once, inside the move's savepoint, not grouped with posts.
            if (existing >= 0) {
                record.rowId = mRecords[existing].rowId;
                writeRow(record.values, record.rowId, false);
                mRecords[existing] = std::move(record);
            } else {
                record.rowId = mLastRowId + 1;
                writeRow(record.values, record.rowId, true);
                mLastRowId = record.rowId;
                const int row = !keyed() ? recordCount() : lowerBound(record.values);
                mRecords.insert(mRecords.begin() + row, std::move(record));
            }
        }
        mFile->exec("RELEASE batch_move");
        savepoint = false;
        markChanged();
    } catch (...) {
        // All or nothing: the file returns to its state before the move.
        if (savepoint && mFile->inTransaction()) {
            try {
                mFile->exec("ROLLBACK TO batch_move");
                mFile->exec("RELEASE batch_move");
            } catch (const EngineError&) {
                // SQLite already rolled back the whole transaction.
            }
        }
        reload();
        endGroup();
        throw;
    }
    commitGroup();
}

// Only runs on an empty table. Row ids follow the input order, while memory is ordered by key. For
// example, with mLastRowId 10 and keys C, A, B, the file gets ids 11, 12, 13 and memory holds
// A(12), B(13), C(11). A duplicate is found before anything is written.
bool TableStore::storeFresh(std::vector<std::vector<Value>>& rows) {
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (keyed() && !mSchema.inStrictKeyOrder(rows)) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return mSchema.keyCompare(rows[a], rows[b]) < 0;
        });
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (mSchema.keyCompare(rows[order[i - 1]], rows[order[i]]) == 0) {
                return false;  // a later record overwrites an earlier one: one by one
            }
        }
    }
    const std::int64_t first = mLastRowId + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        writeRow(rows[i], first + static_cast<std::int64_t>(i), true);
        mLastRowId = first + static_cast<std::int64_t>(i);
    }
    mRecords.reserve(rows.size());
    for (std::size_t i : order) {
        mRecords.push_back({first + static_cast<std::int64_t>(i), std::move(rows[i])});
    }
    return true;
}

std::int64_t TableStore::writeRecord(const std::vector<Value>& values, std::int64_t rowId,
                                     bool isNew) {
    // SQLite would hand the row id of a deleted last record to the next one, and
    // a bookmark of the deleted record would then lead to the new one.
    if (isNew) {
        // Row ids grow from the highest ever loaded or assigned, so an id freed by a delete is
        // never reused.
        rowId = mLastRowId + 1;
    }
    if (grouping()) {
        // Grouped: the record reaches the file, once, when the group ends.
        mDirty.emplace(rowId, isNew);
    } else {
        writeRow(values, rowId, isNew);
    }
    if (isNew) {
        mLastRowId = rowId;
    }
    return rowId;
}

// Fields bind to placeholders 1..n and the row id to n + 1, matching the insert and update SQL.
void TableStore::writeRow(const std::vector<Value>& values, std::int64_t rowId, bool isNew) {
    beginWrite();
    SqliteStatement& st = isNew ? *mInsert : *mUpdate;
    for (size_t i = 0; i < values.size(); ++i) {
        st.bind(static_cast<int>(i) + 1, values[i]);
    }
    st.bindInt64(static_cast<int>(values.size()) + 1, rowId);
    guardedWrite([&] { st.run(); });
}

void TableStore::deleteRow(std::int64_t rowId) {
    // Example: a record added and then deleted in the same group was never written, so it is just
    // dropped from mDirty and no delete is queued.
    if (grouping()) {
        const auto it = mDirty.find(rowId);
        const bool neverWritten = it != mDirty.end() && it->second;
        if (it != mDirty.end()) {
            mDirty.erase(it);
        }
        if (!neverWritten) {
            mDeleted.push_back(rowId);
        }
        return;
    }
    beginWrite();
    mDelete->bindInt64(1, rowId);
    guardedWrite([&] { mDelete->run(); });
}

void TableStore::guardedWrite(const std::function<void()>& write) {
    // Whether a transaction was open is read before the write, so a transaction that SQLite
    // abandons during the write can be detected.
    const bool grouped = mFile->inTransaction();
    try {
        write();
    } catch (const EngineError&) {
        // Some errors (disk full, I/O) make SQLite give up the whole transaction:
        // the grouped posts are gone, and the memory must not pretend otherwise.
        if (grouped && !mFile->inTransaction()) {
            reload();
        }
        throw;
    }
}

// The savepoint snapshot is dropped only when its transaction is gone. Pending posts are cleared
// because they are no longer in the file.
void TableStore::reload() {
    if (aboutToReload) {
        aboutToReload();
    }
    if (!mFile->inTransaction()) {
        mSavepoint.reset();  // it went with the transaction
    }
    mDirty.clear();
    mDeleted.clear();
    loadRecords();
    markChanged();
    if (reloaded) {
        reloaded();
    }
}

void TableStore::beginWrite() {
    // Outside a group no transaction is begun here, and each statement commits on its own.
    if (mFile->inTransaction()) {
        return;
    }
    mFile->requireStillInPlace();
    if (grouping()) {
        mFile->exec("BEGIN IMMEDIATE");
    }
}

// Queued deletes run first. Dirty records are then written in memory order, each with its latest
// values.
void TableStore::flushPending() {
    if (mDirty.empty() && mDeleted.empty()) {
        return;
    }
    if (!mFile->inTransaction()) {
        mFile->requireStillInPlace();
        mFile->exec("BEGIN IMMEDIATE");
    }
    for (const std::int64_t rowId : mDeleted) {
        mDelete->bindInt64(1, rowId);
        mDelete->run();
    }
    mDeleted.clear();
    for (const StoredRecord& r : mRecords) {
        if (const auto it = mDirty.find(r.rowId); it != mDirty.end()) {
            writeRow(r.values, r.rowId, it->second);
        }
    }
    mDirty.clear();
}

void TableStore::commitPending() {
    // Returns early when the table is closed, or when nothing is pending and no transaction is
    // open.
    if (!mFile || (mDirty.empty() && mDeleted.empty() && !mFile->inTransaction())) {
        return;
    }
    try {
        flushPending();
        mFile->exec("COMMIT");
    } catch (const EngineError&) {
        // The file keeps its last committed state; make the memory match it.
        try {
            if (mFile->inTransaction()) {
                mFile->exec("ROLLBACK");
            }
        } catch (const EngineError&) {
        }
        reload();
        throw;
    }
}

// ---------------------------------------------------------------- write groups

namespace {
// A different name from storeRows' batch_move, so the two savepoints cannot be confused.
constexpr const char* kSavepoint = "all_or_nothing";
}

// Pending posts are flushed before SAVEPOINT, so a rollback keeps them; the snapshot copies the
// records as they stand at the mark.
void TableStore::markSavepoint() {
    requireWritable();
    if (!grouping() || mSavepoint) {
        throw std::logic_error("A savepoint needs a write group and does not nest.");
    }
    beginWrite();
    flushPending();
    mFile->exec(std::string("SAVEPOINT ") + kSavepoint);
    mSavepoint = mRecords;
}

// RELEASE is issued only while the transaction still exists; the snapshot is forgotten in any
// case.
void TableStore::releaseSavepoint() {
    if (!mSavepoint) {
        return;
    }
    mSavepoint.reset();
    if (mFile->inTransaction()) {
        mFile->exec(std::string("RELEASE ") + kSavepoint);
    }
}

// Returns the records as they were just before the rollback, the state now discarded, and nullopt
// when there was no mark or the transaction is already gone.
std::optional<std::vector<StoredRecord>> TableStore::rollbackToSavepoint() {
    auto marked = std::exchange(mSavepoint, std::nullopt);
    if (!marked || !mFile || !mFile->inTransaction()) {
        return std::nullopt;
    }
    // Every post grouped since the mark is dropped: those before it were written with it.
    mDirty.clear();
    mDeleted.clear();
    try {
        mFile->exec(std::string("ROLLBACK TO ") + kSavepoint);
        mFile->exec(std::string("RELEASE ") + kSavepoint);
    } catch (const EngineError&) {
        reload();
        throw;
    }
    std::swap(mRecords, *marked);
    markChanged();
    return marked;
}

// Groups nest by depth, and only the outermost end commits. commitGroup lets a commit error
// propagate.
void TableStore::commitGroup() {
    if (mGroupDepth == 0) {
        return;
    }
    if (--mGroupDepth == 0) {
        commitPending();
    }
}

// Unlike commitGroup, this swallows commit errors, so it can end a group while another exception
// is already propagating.
void TableStore::endGroup() noexcept {
    if (mGroupDepth == 0) {
        return;
    }
    if (--mGroupDepth == 0) {
        try {
            commitPending();
        } catch (...) {
            // The error already on its way is the one to report; the memory is as the file.
            log::dropped("tablestore", __func__);
        }
    }
}

}  // namespace dravin
