#include "engine/writeaheadlog.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/system/pathtext.h"
#include "engine/sqlitefile.h"

namespace dravin {
namespace {

// About what SQLite's own checkpoint would wait for, which this one replaces.
constexpr int kCheckpointFrames = 1000;

// The whole log into the file, the next write starting the log again from its beginning:
// the file is overwritten in place, not cut and grown again, which would cost every post.
bool checkpoint(sqlite3* db) {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
           SQLITE_OK;
}

// prior = the state the file holds (none in a file made before the states), state = ours.
constexpr const char* kMarkSql =
    "INSERT OR REPLACE INTO dravin_meta "
    "SELECT 'prior', coalesce((SELECT value FROM dravin_meta WHERE key = 'state'), '') "
    "UNION ALL SELECT 'state', dravin_log_state()";

struct States {
    std::string state;
    std::string prior;
};

States readStates(SqliteFile& file) {
    States s;
    auto st = file.prepare("SELECT key, value FROM dravin_meta WHERE key IN ('state', 'prior')");
    while (st.step()) {
        (st.columnText(0) == "state" ? s.state : s.prior) = st.columnText(1);
    }
    return s;
}

std::filesystem::path logOf(const std::filesystem::path& file) {
    return pathFromUtf8(utf8Of(file) + "-wal");
}

bool holdsLog(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(logOf(file), ec);
    return !ec && size > 0;
}

// The state the file holds without its log; nothing when the file alone is no table of ours
// (its check tells the user) or was left cut short by a killed checkpoint.
std::optional<std::string> stateOfFileAlone(const std::filesystem::path& path) {
    try {
        SqliteFile alone(path, SqliteFile::Mode::OpenExisting, SqliteFile::Sharing::FileAlone);
        return readStates(alone).state;
    } catch (const SqliteError& e) {
        if (e.meansForeignFile()) {
            return std::nullopt;
        }
        throw;
    }
}

// The states the last transaction of the log left; nothing when the log makes the file
// unreadable.
std::optional<States> statesThroughLog(SqliteFile& file) {
    try {
        return readStates(file);
    } catch (const SqliteError& e) {
        if (e.meansForeignFile()) {
            return std::nullopt;
        }
        throw;
    }
}

bool continues(const std::optional<States>& throughLog, const std::string& fileState) {
    // Equal states: nothing was committed to the log since the file last took it in.
    return throughLog && (throughLog->state == fileState || throughLog->prior == fileState);
}

// A connection of its own to look through the log, when the reader's would make SQLite's
// shared-memory index beside a log that may be refused: a first reader's does. Held alone
// while it looks, it makes none.
std::unique_ptr<SqliteFile> lookerFor(const SqliteFile& file) {
    std::error_code ec;
    if (file.sharing() != SqliteFile::Sharing::Shared ||
        std::filesystem::exists(pathFromUtf8(utf8Of(file.path()) + "-shm"), ec) ||
        !SqliteFile::writable(file.path())) {
        return nullptr;
    }
    return std::make_unique<SqliteFile>(file.path(), SqliteFile::Mode::OpenExisting);
}

void checkLog(SqliteFile& file) {
    const auto looker = lookerFor(file);
    SqliteFile& through = looker ? *looker : file;
    std::optional<States> throughLog;
    std::optional<std::string> fileState;
    // Both read in one read transaction: no other connection checkpoints in between.
    through.exec("BEGIN");
    try {
        throughLog = statesThroughLog(through);
        fileState = stateOfFileAlone(file.path());
        through.exec("COMMIT");
    } catch (...) {
        sqlite3_exec(through.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // A file that cannot be read alone, a table file no longer, cannot be checked. One made
    // before the states takes a log without them, or the one that first gave it states.
    if (!fileState || continues(throughLog, *fileState)) {
        return;
    }
    throw ForeignLogError("Το αρχείο καταγραφής " + utf8Of(logOf(file.path())) +
                          " δεν ανήκει στον πίνακα " + utf8Of(file.path()) +
                          " και έμεινε ανέγγιχτο· αν είναι αντίγραφο που ήρθε από αλλού, "
                          "μετακινήστε το σε άλλο φάκελο και δοκιμάστε ξανά.");
}

}  // namespace

void WriteAheadLog::requireOwnLog(SqliteFile& file) {
    if (holdsLog(file.path())) {
        checkLog(file);
    }
    sqlite3_db_config(file.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

WriteAheadLog::WriteAheadLog(SqliteFile& file) : mFile(file) {
    sqlite3* db = file.handle();
    const auto fail = [&] {
        throwSqliteError(db, "Σφάλμα στο αρχείο πίνακα " + utf8Of(file.path().filename()) + ": ");
    };
    // A killed writer's log, found to be the file's own: the file takes it in now, so that
    // the first mark of this connection stores the state the file holds as 'prior'.
    if (holdsLog(file.path()) && !checkpoint(db)) {
        fail();
    }
    startState();
    if (sqlite3_create_function_v2(db, "dravin_log_state", 0, SQLITE_UTF8, this, &stateFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail();
    }
    // Temporary triggers belong to this connection, not to the file. The first change of
    // the records after a checkpoint marks the log, in the change's own transaction, so
    // that a change rolled back takes its mark with it; the condition spares the others.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
        file.exec(std::string("CREATE TEMP TRIGGER dravin_log_") + change + " AFTER " + change +
                  " ON main.data WHEN (SELECT value FROM dravin_meta WHERE key = 'state') "
                  "IS NOT dravin_log_state() BEGIN " +
                  kMarkSql + "; END");
    }
    // Replaces SQLite's own checkpoint, which would not start a new state.
    sqlite3_wal_hook(db, &afterCommit, this);
    // A file made before the states gets them now, so that its log can be checked.
    if (readStates(file).state.empty()) {
        file.exec(kMarkSql);
    }
}

WriteAheadLog::~WriteAheadLog() {
    sqlite3_wal_hook(mFile.handle(), nullptr, nullptr);
}

void WriteAheadLog::startState() {
    unsigned char bytes[16];
    sqlite3_randomness(sizeof bytes, bytes);
    static const char* hex = "0123456789abcdef";
    mState.clear();
    for (const unsigned char b : bytes) {
        mState += hex[b >> 4];
        mState += hex[b & 15];
    }
}

void WriteAheadLog::stateFunction(sqlite3_context* context, int, sqlite3_value**) {
    const auto* self = static_cast<const WriteAheadLog*>(sqlite3_user_data(context));
    sqlite3_result_text(context, self->mState.c_str(), static_cast<int>(self->mState.size()),
                        SQLITE_TRANSIENT);
}

int WriteAheadLog::afterCommit(void* self, sqlite3* db, const char*, int frames) {
    // The log goes into the file whole, or the state stays: a log only partly taken in
    // still continues the state it started from. A failure is tried again after the
    // next commit.
    if (frames >= kCheckpointFrames && checkpoint(db)) {
        static_cast<WriteAheadLog*>(self)->startState();
    }
    return SQLITE_OK;
}

}  // namespace dravin
