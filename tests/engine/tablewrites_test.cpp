// Display suspension, grouped writes in a transaction and the batch moves.

#include "engine/table.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "tabletestsupport.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

using namespace tabletest;

// ---------------------------------------------------------------- display suspension

TEST_F(TableTest, NestedSuspensionResetsViewsOnceAtTheOutermostResume) {
    CountingObserver views;  // outlives the table, which tells it of its closing
    auto t = spaces();
    t->addObserver(&views);
    postSpace(*t, I(1), I(10), I(1));
    EXPECT_GT(views.rowEvents, 0);  // unsuspended, views hear each row
    // Zeroing the counts here means that every check below measures only what the suspension
    // itself announces.
    views = CountingObserver();

    // Only the first suspension warns the views. The nested one at the next call adds a level
    // without a second warning, so aboutToReset stays at 1 to the end.
    t->disableControls();
    EXPECT_EQ(views.aboutToReset, 1);
    t->disableControls();
    postSpace(*t, I(1), I(10), I(2));
    // This resume only undoes the inner level. Controls stay disabled, and the post and remove
    // that follow are still kept from the views.
    t->enableControls();
    EXPECT_TRUE(t->controlsDisabled());
    postSpace(*t, I(1), I(10), I(3));
    t->first();
    t->remove();
    // Neither the posts nor the remove made while suspended reset the views; only the outermost
    // resume does.
    EXPECT_EQ(views.reset, 0);
    t->enableControls();
    EXPECT_FALSE(t->controlsDisabled());
    EXPECT_EQ(views.aboutToReset, 1);
    EXPECT_EQ(views.reset, 1);
    // The views heard no row event for any change made while suspended. The single reset stands
    // for all of them.
    EXPECT_EQ(views.rowEvents, 0);
    t->enableControls();  // an unmatched resume does nothing
    EXPECT_EQ(views.reset, 1);
    t->removeObserver(&views);
}

// A nested group's commit writes nothing to the file. Only the outermost commit does.
TEST_F(TableTest, PostsInsideATransactionReachTheDiskAtTheOutermostCommit) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    {
        TableWriteGroup writes(*t);
        DisplaySuspension suspended(*t);
        {
            TableWriteGroup nested(*t);
            postSpace(*t, I(1), I(10), I(2));
            postSpace(*t, I(1), I(10), I(3));
            nested.commit();
        }
        // Memory already shows all three records, while the file still holds only the one posted
        // before the group began.
        EXPECT_EQ(t->recordCount(), 3);
        EXPECT_EQ(rowsOnDisk(t->filePath()), 1);
        writes.commit();
    }
    EXPECT_EQ(rowsOnDisk(t->filePath()), 3);
    t->close();
    t->open();
    EXPECT_EQ(t->recordCount(), 3);
}

TEST_F(TableTest, FailurePartWayThroughASuspensionKeepsEveryPostedRecord) {
    CountingObserver views;  // outlives the table, which tells it of its closing
    auto t = spaces();
    t->addObserver(&views);
    try {
        TableWriteGroup writes(*t);  // left without commit: the posts stay all the same
        DisplaySuspension suspended(*t);
        postSpace(*t, I(1), I(10), I(1));
        postSpace(*t, I(1), I(10), I(2));
        postSpace(*t, I(1), I(10), I(1));  // key violation ends the command
        FAIL() << "the duplicate was posted";
    } catch (const EngineError&) {
    }
    // Unwinding the suspension on the exception still resets the views once and lifts the
    // suspension.
    EXPECT_EQ(views.reset, 1);
    EXPECT_FALSE(t->controlsDisabled());
    // The two good posts reach the file even though the group never committed, and the duplicate
    // is not among them.
    EXPECT_EQ(rowsOnDisk(t->filePath()), 2);
    t->cancel();
    t->close();
    t->open();
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/2"}));
}

// SQLite gives up the whole transaction on some write errors (disk full, I/O error);
// RAISE(ROLLBACK) in a trigger does the same on demand.
void dropTransactionOn(const fs::path& file, const std::string& event, const std::string& when) {
    // The trigger fires before the given event only when the WHEN condition holds. The condition
    // text is spliced into the SQL as given, so it must be a valid expression over NEW.
    RawDb(file).exec("CREATE TRIGGER drop_all BEFORE " + event + " ON data WHEN " + when +
                     " BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END");
}

// Walks the table from first to eof and renders each record as key=AreaClear. It leaves the cursor
// at eof.
std::vector<std::string> spacesWithArea(Table& t) {
    std::vector<std::string> rows;
    for (t.first(); !t.eof(); t.next()) {
        rows.push_back(spaceKey(t) + "=" + t.field("AreaClear").asString());
    }
    return rows;
}

// Posts grouped in a transaction reach the file at its commit. When the file refuses
// them then (disk full, I/O), the commit reports it and the table shows what the file
// holds: the state before the transaction.
TEST_F(TableTest, GroupedWritesRefusedAtCommitLeaveTheMemoryAsTheDisk) {
    struct Case {
        const char* event;
        const char* when;
    };
    // In the INSERT case, posting NumberXoros 99 drops the transaction. In the UPDATE case,
    // writing AreaClear 99 into an existing record does.
    for (const Case& c :
         {Case{"INSERT", "NEW.NumberXoros = 99"}, Case{"UPDATE", "NEW.AreaClear = 99"}}) {
        SCOPED_TRACE(c.event);
        auto t = spaces(std::string("Lost") + c.event + "_DRAVIN");
        postSpace(*t, I(1), I(10), I(1), R(1.0));
        // The trigger goes in through a raw connection while the table is closed, and reopening
        // makes the table work on the altered file.
        t->close();
        dropTransactionOn(t->filePath(), c.event, c.when);
        t->open();
        const auto grouped = [&] {
            TableWriteGroup writes(*t);
            DisplaySuspension suspended(*t);
            postSpace(*t, I(1), I(10), I(2), R(2.0));
            t->first();
            t->edit();
            t->field("AreaClear").setFloat(99.0);
            postSpace(*t, I(1), I(10), I(99), R(3.0));
            writes.commit();
        };
        // Because the rollback drops the whole transaction, the 1/10/2 post made before the
        // refused write is lost as well. Memory then matches the file: only 1/10/1 with its area
        // 1.
        EXPECT_THROW(grouped(), EngineError);
        const std::vector<std::string> before = {"1/10/1=1"};
        EXPECT_EQ(spacesWithArea(*t), before);
        // After the refused commit, the table accepts and keeps new posts.
        postSpace(*t, I(1), I(10), I(3), R(3.0));  // still usable
        t->close();
        t->open();
        EXPECT_EQ(spacesWithArea(*t), (std::vector<std::string>{"1/10/1=1", "1/10/3=3"}));
    }
}

// ---------------------------------------------------------------- all or nothing

// What the writes a listener heard come to, record by record: the first image before
// and the last after; records that came back to where they started are left out.
class NetWrites : public TableWriteListener {
public:
    // Only the first call for a row keeps its before image, which is empty for an insert. Every
    // call replaces the after image, which is empty for a removal.
    void recordWritten(const Table&, std::int64_t rowId, const std::vector<Value>* before,
                       const std::vector<Value>* after) override {
        auto [it, fresh] = mNet.try_emplace(rowId);
        if (fresh) {
            it->second.first = before ? std::optional(*before) : std::nullopt;
        }
        it->second.second = after ? std::optional(*after) : std::nullopt;
    }
    void writesLost(const Table&) override { lost = true; }
    std::vector<std::int64_t> changedRows() const {
        std::vector<std::int64_t> rows;
        for (const auto& [rowId, images] : mNet) {
            // A row whose first before image equals its last after image changed nothing. An
            // insert later undone gives empty and empty, and an edit undone gives equal vectors.
            if (images.first != images.second) {
                rows.push_back(rowId);
            }
        }
        return rows;
    }
    bool lost = false;

private:
    std::map<std::int64_t, std::pair<std::optional<std::vector<Value>>,
                                     std::optional<std::vector<Value>>>> mNet;
};

// A savepoint left by an error takes the file and the records back to its mark, and what
// the listener heard nets out to the posts made before it; one committed keeps everything.
TEST_F(TableTest, ASavepointIsAllOrNothing) {
    // Counts for the listener. When committed, four rows changed: 1/10/3 inserted, 1/10/1 edited,
    // 1/10/2 removed and 2/10/1 inserted. When rolled back, the reverse writes cancel the three
    // made after the mark, so only 1/10/3 is left.
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "left by an error");
        auto t = spaces(committed ? "Kept_DRAVIN" : "Back_DRAVIN");
        postSpace(*t, I(1), I(10), I(1), R(10.0));
        postSpace(*t, I(1), I(10), I(2), R(20.0));
        NetWrites heard;
        t->setWriteListener(&heard);
        CountingObserver views;
        t->addObserver(&views);
        try {
            TableWriteGroup writes(*t);
            postSpace(*t, I(1), I(10), I(3), R(30.0));  // before the mark: kept either way
            {
                TableSavepoint allOrNothing(*t);
                ASSERT_TRUE(t->findKey({I(1), I(10), I(1)}));
                t->edit();
                t->field("AreaClear").setFloat(11);
                t->post();
                t->next();
                t->remove();
                postSpace(*t, I(2), I(10), I(1), R(40.0));
                if (committed) {
                    allOrNothing.commit();
                } else {
                    t->first();
                    t->edit();
                    t->field("AreaClear").setFloat(12);  // an edit under way goes too
                    // The throw leaves the savepoint and then the group without a commit. The
                    // savepoint takes back what followed its mark, while 1/10/3 stays.
                    throw std::runtime_error("pass failed");
                }
            }
            writes.commit();
        } catch (const std::runtime_error&) {
        }
        const std::vector<std::string> expected =
            committed ? std::vector<std::string>{"1/10/1=11", "1/10/3=30", "2/10/1=40"}
                      : std::vector<std::string>{"1/10/1=10", "1/10/2=20", "1/10/3=30"};
        // The edit under way at the throw is dropped, so the table is back in browse state.
        EXPECT_EQ(t->state(), TableState::Browse);
        EXPECT_EQ(views.reset > 0, !committed);  // the views are told the records went back
        t->removeObserver(&views);
        EXPECT_EQ(spacesWithArea(*t), expected);
        // The rollback reaches the listener as ordinary writes, not as a loss.
        EXPECT_FALSE(heard.lost);
        EXPECT_EQ(heard.changedRows().size(), committed ? 4u : 1u);
        t->setWriteListener(nullptr);
        t->close();
        t->open();
        EXPECT_EQ(spacesWithArea(*t), expected);
    }
}

// ---------------------------------------------------------------- batch move

class BatchMoveTest : public TableTest {
protected:
    void SetUp() override {
        // Target holds keys 1/10/1 and 1/10/2. Source shares 1/10/2 with a new area, adds 1/10/3,
        // and adds 0/10/1 with an empty area.
        mTarget = spaces("Target_DRAVIN");
        postSpace(*mTarget, I(1), I(10), I(1), R(1.0));
        postSpace(*mTarget, I(1), I(10), I(2), R(2.0));
        mSource = spaces("Source_DRAVIN");
        postSpace(*mSource, I(1), I(10), I(2), R(20.0));
        postSpace(*mSource, I(1), I(10), I(3), R(30.0));
        postSpace(*mSource, I(0), I(10), I(1), Value());
    }
    std::vector<std::string> contents(Table& t) {
        std::vector<std::string> rows;
        for (t.first(); !t.eof(); t.next()) {
            rows.push_back(spaceKey(t) + "=" + t.field("AreaClear").asString());
        }
        return rows;
    }
    std::unique_ptr<Table> mTarget, mSource;
};

TEST_F(BatchMoveTest, AppendUpdateAddsMissingAndOverwritesPresentKeys) {
    int events = 0;
    mTarget->afterPost = [&](Table&) { ++events; };
    mTarget->setFieldChangeHandler("AreaClear", [&](Field) { ++events; });
    mTarget->batchMoveFrom(*mSource, BatchMode::AppendUpdate);
    // 1/10/1 keeps its area and 1/10/2 takes 20 from the source. 0/10/1 and 1/10/3 are added, and
    // 0/10/1's empty area prints as nothing after the equals sign.
    const std::vector<std::string> expected = {"0/10/1=", "1/10/1=1", "1/10/2=20", "1/10/3=30"};
    EXPECT_EQ(contents(*mTarget), expected);
    // A batch move runs neither the afterPost handler nor the field change handler.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(contents(*mSource), (std::vector<std::string>{"0/10/1=", "1/10/2=20", "1/10/3=30"}));
    mTarget->close();
    mTarget->open();
    EXPECT_EQ(contents(*mTarget), expected);
}

TEST_F(BatchMoveTest, WorksWithClosedSourceAndTarget) {
    mSource->close();
    mTarget->close();
    // The move works on the files themselves and leaves both tables closed. The reopened target
    // then counts two old records plus two new keys, four in all.
    mTarget->batchMoveFrom(*mSource, BatchMode::AppendUpdate);
    EXPECT_FALSE(mSource->isOpen());
    EXPECT_FALSE(mTarget->isOpen());
    mTarget->open();
    EXPECT_EQ(mTarget->recordCount(), 4);
}

TEST_F(BatchMoveTest, CopyReplacesEveryRecord) {
    // Copy drops 1/10/1, which the source lacks, so the target mirrors the source in memory and on
    // disk.
    mTarget->batchMoveFrom(*mSource, BatchMode::Copy);
    EXPECT_EQ(contents(*mTarget), (std::vector<std::string>{"0/10/1=", "1/10/2=20", "1/10/3=30"}));
    EXPECT_EQ(rowsOnDisk(mTarget->filePath()), 3);
}

TEST_F(BatchMoveTest, CopyCreatesAMissingTarget) {
    auto fresh = makeTable("DravinT1", dravinTableDef(), "Fresh_DRAVIN", false);
    fresh->batchMoveFrom(*mSource, BatchMode::Copy);
    // The file is absent until Copy, which creates it.
    EXPECT_TRUE(fresh->exists());
    fresh->open();
    EXPECT_EQ(contents(*fresh), contents(*mSource));
}

// The trigger refuses inserting 1/10/3, which both modes must write. The rows the same move wrote
// earlier are undone too, so the target stays as it was.
TEST_F(BatchMoveTest, FailureChangesNothing) {
    mTarget->close();
    RawDb(mTarget->filePath())
        .exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.NumberXoros = 3 "
            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    mTarget->open();
    EXPECT_THROW(mTarget->batchMoveFrom(*mSource, BatchMode::AppendUpdate), EngineError);
    EXPECT_EQ(contents(*mTarget), (std::vector<std::string>{"1/10/1=1", "1/10/2=2"}));
    EXPECT_EQ(rowsOnDisk(mTarget->filePath()), 2);
    EXPECT_THROW(mTarget->batchMoveFrom(*mSource, BatchMode::Copy), EngineError);
    EXPECT_EQ(contents(*mTarget), (std::vector<std::string>{"1/10/1=1", "1/10/2=2"}));
}

// Inside an open group, a failed move undoes only its own writes. The record posted before it
// survives the commit and a reopen.
TEST_F(BatchMoveTest, FailureInsideASuspensionKeepsRecordsPostedBefore) {
    mTarget->close();
    RawDb(mTarget->filePath())
        .exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.NumberXoros = 3 "
            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    mTarget->open();
    {
        TableWriteGroup writes(*mTarget);
        DisplaySuspension suspended(*mTarget);
        postSpace(*mTarget, I(5), I(10), I(1), R(5.0));
        EXPECT_THROW(mTarget->batchMoveFrom(*mSource, BatchMode::AppendUpdate), EngineError);
        writes.commit();
    }
    const std::vector<std::string> expected = {"1/10/1=1", "1/10/2=2", "5/10/1=5"};
    EXPECT_EQ(contents(*mTarget), expected);
    mTarget->close();
    mTarget->open();
    EXPECT_EQ(contents(*mTarget), expected);
}

TEST_F(BatchMoveTest, ReplaceAllRecordsChecksFirst) {
    // A row sized to the table's field count, with only the three key fields set and the rest left
    // as default values.
    std::vector<Value> row(dravinTableDef().fields.size());
    row[0] = I(7);
    row[1] = I(10);
    row[2] = I(1);
    // Checks run before anything is replaced. Two rows with the same key, a text too long for
    // field 3, and a row with only three values each throw, and the target keeps both of its
    // records.
    EXPECT_THROW(mTarget->replaceAllRecords({row, row}), EngineError);
    auto tooLong = row;
    tooLong[3] = T("ΥΠ10");
    EXPECT_THROW(mTarget->replaceAllRecords({tooLong}), RangeError);
    EXPECT_THROW(mTarget->replaceAllRecords({std::vector<Value>(3)}), EngineError);
    EXPECT_EQ(contents(*mTarget), (std::vector<std::string>{"1/10/1=1", "1/10/2=2"}));
    // A valid set replaces every record, so the two old keys are gone.
    mTarget->replaceAllRecords({row});
    EXPECT_EQ(spaceKeys(*mTarget), std::vector<std::string>{"7/10/1"});
}

}  // namespace
}  // namespace dravin
