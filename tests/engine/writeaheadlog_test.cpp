// The write-ahead log beside a table file: a log that is not the table's own is refused and
// left as it is, with the table; the log the table's own writer left when it was killed is
// taken in.

#include "engine/writeaheadlog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "engine/table.h"
#include "study/tabledefinitions.h"
#include "support/tempdir.h"
#include "tabletestsupport.h"

namespace dravin {
namespace {

using namespace tabletest;

const std::string kTable = "StudyDravin_DRAVIN";

fs::path fileOf(const fs::path& dir, const std::string& table) {
    return dir / (table + ".DB");
}

fs::path logOf(const fs::path& dir, const std::string& table) {
    return dir / (table + ".DB-wal");
}

std::unique_ptr<Table> spaceTable(const fs::path& dir, const std::string& name,
                                  bool readOnly = false) {
    auto t = std::make_unique<Table>("DravinT", dravinTableDef());
    t->setDirectory(dir);
    t->setTableName(name);
    t->setReadOnly(readOnly);
    return t;
}

// Posts spaces numbered from .. to-1. A writer that dies is killed with the table open: its
// log keeps the posts; one that lives closes the table, which takes the log in.
void postSpaces(const fs::path& dir, const std::string& name, int from, int to, bool dies = false) {
    const auto post = [&] {
        auto t = spaceTable(dir, name);
        if (!t->exists()) {
            t->createTable();
        }
        t->open();
        for (int n = from; n < to; ++n) {
            postSpace(*t, I(1), I(10), I(n));
        }
        if (dies) {
            std::_Exit(0);
        }
        return true;
    };
    ASSERT_TRUE(dies ? test::inForkedChild(post) : post());
    ASSERT_EQ(dies, fs::exists(logOf(dir, name)) && fs::file_size(logOf(dir, name)) > 0);
}

std::vector<std::string> keysOf(const fs::path& dir, const std::string& name) {
    auto t = spaceTable(dir, name, true);
    t->open();
    return spaceKeys(*t);
}

// ---------------------------------------------------------------- a log not the table's own

// Makes, beside the table kTable in dir, a log that is not its own somewhere in elsewhere.
struct ForeignLogCase {
    const char* label;
    fs::path (*make)(const fs::path& dir, const fs::path& elsewhere);
};

// From a copy of the table, after both the table and the copy were written and closed: the
// copy's writer is killed after one way of writing.
fs::path logOfACopyWrittenBy(const fs::path& dir, const fs::path& elsewhere,
                             void (*write)(Table&)) {
    fs::copy_file(fileOf(dir, kTable), fileOf(elsewhere, kTable));
    postSpaces(dir, kTable, 10, 11);
    postSpaces(elsewhere, kTable, 20, 21);
    EXPECT_TRUE(test::inForkedChild([&] {
        auto t = spaceTable(elsewhere, kTable);
        t->open();
        write(*t);
        std::_Exit(0);
        return true;
    }));
    return logOf(elsewhere, kTable);
}

void postOne(Table& t) {
    postSpace(t, I(1), I(10), I(21));
}

fs::path logOfACopy(const fs::path& dir, const fs::path& elsewhere) {
    return logOfACopyWrittenBy(dir, elsewhere, postOne);
}

// From another space table of the study.
fs::path logOfATableOfTheSameKind(const fs::path& dir, const fs::path&) {
    postSpaces(dir, "StudyOther_DRAVIN", 1, 3);
    postSpaces(dir, "StudyOther_DRAVIN", 3, 5, true);
    return logOf(dir, "StudyOther_DRAVIN");
}

// From the owners' table of the study.
fs::path logOfATableOfAnotherKind(const fs::path& dir, const fs::path&) {
    EXPECT_TRUE(test::inForkedChild([&] {
        Table owners("OwnersT", ownersTableDef());
        owners.setDirectory(dir);
        owners.setTableName("StudyOwner_DRAVIN");
        owners.createTable();
        owners.open();
        postOwner(owners, "Α", 1);
        std::_Exit(0);
        return true;
    }));
    return logOf(dir, "StudyOwner_DRAVIN");
}

// The writers these tests kill are forked children.
class KilledWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::canFork()) {
            GTEST_SKIP() << "a writer killed with the table open is a forked child; no fork here";
        }
    }
};

// The table's folder, and another for copies and what is moved away.
class TwoFoldersTest : public KilledWriterTest {
protected:
    TempDir mDir;
    TempDir mElsewhere;
};

class ForeignLogTest : public TwoFoldersTest,
                       public ::testing::WithParamInterface<ForeignLogCase> {};

TEST_P(ForeignLogTest, IsRefusedAndLeftAsItIsWithTheTable) {
    const fs::path dir = mDir.path();
    postSpaces(dir, kTable, 1, 4);
    const fs::path foreign = GetParam().make(dir, mElsewhere.path());
    const std::vector<std::string> keys = keysOf(dir, kTable);
    const fs::path log = logOf(dir, kTable);
    fs::copy_file(foreign, log);
    const auto before = test::filesOf(dir);
    const std::string sentence =
        "Το αρχείο καταγραφής " + log.string() + " δεν ανήκει στον πίνακα " +
        fileOf(dir, kTable).string() +
        " και έμεινε ανέγγιχτο· αν είναι αντίγραφο που ήρθε από αλλού, μετακινήστε το σε άλλο "
        "φάκελο και δοκιμάστε ξανά.";

    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"open", [&] { spaceTable(dir, kTable)->open(); }},
        {"open read-only", [&] { spaceTable(dir, kTable, true)->open(); }},
        {"languageDriver", [&] { spaceTable(dir, kTable)->languageDriver(); }},
        {"applyLanguageDriver", [&] { spaceTable(dir, kTable)->applyLanguageDriver("other"); }},
        {"emptyTable", [&] { spaceTable(dir, kTable)->emptyTable(); }},
        {"deleteTable", [&] { spaceTable(dir, kTable)->deleteTable(); }},
    };
    for (const auto& [what, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << what << " took the log";
        } catch (const ForeignLogError& e) {
            EXPECT_EQ(e.what(), sentence) << what;
        }
        EXPECT_TRUE(test::filesOf(dir) == before) << what << " changed a file";
    }

    // Moved away, as the sentence says, the log leaves the table as it was.
    fs::rename(log, mElsewhere / "stray");
    auto t = spaceTable(dir, kTable);
    t->open();
    EXPECT_EQ(spaceKeys(*t), keys);
}

INSTANTIATE_TEST_SUITE_P(
    Log, ForeignLogTest,
    ::testing::Values(ForeignLogCase{"OfACopyOfTheTable", logOfACopy},
                      ForeignLogCase{"OfATableOfTheSameKind", logOfATableOfTheSameKind},
                      ForeignLogCase{"OfATableOfAnotherKind", logOfATableOfAnotherKind}),
    [](const auto& info) { return std::string(info.param.label); });

// Each way of writing marks the log of its copy, as the first write since the copy was opened.
struct WriteCase {
    const char* label;
    void (*write)(Table& t);
};

class MarkedLogTest : public TwoFoldersTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(MarkedLogTest, EveryWayOfWritingMarksTheLogAsTheCopysOwn) {
    const fs::path dir = mDir.path();
    postSpaces(dir, kTable, 1, 4);
    const fs::path foreign = logOfACopyWrittenBy(dir, mElsewhere.path(), GetParam().write);
    ASSERT_GT(fs::file_size(foreign), 0u);
    fs::copy_file(foreign, logOf(dir, kTable));
    const auto before = test::filesOf(dir);
    EXPECT_THROW(spaceTable(dir, kTable)->open(), ForeignLogError);
    EXPECT_TRUE(test::filesOf(dir) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Log, MarkedLogTest,
    ::testing::Values(WriteCase{"Post", postOne},
                      WriteCase{"EditPost",
                                [](Table& t) {
                                    t.first();
                                    t.edit();
                                    t.field("AreaClear").setFloat(5.0);
                                    t.post();
                                }},
                      WriteCase{"Remove",
                                [](Table& t) {
                                    t.last();
                                    t.remove();
                                }},
                      WriteCase{"GroupedPosts",
                                [](Table& t) {
                                    TableWriteGroup writes(t);
                                    DisplaySuspension suspended(t);
                                    postSpace(t, I(1), I(10), I(30));
                                    postSpace(t, I(1), I(10), I(31));
                                    writes.commit();
                                }},
                      WriteCase{"BatchMove",
                                [](Table& t) {
                                    auto source = spaceTable(t.directory(), "Source_DRAVIN");
                                    source->createTable();
                                    source->open();
                                    postSpace(*source, I(2), I(10), I(1));
                                    t.batchMoveFrom(*source, BatchMode::AppendUpdate);
                                }},
                      WriteCase{"EmptyTable", [](Table& t) { t.emptyTable(); }}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- the table's own log

// A writer that wrote the log full many times over, each time into the file, and was killed,
// then one that went on from the log it left and was killed too: the table takes what they
// left, every committed record with it.
class OwnLogTest : public KilledWriterTest {};

TEST_F(OwnLogTest, KilledWritersLeaveLogsTheTableTakesIn) {
    TempDir dir;
    constexpr int kSpaces = 6000;
    constexpr int kRounds = 40;
    ASSERT_TRUE(test::inForkedChild([&] {
        auto t = spaceTable(dir.path(), kTable);
        t->createTable();
        t->open();
        {
            TableWriteGroup writes(*t);
            for (int n = 0; n < kSpaces; ++n) {
                postSpace(*t, I(1), I(10), I(n), R(0.0));
            }
            writes.commit();
        }
        for (int round = 1; round <= kRounds; ++round) {
            TableWriteGroup writes(*t);
            for (t->first(); !t->eof(); t->next()) {
                t->edit();
                t->field("AreaClear").setFloat(round);
            }
            t->checkBrowseMode();
            writes.commit();
        }
        std::_Exit(0);
        return true;
    }));
    postSpaces(dir.path(), kTable, kSpaces, kSpaces + 1, true);

    auto t = spaceTable(dir.path(), kTable);
    t->open();
    EXPECT_EQ(t->recordCount(), kSpaces + 1);
    int lastRound = 0;
    for (t->first(); !t->eof(); t->next()) {
        lastRound += t->field("AreaClear").asFloat() == kRounds;
    }
    EXPECT_EQ(lastRound, kSpaces);
}

// A table made before the states, with the log an older program left: a reader takes it as
// it stands, and the first writer gives the table its states, so that from then on a log
// that is not its own is refused.
TEST_F(OwnLogTest, ATableMadeBeforeTheStatesTakesItsLogAndGetsThemFromItsFirstWriter) {
    TempDir dir;
    postSpaces(dir.path(), kTable, 1, 3);
    const fs::path file = fileOf(dir.path(), kTable);
    RawDb(file).exec("DELETE FROM dravin_meta WHERE key IN ('state', 'prior')");
    {
        RawDb older(file);
        older.keepLog();
        older.exec("INSERT INTO data(IDfloor, IDXoros, NumberXoros) VALUES(1, 10, 7)");
    }
    ASSERT_GT(fs::file_size(logOf(dir.path(), kTable)), 0u);

    const std::vector<std::string> keys{"1/10/1", "1/10/2", "1/10/7"};
    EXPECT_EQ(keysOf(dir.path(), kTable), keys);
    spaceTable(dir.path(), kTable)->open();
    EXPECT_EQ(keysOf(dir.path(), kTable), keys);

    postSpaces(dir.path(), "StudyOther_DRAVIN", 1, 2, true);
    fs::copy_file(logOf(dir.path(), "StudyOther_DRAVIN"), logOf(dir.path(), kTable));
    EXPECT_THROW(spaceTable(dir.path(), kTable)->open(), ForeignLogError);
}

}  // namespace
}  // namespace dravin
