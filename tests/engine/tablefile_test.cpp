// The table file: creation, foreign files, deletion, emptying, the language driver, crash
// safety, other programs, and the file taken away under an open table.

#include "engine/table.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "tabletestsupport.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

using namespace tabletest;

// ---------------------------------------------------------------- files

struct DefCase {
    const char* label;
    TableDef (*make)();
};

// Each instance gets one table definition from the list in the instantiation below, so the same
// creation checks run against every definition.
class CreateTableTest : public TableTest, public ::testing::WithParamInterface<DefCase> {};

TEST_P(CreateTableTest, FileHoldsExactlyTheStoredFieldsInOrder) {
    const TableDef def = GetParam().make();
    // Passing false leaves the table uncreated and closed, so the test can watch exists() go from
    // false to true around createTable().
    auto t = makeTable("T", def, "Created_DRAVIN", false);
    EXPECT_FALSE(t->exists());
    t->createTable();
    EXPECT_TRUE(t->exists());
    // The file name is the table name with ".DB" added, placed in the fixture's temporary folder.
    EXPECT_EQ(t->filePath(), mDir / "Created_DRAVIN.DB");

    // The table is closed here, but the check still goes through a copy of the file, the same way
    // as checks on open tables.
    RawDb db = diskCopy(t->filePath());
    std::vector<std::string> onDisk;
    for (const auto& row : db.query("PRAGMA table_info(data)")) {
        onDisk.push_back(row[1]);
    }
    EXPECT_EQ(onDisk, storedFieldNames(def));
    // These names must not appear among the stored columns; each failure prints the offending
    // name.
    for (const char* lookup : {"Name1Floor", "NameXoros", "NameOwner"}) {
        EXPECT_EQ(std::find(onDisk.begin(), onDisk.end(), lookup), onDisk.end()) << lookup;
    }
    EXPECT_EQ(db.single("SELECT count(*) FROM data"), "0");
    // Creation must leave no file with the ".creating" suffix beside the table.
    EXPECT_FALSE(fs::exists(mDir / "Created_DRAVIN.DB.creating"));

    // A freshly created table opens empty, with the cursor at both ends at once.
    t->open();
    EXPECT_TRUE(t->isOpen());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    t->close();
    EXPECT_FALSE(t->isOpen());
}

// The third argument names each instance after its label, such as
// "Table/CreateTableTest.FileHoldsExactlyTheStoredFieldsInOrder/Floor".
INSTANTIATE_TEST_SUITE_P(Table, CreateTableTest,
                         ::testing::Values(DefCase{"Floor", floorTableDef},
                                           DefCase{"Xoros", xorosTableDef},
                                           DefCase{"Owners", ownersTableDef},
                                           DefCase{"Dravin", dravinTableDef},
                                           DefCase{"GenData", genDataTableDef}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TableTest, CreateRefusesAnExistingTable) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    t->close();
    // The file already holds a record, and createTable() must not replace it; the reopen below
    // shows the record survived.
    EXPECT_THROW(t->createTable(), EngineError);
    t->open();
    EXPECT_EQ(t->recordCount(), 1);
}

TEST_F(TableTest, OpeningAMissingTableFails) {
    auto t = makeTable("DravinT", dravinTableDef(), "Nothing_DRAVIN", false);
    // A failed open must not create the file, which is why exists() is still false at the end.
    EXPECT_THROW(t->open(), EngineError);
    EXPECT_FALSE(t->isOpen());
    EXPECT_THROW(t->languageDriver(), EngineError);
    EXPECT_FALSE(t->exists());
}

TEST_F(TableTest, NameWithExtensionAddressesTheSameFile) {
    auto t = spaces("Ext_DRAVIN");
    t->close();
    // The table name is given with the ".DB" suffix already on it, yet it must resolve to the same
    // path and not to "Ext_DRAVIN.DB.DB".
    auto u = makeTable("DravinT1", dravinTableDef(), "Ext_DRAVIN.DB", false);
    EXPECT_EQ(u->filePath(), t->filePath());
    EXPECT_TRUE(u->exists());
}

TEST_F(TableTest, SettingsChangeOnlyWhileClosed) {
    auto t = spaces();
    // Directory, name and read-only flag may only change while the table is closed; each attempt
    // throws logic_error and leaves the old value in place.
    EXPECT_THROW(t->setReadOnly(true), std::logic_error);
    EXPECT_THROW(t->setDirectory("/"), std::logic_error);
    EXPECT_THROW(t->setTableName("Other"), std::logic_error);
    EXPECT_FALSE(t->readOnly());
    EXPECT_EQ(t->directory(), mDir.path());
}

TEST_F(TableTest, ReadOnlyTableRefusesEveryChange) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1), R(12.5));
    t->close();
    t->setReadOnly(true);
    t->open();
    ASSERT_TRUE(t->readOnly());
    EXPECT_DOUBLE_EQ(t->field("AreaClear").asFloat(), 12.5);

    // A second, writable table supplies records, so the batch move below is refused for the
    // read-only target and not for an empty source.
    auto source = spaces("Source_DRAVIN");
    postSpace(*source, I(2), I(10), I(1));
    EXPECT_THROW(t->edit(), EngineError);
    EXPECT_THROW(t->insert(), EngineError);
    EXPECT_THROW(t->append(), EngineError);
    EXPECT_THROW(t->remove(), EngineError);
    EXPECT_THROW(t->emptyTable(), EngineError);
    EXPECT_THROW(t->batchMoveFrom(*source, BatchMode::AppendUpdate), EngineError);
    EXPECT_THROW(t->field("AreaClear").setFloat(1.0), std::logic_error);  // not editing
    // None of the refused calls may leave the table in an edit or insert state.
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(spaceKeys(*t), std::vector<std::string>{"1/10/1"});

    t->close();
    t->setReadOnly(false);
    t->open();
    t->edit();
    t->field("AreaClear").setFloat(3.0);
    t->post();
    // The float 3.0 comes back from SQLite as the text "3.0".
    EXPECT_EQ(diskCopy(t->filePath()).single("SELECT AreaClear FROM data"), "3.0");
}

struct ForeignCase {
    const char* label;
    void (*make)(const fs::path& file);
};

// Writes 3000 bytes from a fixed formula, so each run produces the same file; i=0 gives byte 0 and
// i=1 gives 7919 % 251 = 138. The first byte is therefore not the "S" that starts an SQLite
// header.
void writeGarbage(const fs::path& p) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes += static_cast<char>((i * 7919) % 251);
    }
    writeFile(p, bytes);
}
void writeEmpty(const fs::path& p) {
    writeFile(p, "");
}
// A genuine SQLite file with a "data" table, but with columns and a row of its own, so only the
// schema check can refuse it.
void writeForeignSqlite(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(utf8Of(p).c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE data(IDfloor INTEGER, Other TEXT); INSERT INTO data VALUES(1, 'x');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
void writeOtherTableOfOurs(const fs::path& p) {
    // One of our files, but with the fields of the floor table.
    Table floors("FloorT", floorTableDef());
    // The name passed in already carries the extension, which setTableName accepts.
    floors.setDirectory(p.parent_path());
    floors.setTableName(p.filename().string());
    floors.createTable();
}

class ForeignFileTest : public TableTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFileTest, IsRefusedAndLeftByteIdentical) {
    // The foreign file is written at exactly the path this uncreated table would use.
    auto t = makeTable("DravinT", dravinTableDef(), "Foreign_DRAVIN", false);
    GetParam().make(t->filePath());
    const std::string before = readFile(t->filePath());

    // Only EngineError counts as a refusal, and its message must name the file; any other
    // exception escapes and fails the test.
    const auto expectRefused = [&](const char* what, auto&& operation) {
        try {
            operation();
            ADD_FAILURE() << what << " accepted a foreign file";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("Foreign_DRAVIN"), std::string::npos)
                << what << ": " << e.what();
        }
    };
    expectRefused("open", [&] { t->open(); });
    EXPECT_FALSE(t->isOpen());
    expectRefused("create", [&] { t->createTable(); });
    expectRefused("applyLanguageDriver", [&] { t->applyLanguageDriver(kLanguageDriver); });
    expectRefused("languageDriver", [&] { t->languageDriver(); });
    expectRefused("emptyTable", [&] { t->emptyTable(); });
    // The source is a separate, valid table, so the batch move can fail only because of the
    // foreign target.
    auto source = spaces("Source_DRAVIN");
    postSpace(*source, I(1), I(10), I(1));
    expectRefused("batchMove", [&] { t->batchMoveFrom(*source, BatchMode::Copy); });

    // No refused operation may have written to the file, so it must still match the bytes read
    // before.
    EXPECT_EQ(readFile(t->filePath()), before);

    // The refused opens left nothing registered: the file, once replaced, opens.
    fs::remove(t->filePath());
    t->createTable();
    t->open();
    EXPECT_TRUE(t->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, ForeignFileTest,
                         ::testing::Values(ForeignCase{"Garbage", writeGarbage},
                                           ForeignCase{"Empty", writeEmpty},
                                           ForeignCase{"ForeignSqlite", writeForeignSqlite},
                                           ForeignCase{"OtherFields", writeOtherTableOfOurs}),
                         [](const auto& info) { return std::string(info.param.label); });

// A second Table object is refused on a file that another object in this process already has open.
TEST_F(TableTest, SecondComponentOnTheSameFileIsRefused) {
    auto t = spaces("Shared_DRAVIN");
    auto sameName = makeTable("DravinT1", dravinTableDef(), "Shared_DRAVIN", false);
    EXPECT_THROW(sameName->open(), EngineError);
    auto otherSpelling = makeTable("DravinT2", dravinTableDef(), "Shared_DRAVIN.DB", false);
    // "./sub/.." names the same folder as mDir. The directory is created only after the setter and
    // before open(), so the path is resolved when the table opens.
    otherSpelling->setDirectory(mDir.path() / "." / "sub" / "..");
    fs::create_directory(mDir / "sub");
    EXPECT_THROW(otherSpelling->open(), EngineError);
    // Deleting through the second object is refused as well, and the file stays in place.
    EXPECT_THROW(sameName->deleteTable(), EngineError);
    EXPECT_TRUE(t->exists());
    postSpace(*t, I(1), I(10), I(1));
    EXPECT_THROW(sameName->emptyTable(), EngineError);  // t would go on showing the record
    EXPECT_EQ(rowsOnDisk(t->filePath()), 1);

    // Once the first object closes, the second may open the file.
    t->close();
    sameName->open();
    EXPECT_TRUE(sameName->isOpen());
}

TEST_F(TableTest, DeleteTableRemovesCompanionFilesAndRefusesAnOpenTable) {
    auto t = spaces("Gone_DRAVIN");
    postSpace(*t, I(1), I(10), I(1));
    // Deleting an open table is a logic_error, unlike the EngineError for a file that is missing.
    EXPECT_THROW(t->deleteTable(), std::logic_error);  // the calling code's fault
    EXPECT_TRUE(t->exists());
    t->close();
    const std::string file = t->filePath().string();
    // These suffixes are the companion files SQLite may leave next to the database, and
    // deleteTable must remove each of them.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        writeFile(file + companion, "left behind");
    }
    // A file that only shares the stem must survive the deletion.
    writeFile(mDir / "Gone_DRAVIN.DVT", "marker");  // not a companion

    t->deleteTable();
    EXPECT_FALSE(t->exists());
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(file + companion)) << companion;
    }
    EXPECT_TRUE(fs::exists(mDir / "Gone_DRAVIN.DVT"));
    // A second delete finds no file and fails.
    EXPECT_THROW(t->deleteTable(), EngineError);
}

TEST_F(TableTest, EmptyTableOpenAndClosed) {
    auto t = spaces();
    for (int n = 1; n <= 3; ++n) {
        postSpace(*t, I(1), I(10), I(n));
    }
    // Emptying an open table moves its cursor to eof and removes every row from the disk.
    t->emptyTable();
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(rowsOnDisk(t->filePath()), 0);
    postSpace(*t, I(1), I(10), I(1));
    t->close();
    // The same works on a closed table, and the record posted at 268 is removed.
    t->emptyTable();
    EXPECT_EQ(rowsOnDisk(t->filePath()), 0);
    t->open();
    EXPECT_TRUE(t->isEmpty());
}

TEST_F(TableTest, LanguageDriverOnATableCreatedWithoutIt) {
    auto t = spaces("Driver_DRAVIN");
    postSpace(*t, I(1), I(10), I(1));
    t->close();
    // A table created without a driver reports the empty string.
    EXPECT_EQ(t->languageDriver(), "");
    t->applyLanguageDriver(kLanguageDriver);
    // kLanguageDriver reads back as "grcp437".
    EXPECT_EQ(t->languageDriver(), "grcp437");
    t->applyLanguageDriver(kLanguageDriver);  // a second time changes nothing
    // The table is closed, so the file is opened directly; applying the driver twice must leave a
    // single LANGDRIVER row in dravin_meta.
    EXPECT_EQ(
        RawDb(t->filePath()).single("SELECT count(*) FROM dravin_meta WHERE key = 'LANGDRIVER'"),
        "1");

    ApplyLanguageDriver(*t);  // the study helper leaves it open
    EXPECT_TRUE(t->isOpen());
    EXPECT_EQ(t->languageDriver(), "grcp437");
    EXPECT_EQ(spaceKeys(*t), std::vector<std::string>{"1/10/1"});
}

// ---------------------------------------------------------------- crash safety

// What one run of the poster acknowledged before it died.
struct PosterRun {
    // Set from the last "P n" line the poster printed, as n + 1.
    int acknowledged = 0;  // records 0 .. acknowledged-1 were posted
    // Set from the last "C n" line, taken as a count of records.
    int committed = 0;     // records 0 .. committed-1 were committed by a resume
};

// Starts the poster, kills it after killAfter acknowledgements, and reads all it said.
PosterRun runPosterAndKill(const fs::path& dir, int count, int batch, int killAfter) {
    // CRASH_POSTER is a helper program; it gets the folder, the number of records to post and the
    // batch size as arguments.
    test::ChildProcess poster(
        {CRASH_POSTER, dir.string(), std::to_string(count), std::to_string(batch)});
    PosterRun run;
    bool killed = false;
    // What is already in the pipe after the kill is still read.
    while (const auto line = poster.readLine()) {
        // Each line is a letter, one separator character and a number, so substr(2) keeps the
        // number; "P 4" sets acknowledged to 5.
        const int value = std::stoi(line->substr(2));
        if ((*line)[0] == 'P') {
            run.acknowledged = value + 1;
        } else if ((*line)[0] == 'C') {
            run.committed = value;
        }
        // Only the first time the threshold is reached sends the kill; lines already sent keep
        // updating run until readLine() returns nothing.
        if (!killed && run.acknowledged >= killAfter) {
            poster.kill();
            killed = true;
        }
    }
    // This also stops a poster whose output ended before killAfter was reached; wait() then reaps
    // the process.
    poster.kill();
    poster.wait();
    return run;
}

// Numbers of the poster's records that the table holds, in posting order.
std::vector<int> postedRecordsOnDisk(const fs::path& dir, int count) {
    Table t("DravinT", dravinTableDef());
    t.setDirectory(dir);
    t.setTableName("CrashDravin_DRAVIN");
    t.open();
    std::vector<int> numbers;
    for (t.first(); !t.eof(); t.next()) {
        // The poster stores record n with NumberXoros equal to count - n; with count 100000, a
        // value of 99997 gives n = 3.
        const int n = count - t.field("NumberXoros").asInteger();
        EXPECT_DOUBLE_EQ(t.field("AreaClear").asFloat(), n + 0.5);
        EXPECT_EQ(t.field("Name2Floor").asString(), "Α");
        numbers.push_back(n);
    }
    // Sorting makes the result comparable with firstNumbers() whatever order the cursor walks the
    // records in.
    std::sort(numbers.begin(), numbers.end());
    // The table takes posts again after the crash.
    postSpace(t, I(2), I(10), I(1));
    return numbers;
}

// Returns 0 .. n-1; firstNumbers(3) is {0, 1, 2}, and firstNumbers(0) is empty.
std::vector<int> firstNumbers(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<size_t>(i)] = i;
    }
    return v;
}

// Kills come after at most 60 acknowledgements, so the poster never finishes its run.
constexpr int kPosterCount = 100000;  // more than any run gets to post

TEST(TableCrashTest, EveryAcknowledgedPostSurvivesAKill) {
    // The seed is fresh each run and is traced, so a failing round can be reproduced.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 10; ++round) {
        TempDir dir;
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(random);
        SCOPED_TRACE("kill after " + std::to_string(killAfter));
        // A batch of 0 is passed to the poster.
        const PosterRun run = runPosterAndKill(dir.path(), kPosterCount, 0, killAfter);
        ASSERT_GE(run.acknowledged, killAfter);
        const std::vector<int> onDisk = postedRecordsOnDisk(dir.path(), kPosterCount);
        // Every acknowledged record, and at most the one whose post was under way.
        const bool oneMore = onDisk == firstNumbers(run.acknowledged + 1);
        EXPECT_TRUE(onDisk == firstNumbers(run.acknowledged) || oneMore)
            << onDisk.size() << " records on disk, " << run.acknowledged << " acknowledged";
    }
}

TEST(TableCrashTest, KillDuringASuspensionLeavesACommittedState) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kBatch = 7;
    for (int round = 0; round < 10; ++round) {
        TempDir dir;
        const int killAfter = std::uniform_int_distribution<int>(1, 60)(random);
        SCOPED_TRACE("kill after " + std::to_string(killAfter));
        const PosterRun run = runPosterAndKill(dir.path(), kPosterCount, kBatch, killAfter);
        ASSERT_GE(run.acknowledged, killAfter);
        const std::vector<int> onDisk = postedRecordsOnDisk(dir.path(), kPosterCount);
        // Records held on disk are compared against the poster's report.
        const int held = static_cast<int>(onDisk.size());
        // Whole suspensions only: those reported committed, perhaps the next one too.
        EXPECT_EQ(onDisk, firstNumbers(held));
        EXPECT_EQ(held % kBatch, 0) << held;
        EXPECT_GE(held, run.committed);
        EXPECT_LE(held, run.committed + kBatch);
        EXPECT_LE(held, run.acknowledged);
    }
}

// ---------------------------------------------------------------- other programs

class TableSharingTest : public ::testing::Test {
protected:
    // Every test starts from a created file holding record 1/10/1. The local table goes out of
    // scope here, and the tests open the file again through new objects.
    void SetUp() override {
        auto t = table();
        t->createTable();
        t->open();
        postSpace(*t, I(1), I(10), I(1));
    }

    // A fresh, unopened Table on the shared file each call, so every refusal below is tried by a
    // new object.
    std::unique_ptr<Table> table(bool readOnly = false) {
        auto t = std::make_unique<Table>("DravinT", dravinTableDef());
        t->setDirectory(mDir.path());
        t->setTableName("Shared_DRAVIN");
        t->setReadOnly(readOnly);
        return t;
    }

    // Another program holding the table; it has it open once this returns.
    std::unique_ptr<test::ChildProcess> holder(const char* mode, const char* post = nullptr) {
        std::vector<std::string> args{TABLE_HOLDER, mDir.path().string(), "Shared_DRAVIN", mode};
        if (post) {
            args.push_back(post);
        }
        auto child = std::make_unique<test::ChildProcess>(args);
        EXPECT_EQ(child->readLine(), "open");
        if (post) {
            EXPECT_EQ(child->readLine(), "posted");
        }
        return child;
    }

    // Only InUseError with the in-use message for Shared_DRAVIN.DB counts as a refusal.
    static void expectInUse(const std::function<void()>& action) {
        try {
            action();
            ADD_FAILURE() << "not refused";
        } catch (const InUseError& e) {
            EXPECT_NE(
                std::string(e.what()).find("Shared_DRAVIN.DB είναι ανοιχτό σε άλλο πρόγραμμα."),
                std::string::npos)
                << e.what();
        }
    }

    TempDir mDir;
};

TEST_F(TableSharingTest, ATableAProgramMayWriteIsRefusedToEveryOther) {
    // The holder posts record 2 and keeps the table open for writing until its input is closed.
    auto other = holder("write", "2");
    expectInUse([&] { table()->open(); });
    // Even a read-only open is refused while another program may write.
    expectInUse([&] { table(true)->open(); });
    expectInUse([&] { table()->languageDriver(); });
    expectInUse([&] { table()->applyLanguageDriver("other"); });
    expectInUse([&] { table()->emptyTable(); });
    expectInUse([&] { table()->deleteTable(); });
    // Closing its input lets the holder close the table and exit with 0.
    other->closeInput();
    EXPECT_EQ(other->wait(), 0);

    // Nothing was lost on either side, and the table is free again.
    auto t = table();
    t->open();
    // Record 2 from the other program sits beside record 1 from SetUp.
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/2"}));
    postSpace(*t, I(1), I(10), I(3));

    // The other way round: the program that comes second is refused.
    test::ChildProcess second({TABLE_HOLDER, mDir.path().string(), "Shared_DRAVIN", "read"});
    const auto said = second.readLine();
    ASSERT_TRUE(said);
    EXPECT_NE(said->find("refused Το αρχείο πίνακα"), std::string::npos) << *said;
    EXPECT_NE(said->find("είναι ανοιχτό σε άλλο πρόγραμμα."), std::string::npos) << *said;
    EXPECT_EQ(second.wait(), 1);
}

// The process's own locks on a file go when any descriptor of it closes in the process,
// as when a file dialog reads the folder; the table stays held all the same, from writers
// and readers.
TEST_F(TableSharingTest, AWrittenTableStaysHeldWhenTheProcessClosesAnotherDescriptorOfIt) {
    auto t = table();
    t->open();
    // Opening and closing a second descriptor of the file inside this process must not free the
    // table for other programs.
    std::FILE* another = systemfiles::open(t->filePath(), "rb");
    ASSERT_TRUE(another);
    std::fclose(another);
    for (const char* mode : {"write", "read"}) {
        test::ChildProcess other({TABLE_HOLDER, mDir.path().string(), "Shared_DRAVIN", mode});
        const auto said = other.readLine();
        ASSERT_TRUE(said);
        EXPECT_NE(said->find("είναι ανοιχτό σε άλλο πρόγραμμα."), std::string::npos)
            << mode << ": " << *said;
        other.closeInput();
        EXPECT_EQ(other.wait(), 1) << mode;
    }
    // The table also still accepts posts after the other descriptor was closed.
    postSpace(*t, I(1), I(10), I(2));
    t->close();
    // After close() a writer is let in again.
    auto other = holder("write", "3");  // free once closed
    other->closeInput();
    EXPECT_EQ(other->wait(), 0);
}

// A read-only open succeeds beside another reader, but a writable one is refused.
TEST_F(TableSharingTest, ReadersShareATableNoOneWrites) {
    auto other = holder("read");
    auto reader = table(true);
    reader->open();
    EXPECT_EQ(spaceKeys(*reader), std::vector<std::string>{"1/10/1"});
    reader->close();
    expectInUse([&] { table()->open(); });  // the other program reads
    other->closeInput();
    EXPECT_EQ(other->wait(), 0);
    table()->open();
}

TEST_F(TableSharingTest, AKilledProgramLeavesTheTableFreeWithItsPosts) {
    auto other = holder("write", "2");
    other->kill();
    // wait() reports -1 for the killed holder; its acknowledged post of record 2 is still in the
    // file.
    EXPECT_EQ(other->wait(), -1);
    auto t = table();
    t->open();
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/2"}));
}

// ---------------------------------------------------------------- the file under an open table

// Posts after the file was removed or replaced would go to a file no one can see any more.
TEST(TableFileGoneTest, PostsAfterTheFileWasRemovedOrReplacedAreRefused) {
    // The same checks run once with the file just removed, and once with a file of garbage put in
    // its place.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TempDir dir;
        Table t("DravinT", dravinTableDef());
        t.setDirectory(dir.path());
        t.setTableName("Gone_DRAVIN");
        t.createTable();
        t.open();
        postSpace(t, I(1), I(10), I(1));
        // Another program (or the user) removes or swaps the file.
        const fs::path file = t.filePath();
        // The file is removed away from the table's locks, as another program would; if removal
        // fails, the test is skipped.
        const bool removed = test::runApartFromLocks([&] {
            std::error_code ec;
            if (!fs::remove(file, ec)) {
                return false;
            }
            if (replaced) {
                writeFile(file, "garbage");
            }
            return true;
        });
        if (!removed) {
            // GTEST_SKIP returns from the whole test, so neither round runs after it.
            GTEST_SKIP() << "the system removes no file a program holds open (Windows)";
        }

        try {
            postSpace(t, I(1), I(10), I(2));
            ADD_FAILURE() << "post accepted";
        } catch (const EngineError& e) {
            EXPECT_NE(
                std::string(e.what()).find(
                    "διαγράφηκε ή αντικαταστάθηκε ενώ ήταν ανοιχτό· η αλλαγή δεν αποθηκεύτηκε."),
                std::string::npos)
                << e.what();
        }
        // The refused post keeps the insert state and the typed values; cancel() ends it before
        // the next steps.
        EXPECT_EQ(t.state(), TableState::Insert);  // the typed record stays
        t.cancel();
        // Posts grouped in a transaction are refused at its commit; left without a
        // commit, the transaction ends without throwing.
        {
            // Inside a write group the post itself goes through, and the refusal comes at
            // commit().
            TableWriteGroup writes(t);
            postSpace(t, I(1), I(10), I(3));
            EXPECT_THROW(writes.commit(), EngineError);
        }
        // A group destroyed without a commit must not throw, even on the lost file.
        EXPECT_NO_THROW({
            TableWriteGroup writes(t);
            postSpace(t, I(1), I(10), I(4));
        });
        // Only record 1, posted before the file went, is counted; the refused posts from 545, 560
        // and 564 are not.
        EXPECT_EQ(t.recordCount(), 1);  // the memory shows what the file held
        t.close();
        // Closing must not recreate the removed file or overwrite the replacement.
        if (replaced) {
            EXPECT_EQ(readFile(file), "garbage");  // what stands there now is left alone
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

}  // namespace
}  // namespace dravin
