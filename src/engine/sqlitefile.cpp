/*
 * Wraps SQLite for one table file. SqliteFile opens the connection and runs plain SQL on it, and
 * SqliteStatement prepares, binds, steps and reads columns on that connection. Every failure goes
 * through throwSqliteError, which turns SQLite's result code and the OS error into InUseError or
 * SqliteError. The constructor chooses how to open from the sharing mode: an exclusive writer
 * needs a writable file and folder and uses SQLite's exclusive locking mode, while FileAlone, and
 * shared readers in a folder they cannot write, open a read-only immutable URI. A writer calls
 * lockForWriting first, because requireStillInPlace compares against the file identity that it
 * records.
 */
#include "engine/sqlitefile.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>

#include "base/errors.h"
#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "engine/tabledef.h"
#include "engine/writeaheadlog.h"
#include "engine/writefailure.h"
#include "text/value.h"

namespace dravin {
namespace {

// Builds the tail of a message: the fixed "cannot be written" wording followed by the reason text
// for the given errno.
std::string cannotBeWritten(int error) {
    return " δεν μπορεί να γραφτεί: " + writeFailureReason(error) + ".";
}

}  // namespace

// sqlite3_open_v2 leaves a null handle only when it cannot allocate one, hence the out-of-memory
// text for null.
std::string sqliteMessage(sqlite3* db) {
    const char* msg = db ? sqlite3_errmsg(db) : "δεν υπάρχει αρκετή μνήμη";
    return msg ? msg : "άγνωστο σφάλμα";
}

// These primary codes are what SQLite reports for a file that is not a database, is damaged, or
// lacks the queried tables.
bool SqliteError::meansForeignFile() const noexcept {
    return mCode == SQLITE_NOTADB || mCode == SQLITE_ERROR || mCode == SQLITE_CORRUPT;
}

void throwSqliteError(sqlite3* db, const std::string& context) {
    if (!db) {
        throw SqliteError(SQLITE_NOMEM, context + sqliteMessage(db) + ".");
    }
    // Extended result codes are switched on at open, so the low byte is taken to get the primary
    // code: SQLITE_IOERR_READ (266) & 0xff gives 10, SQLITE_IOERR.
    const int code = sqlite3_errcode(db) & 0xff;
    const int error = systemfiles::errnoOfSystemError(sqlite3_system_errno(db));
    const char* name = sqlite3_db_filename(db, "main");
    const std::string file = "Το αρχείο πίνακα " + std::string(name ? name : "");
    // The checks run in order: a busy file is reported as held by another program before disk-full
    // and read-only are tested. Any other failure keeps the caller's context followed by SQLite's
    // text.
    if (code == SQLITE_BUSY) {
        throw InUseError(file + " είναι ανοιχτό σε άλλο πρόγραμμα.");
    }
    if (code == SQLITE_FULL || isDiskFull(error)) {
        throw SqliteError(code, file + cannotBeWritten(ENOSPC));
    }
    if (code == SQLITE_READONLY ||
        ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && isReadOnly(error))) {
        throw SqliteError(code, file + cannotBeWritten(EROFS));
    }
    throw SqliteError(code, context + sqliteMessage(db) + ".");
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : mDb(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &mStmt, nullptr) !=
        SQLITE_OK) {
        throwSqliteError(db, "Σφάλμα στο αρχείο πίνακα: ");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(mStmt);
}

// Chooses the bind call from the kind of Value. Text bytes are bound as a blob with
// SQLITE_TRANSIENT, so SQLite copies them and b need not outlive the call.
void SqliteStatement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (value.isBlank()) {
        rc = sqlite3_bind_null(mStmt, index);
    } else if (value.isInteger()) {
        rc = sqlite3_bind_int(mStmt, index, value.toInteger());
    } else if (value.isReal()) {
        rc = sqlite3_bind_double(mStmt, index, value.toReal());
    } else {
        const std::string& b = value.textBytes();
        rc =
            sqlite3_bind_blob(mStmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        throwSqliteError(mDb, "Σφάλμα στο αρχείο πίνακα: ");
    }
}

void SqliteStatement::bindInt64(int index, std::int64_t v) {
    sqlite3_bind_int64(mStmt, index, v);
}

// Binds as SQL text. columnText reads through the blob accessor, so values stored either way come
// back as raw bytes.
void SqliteStatement::bindText(int index, std::string_view text) {
    sqlite3_bind_text(mStmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Returns true on each row and false at the end. Any other result throws, so a caller's loop ends
// on either the last row or an exception.
bool SqliteStatement::step() {
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Resetting keeps the error code and message of the failed step.
    sqlite3_reset(mStmt);
    throwSqliteError(mDb, "Σφάλμα στο αρχείο πίνακα: ");
}

// Discards any rows, then resets and clears the bindings, so the statement is ready for fresh
// binds.
void SqliteStatement::run() {
    while (step()) {
    }
    reset();
}

// Clearing the bindings means every parameter must be bound again before the next step.
void SqliteStatement::reset() {
    sqlite3_reset(mStmt);
    sqlite3_clear_bindings(mStmt);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(mStmt);
}

std::int64_t SqliteStatement::columnInt64(int col) const {
    return sqlite3_column_int64(mStmt, col);
}

std::string SqliteStatement::columnText(int col) const {
    // A NULL column, and a zero-length blob, give a null pointer and so an empty string.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(mStmt, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(mStmt, col)))
             : std::string();
}

// A NULL column is blank whatever the type. Integers are cut to 32 bits, and every non-numeric
// type is returned as bytes.
Value SqliteStatement::column(int col, FieldType type) const {
    if (sqlite3_column_type(mStmt, col) == SQLITE_NULL) {
        return Value();
    }
    switch (type) {
        case FieldType::Integer:
            return Value::integer(static_cast<std::int32_t>(sqlite3_column_int64(mStmt, col)));
        case FieldType::Float:
            return Value::real(sqlite3_column_double(mStmt, col));
        default:
            return Value::bytes(columnText(col));
    }
}

namespace {

// A bare file name such as "t.db" has no parent, so its folder is the current one.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The file as an SQLite URI that reads it without side files and without locks: a
// reader in a folder it cannot write could neither make the log SQLite keeps beside a
// table nor lock it. It reads the file alone, without that log.
std::string immutableUri(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // A drive's path as SQLite's URIs spell it: file:/C:/...
    std::string text = utf8Of(path.generic_u8string());
    // "C:/data/t.db" becomes "/C:/data/t.db", and after escaping
    // "file:/C%3A/data/t.db?immutable=1". A space becomes %20.
    if (path.has_root_name()) {
        text.insert(0, "/");
    }
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// A log or journal left beside the table holds changes that only a writer can finish.
bool holdsUnfinishedChanges(const std::filesystem::path& path) {
    // The error_code overload keeps a missing side file from throwing. Only a side file that
    // exists and is non-empty counts.
    std::error_code ec;
    for (const char* companion : {"-wal", "-journal"}) {
        std::filesystem::path side = path;
        side += companion;
        const auto size = std::filesystem::file_size(side, ec);
        if (!ec && size > 0) {
            return true;
        }
    }
    return false;
}

// Another program's hold throws InUseError.
FileHold holdFile(const std::filesystem::path& path, bool write, bool create) {
    // An empty result means another program holds the file.
    auto hold = FileHold::take(path, write ? FileHold::Access::Write : FileHold::Access::Read,
                               create);
    if (!hold) {
        throw InUseError("Το αρχείο πίνακα " + utf8Of(path) + " είναι ανοιχτό σε άλλο πρόγραμμα.");
    }
    return std::move(*hold);
}

}  // namespace

bool SqliteFile::writable(const std::filesystem::path& path) {
    return systemfiles::mayWrite(folderOf(path)) && systemfiles::mayWrite(path);
}

// The order matters: permission checks, then the unfinished-changes check, then the hold, then the
// open, so a refusal happens before any lock is taken.
SqliteFile::SqliteFile(const std::filesystem::path& path, Mode mode, Sharing sharing)
    : mPath(path), mSharing(sharing) {
    const bool folderWritable = systemfiles::mayWrite(folderOf(path));
    // A file about to be created is counted as writable, since only its folder exists yet.
    const bool fileWritable = mode == Mode::Create || systemfiles::mayWrite(path);
    if (sharing == Sharing::Exclusive && !(folderWritable && fileWritable)) {
        throw SqliteError(SQLITE_READONLY,
                          "Το αρχείο πίνακα " + utf8Of(path) + cannotBeWritten(EROFS));
    }
    // Read where it stands, as in an installed copy whose folders belong to another user.
    const bool installedCopy = sharing == Sharing::Shared && !folderWritable;
    const bool readInPlace = installedCopy || sharing == Sharing::FileAlone;
    // An immutable read would skip the changes waiting in the side file, so the constructor
    // refuses instead of showing stale records.
    if (installedCopy && holdsUnfinishedChanges(path)) {
        throw SqliteError(SQLITE_READONLY,
                          "Το αρχείο πίνακα " + utf8Of(path) +
                              " δεν μπορεί να διαβαστεί: έχει ανολοκλήρωτες αλλαγές και ο "
                              "φάκελός του είναι μόνο για ανάγνωση.");
    }
    // The file alone is this program's own look at a file it opens: it needs no hold.
    if (sharing != Sharing::FileAlone) {
        // mHold is declared before mDb, so it is destroyed after the connection has closed.
        mHold = holdFile(path, sharing == Sharing::Exclusive, mode == Mode::Create);
    }
    // A read in place opens read-only with URI parsing on, so the "file:" name and its immutable
    // parameter take effect.
    const int flags =
        SQLITE_OPEN_NOMUTEX |
        (readInPlace ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) |
        (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    const std::string name = readInPlace ? immutableUri(path) : utf8Of(path);
    const int rc = sqlite3_open_v2(name.c_str(), &mDb, flags, nullptr);
    // throwSqliteError always throws. The catch closes whatever handle SQLite returned, because
    // the destructor does not run for a constructor that throws.
    if (rc != SQLITE_OK) {
        try {
            throwSqliteError(mDb, "Το αρχείο πίνακα " + utf8Of(path) + " δεν ανοίγει: ");
        } catch (...) {
            sqlite3_close_v2(mDb);
            mDb = nullptr;
            throw;
        }
    }
    // Makes error codes carry their extended form, which throwSqliteError masks back to the
    // primary code.
    sqlite3_extended_result_codes(mDb, 1);
    if (mode == Mode::OpenExisting) {
        // A log that is not the file's own must not go into it when the connection closes.
        sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // Long enough for another program's passing read; a file held open stays held.
    sqlite3_busy_timeout(mDb, 300);
    // In this mode SQLite keeps a lock after the first access until the connection closes.
    if (sharing == Sharing::Exclusive) {
        exec("PRAGMA locking_mode=EXCLUSIVE");
    }
}

SqliteFile::~SqliteFile() {
    // The log object was built from this file, so it is destroyed before the connection it uses is
    // closed.
    mLog.reset();
    sqlite3_close_v2(mDb);
}

void SqliteFile::exec(std::string_view sql) {
    // A string_view need not end in a null character, so it is copied into a std::string first.
    if (sqlite3_exec(mDb, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throwSqliteError(mDb, "Σφάλμα στο αρχείο πίνακα " + utf8Of(mPath.filename()) + ": ");
    }
}

void SqliteFile::lockForWriting() {
    if (mSharing != Sharing::Exclusive) {
        throw EngineError("Το αρχείο πίνακα " + utf8Of(mPath) + " ανοίχτηκε μόνο για ανάγνωση.");
    }
    // An empty exclusive transaction forces SQLite to take the lock now. Because of the exclusive
    // locking mode set in the constructor, the lock stays held after COMMIT.
    exec("BEGIN EXCLUSIVE");
    exec("COMMIT");
    const auto identity = systemfiles::identityOf(mPath);
    if (!identity) {
        throw EngineError("Το αρχείο πίνακα " + utf8Of(mPath) + " δεν υπάρχει πια.");
    }
    // requireStillInPlace compares the path's identity against this value.
    mIdentity = *identity;
}

void SqliteFile::requireStillInPlace() const {
    if (systemfiles::identityOf(mPath) != mIdentity) {
        throw EngineError("Το αρχείο πίνακα " + utf8Of(mPath) +
                          " διαγράφηκε ή αντικαταστάθηκε ενώ ήταν ανοιχτό· η αλλαγή δεν "
                          "αποθηκεύτηκε.");
    }
}

void SqliteFile::takeOverLog() {
    mLog = std::make_unique<WriteAheadLog>(*this);
}

SqliteStatement SqliteFile::prepare(std::string_view sql) {
    // Returns by value even though copying is deleted; C++17's guaranteed copy elision makes this
    // compile.
    return SqliteStatement(mDb, sql);
}

std::int64_t SqliteFile::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(mDb);
}

bool SqliteFile::inTransaction() const {
    // SQLite's autocommit flag is zero only while a transaction is open.
    return sqlite3_get_autocommit(mDb) == 0;
}

}  // namespace dravin
