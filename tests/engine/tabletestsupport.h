#pragma once

// What the tests of the table engine share: a plain look at a table file, the space and
// owner records they post, and a fixture with tables in a temporary folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/system/pathtext.h"
#include "engine/table.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "support/values.h"

namespace dravin::tabletest {

namespace fs = std::filesystem;
using test::I;
using test::R;
using test::readFile;
using test::T;
using test::TempDir;
using test::writeFile;

// A plain connection to a table file beside the engine: to tamper with a closed table's
// file, or, through diskCopy(), to see what the disk holds.
class RawDb {
public:
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open_v2(utf8Of(path).c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(mDb);
            throw std::runtime_error("cannot open " + utf8Of(path));
        }
    }
    RawDb(const fs::path& path, std::unique_ptr<TempDir> copyDir) : RawDb(path) {
        mCopyDir = std::move(copyDir);
    }
    ~RawDb() { sqlite3_close(mDb); }
    // Closing leaves the log beside the file, as a program killed before it would.
    void keepLog() { sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string message = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(message);
        }
    }

    // Each row as the text of its columns; NULL as "NULL".
    std::vector<std::vector<std::string>> query(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(mDb, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(mDb));
        }
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return rows;
    }

    std::string single(const std::string& sql) {
        const auto rows = query(sql);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }

private:
    std::unique_ptr<TempDir> mCopyDir;
    sqlite3* mDb = nullptr;
};

// What the disk holds now: a copy of the file and its log. An open table holds its
// file exclusively, so the copy is made beside SQLite, not through it.
inline RawDb diskCopy(const fs::path& path) {
    auto dir = std::make_unique<TempDir>();
    const fs::path copy = dir->path() / path.filename();
    // Files an open table holds are touched apart from it: a descriptor of such a file
    // closed by this process would drop the engine's locks.
    const bool copied = test::runApartFromLocks([&] {
        std::error_code ec;
        fs::copy_file(path, copy, ec);
        const fs::path log = pathFromUtf8(utf8Of(path) + "-wal");
        if (!ec && fs::exists(log)) {
            fs::copy_file(log, pathFromUtf8(utf8Of(copy) + "-wal"), ec);
        }
        return !ec;
    });
    if (!copied) {
        throw std::runtime_error("cannot copy " + utf8Of(path));
    }
    return RawDb(copy, std::move(dir));
}

inline int rowsOnDisk(const fs::path& path) {
    return std::stoi(diskCopy(path).single("SELECT count(*) FROM data"));
}

inline std::vector<std::string> storedFieldNames(const TableDef& d) {
    std::vector<std::string> names;
    for (const auto& f : d.fields) {
        names.push_back(f.name);
    }
    return names;
}

// "floor/kind/number" of the current space record, "-" for a blank part.
inline std::string spaceKey(Table& t) {
    std::string s;
    for (const char* name : {"IDfloor", "IDXoros", "NumberXoros"}) {
        const Field f = t.field(name);
        s += (s.empty() ? "" : "/") +
             (f.isNull() ? std::string("-") : std::to_string(f.asInteger()));
    }
    return s;
}

inline std::vector<std::string> spaceKeys(Table& t) {
    std::vector<std::string> keys;
    for (t.first(); !t.eof(); t.next()) {
        keys.push_back(spaceKey(t));
    }
    return keys;
}

inline void postSpace(Table& t, const Value& floor, const Value& kind, const Value& number,
                      const Value& area = Value()) {
    t.insert();
    t.field("IDfloor").setValue(floor);
    t.field("IDXoros").setValue(kind);
    t.field("NumberXoros").setValue(number);
    t.field("AreaClear").setValue(area);
    t.post();
}

inline void postOwner(Table& t, const char* name, int id) {
    t.append();
    t.field("Name").setString(name);
    t.field("ID").setInteger(id);
    t.post();
}

class CountingObserver : public TableObserver {
public:
    void tableAboutToReset(const Table&) override { ++aboutToReset; }
    void tableReset(const Table&) override { ++reset; }
    void rowInserted(const Table&, int) override { ++rowEvents; }
    void rowRemoved(const Table&, int) override { ++rowEvents; }
    void rowMoved(const Table&, int, int) override { ++rowEvents; }
    void rowChanged(const Table&, int) override { ++rowEvents; }
    int aboutToReset = 0;
    int reset = 0;
    int rowEvents = 0;
};

class TableTest : public ::testing::Test {
protected:
    std::unique_ptr<Table> makeTable(const std::string& component, TableDef def,
                                     const std::string& name, bool create = true) {
        auto t = std::make_unique<Table>(component, std::move(def));
        t->setDirectory(mDir.path());
        t->setTableName(name);
        if (create) {
            t->createTable();
            t->open();
        }
        return t;
    }
    std::unique_ptr<Table> spaces(const std::string& name = "TestDravin_DRAVIN") {
        return makeTable("DravinT", dravinTableDef(), name);
    }
    std::unique_ptr<Table> owners(const std::string& name = "TestOwner_DRAVIN") {
        return makeTable("OwnersT", ownersTableDef(), name);
    }

    TempDir mDir;
};

}  // namespace dravin::tabletest
