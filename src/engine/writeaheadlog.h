#pragma once

#include <string>

#include "base/errors.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace dravin {

class SqliteFile;

// A write-ahead log beside a table file that does not continue it: the file and the log
// were left as they were.
class ForeignLogError : public EngineError {
public:
    using EngineError::EngineError;
};

// The write-ahead log SQLite keeps beside a table file (NAME.DB-wal), tied to the file it
// continues.
//
// SQLite applies whatever log it finds beside a file, and the next checkpoint makes that
// permanent: a log copied in from another copy of the table, or from another table, would
// turn the table into a mix of both. So a table file holds in its dravin_meta a random
// 'state', and 'prior', the state its log continues from. The first change of the records
// after each checkpoint marks the log with prior = the state the file holds and a state of
// its own; a log whose states meet neither way the state of the file alone is not the file's.
class WriteAheadLog {
public:
    // Throws ForeignLogError when the log beside the file holds changes that do not continue
    // it. Otherwise lets the connection checkpoint the log when it closes, which SqliteFile
    // holds back until this check has run.
    static void requireOwnLog(SqliteFile& file);

    // Takes over the log of a connection that holds the file for writing: applies what a
    // killed writer left, marks the log on every way of changing the records, and
    // checkpoints it as it grows, starting a new state each time.
    explicit WriteAheadLog(SqliteFile& file);
    ~WriteAheadLog();
    WriteAheadLog(const WriteAheadLog&) = delete;
    WriteAheadLog& operator=(const WriteAheadLog&) = delete;

private:
    void startState();
    static void stateFunction(sqlite3_context* context, int, sqlite3_value**);
    static int afterCommit(void* self, sqlite3* db, const char*, int frames);

    SqliteFile& mFile;
    std::string mState;  // the state of the writes since the last checkpoint
};

}  // namespace dravin
