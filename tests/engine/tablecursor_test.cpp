// The cursor over the records: navigation, key search, bookmarks, editing and posting.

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
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "tabletestsupport.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

using namespace tabletest;

// ---------------------------------------------------------------- navigation

TEST_F(TableTest, ScansInKeyOrderAndKeepsItOnDisk) {
    auto t = spaces();
    // The keys are posted out of order, with negative floors and two blank numbers (Value()), so
    // the order read back cannot come from the order of posting.
    const std::vector<std::vector<Value>> posted = {
        {I(2), I(10), I(1)}, {I(1), I(20), I(1)},  {I(-1), I(20), I(3)},
        {I(1), I(10), I(2)}, {I(1), I(10), I(10)}, {I(110), I(991), Value()},
        {I(1), I(10), I(1)}, {I(-1), I(20), I(1)}, {I(1), I(990), Value()}};
    for (const auto& k : posted) {
        postSpace(*t, k[0], k[1], k[2]);
    }
    // Keys sort part by part as numbers, not as text: 1/10/10 follows 1/10/2, -1 precedes 1, and
    // 1/990/- follows 1/20/1 because the second part decides before the blank third one is
    // reached.
    const std::vector<std::string> expected = {"-1/20/1", "-1/20/3", "1/10/1",
                                               "1/10/2",  "1/10/10", "1/20/1",
                                               "1/990/-", "2/10/1",  "110/991/-"};
    EXPECT_EQ(spaceKeys(*t), expected);
    // The test expects spaceKeys to finish its scan with the cursor at eof.
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(spaceKey(*t), "110/991/-");  // eof stays on the last record

    std::vector<std::string> backwards;
    // The loop starts on the last record and stops only once prior has stepped before the first
    // one, so all nine records are collected, newest position first, then reversed to compare with
    // the ascending list.
    for (t->last(); !t->bof(); t->prior()) {
        backwards.push_back(spaceKey(*t));
    }
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, expected);

    // Reopening rebuilds the records from the file, so the same order afterwards shows that the
    // order on disk follows the key as well.
    t->close();
    t->open();
    EXPECT_EQ(spaceKeys(*t), expected);
}

TEST_F(TableTest, EmptyTableNavigation) {
    auto t = spaces();
    // With no records, first sets both flags at once, since the cursor is before the start and
    // past the end together.
    t->first();
    EXPECT_TRUE(t->eof() && t->bof());
    // Moving on an empty table must not throw and must leave both flags set.
    t->next();
    t->prior();
    t->last();
    EXPECT_TRUE(t->eof() && t->bof());
    // With no current record a field reads as blank instead of failing.
    EXPECT_TRUE(t->field("IDfloor").isNull());
    // Removing with nothing to remove is an engine error, not a silent no-op.
    EXPECT_THROW(t->remove(), EngineError);
}

struct FindCase {
    const char* label;
    // A nullopt part stands for a blank key value.
    std::vector<std::optional<int>> key;
    const char* found;  // null: not found
};

class FindKeyTest : public TableTest, public ::testing::WithParamInterface<FindCase> {
protected:
    void SetUp() override {
        // The seven keys sort as -1/20/1, 1/10/1, 1/10/2, 1/20/1, 2/10/1, 40/0/-, 40/0/0, which
        // puts 1/20/1 at row 3.
        mTable = spaces();
        for (const char* k :
             {"-1/20/1", "1/10/1", "1/10/2", "1/20/1", "2/10/1", "40/0/-", "40/0/0"}) {
            std::vector<Value> v;
            std::string s = k;
            // Each key text is split at its slashes. For "40/0/-": pos 0 gives slash 2 and "40",
            // pos 3 gives slash 4 and "0", pos 5 finds no slash so min gives 6 and "-" becomes a
            // blank Value, then pos 7 ends the loop.
            for (size_t pos = 0; pos <= s.size();) {
                const size_t slash = std::min(s.find('/', pos), s.size());
                const std::string part = s.substr(pos, slash - pos);
                v.push_back(part == "-" ? Value() : I(std::stoi(part)));
                pos = slash + 1;
            }
            postSpace(*mTable, v[0], v[1], v[2]);
        }
    }
    std::unique_ptr<Table> mTable;
};

TEST_P(FindKeyTest, PositionsOnTheFirstMatchOrStays) {
    const FindCase& c = GetParam();
    std::vector<Value> key;
    for (const auto& k : c.key) {
        key.push_back(k ? I(*k) : Value());
    }
    // Starting on row 3 tells a miss apart from a move: a failed search must leave the cursor
    // exactly there.
    mTable->moveTo(3);
    ASSERT_EQ(spaceKey(*mTable), "1/20/1");
    const bool found = mTable->findKey(key);
    EXPECT_EQ(found, c.found != nullptr);
    EXPECT_EQ(spaceKey(*mTable), c.found ? c.found : "1/20/1");
    if (!c.found) {
        EXPECT_EQ(mTable->currentRow(), 3);
    }
}

// A shorter key matches the first record whose leading parts equal it, so {1} lands on 1/10/1 and
// not 1/20/1, and {40} lands on 40/0/- because blank sorts before 0. A blank part matches only
// blank and 0 matches only 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FindKeyTest,
    ::testing::Values(
        FindCase{"Floor", {1}, "1/10/1"}, FindCase{"NegativeFloor", {-1}, "-1/20/1"},
        FindCase{"FloorKind", {1, 20}, "1/20/1"}, FindCase{"FullKey", {1, 10, 2}, "1/10/2"},
        FindCase{"BlankNumber", {40, 0, std::nullopt}, "40/0/-"},
        FindCase{"ZeroNumber", {40, 0, 0}, "40/0/0"}, FindCase{"BlankSortsFirst", {40}, "40/0/-"},
        FindCase{"LastRecord", {2, 10, 1}, "2/10/1"}, FindCase{"MissingFloorBetween", {0}, nullptr},
        FindCase{"MissingFloorAfter", {3}, nullptr}, FindCase{"MissingFloorBefore", {-5}, nullptr},
        FindCase{"MissingKind", {1, 15}, nullptr}, FindCase{"MissingNumber", {1, 10, 3}, nullptr},
        FindCase{"ZeroIsNotBlank", {40, 0, 1}, nullptr},
        FindCase{"BlankIsNotZero", {2, 10, std::nullopt}, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TableTest, FindKeyRefusesTooManyValues) {
    auto t = spaces();
    // A space key has three parts, so the test expects both an empty key and a four-value key to
    // be refused as programming errors.
    EXPECT_THROW(t->findKey({}), std::logic_error);
    EXPECT_THROW(t->findKey({I(1), I(1), I(1), I(1)}), std::logic_error);
}

TEST_F(TableTest, BookmarkSurvivesPostsOfOtherRecords) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(5));
    // The mark is taken on 1/10/5 while it is the only record, at row 0.
    const Table::Bookmark mark = t->bookmark();
    postSpace(*t, I(1), I(10), I(1));  // inserted before the marked record
    postSpace(*t, I(0), I(10), I(1));
    postSpace(*t, I(2), I(10), I(1));
    // The search lands on 2/10/1, which the edit turns into -3/10/1 and so moves to the front.
    t->findKey({I(2)});
    t->edit();
    t->field("IDfloor").setInteger(-3);  // moves in front of it
    t->post();
    // After the removal the records are 0/10/1, 1/10/1, 1/10/5, so the marked record has moved to
    // row 2, and the mark must follow the record rather than its row.
    t->first();
    t->remove();  // removes the moved one
    t->first();
    EXPECT_TRUE(t->bookmarkValid(mark));
    ASSERT_TRUE(t->gotoBookmark(mark));
    EXPECT_EQ(spaceKey(*t), "1/10/5");
    EXPECT_EQ(t->currentRow(), 2);

    // An edit of the marked record itself keeps the mark.
    t->edit();
    t->field("NumberXoros").setInteger(0);
    t->post();
    // Moving to the last record first makes gotoBookmark actually move: after the key change to
    // 1/10/0 the marked record sits at row 1, before 1/10/1.
    t->last();
    ASSERT_TRUE(t->gotoBookmark(mark));
    EXPECT_EQ(spaceKey(*t), "1/10/0");
}

TEST_F(TableTest, BookmarkOfADeletedRecordLeadsNowhere) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    postSpace(*t, I(1), I(10), I(2));
    const Table::Bookmark mark = t->bookmark();
    t->remove();
    postSpace(*t, I(9), I(10), I(9));  // a new record may not take the mark over
    t->first();
    EXPECT_FALSE(t->bookmarkValid(mark));
    // A failed goto leaves the cursor on 1/10/1, where first put it.
    EXPECT_FALSE(t->gotoBookmark(mark));
    EXPECT_EQ(spaceKey(*t), "1/10/1");
}

// ---------------------------------------------------------------- editing

TEST_F(TableTest, EditInsertCancelPostAndDelete) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1), R(10.0));
    postSpace(*t, I(1), I(10), I(2), R(20.0));

    t->insert();
    EXPECT_EQ(t->state(), TableState::Insert);
    t->field("IDfloor").setInteger(3);
    // Cancelling an insert discards the buffer without posting, so the count stays 2.
    t->cancel();
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(t->recordCount(), 2);

    t->findKey({I(1), I(10), I(1)});
    t->edit();
    t->field("AreaClear").setFloat(99.0);
    EXPECT_DOUBLE_EQ(t->field("AreaClear").asFloat(), 99.0);  // the buffer while editing
    // Cancelling an edit brings back the stored 10.0.
    t->cancel();
    EXPECT_DOUBLE_EQ(t->field("AreaClear").asFloat(), 10.0);

    t->edit();
    t->field("AreaClear").setFloat(11.0);
    t->post();
    // diskCopy reads the file apart from the open table, showing that post wrote the change
    // through.
    EXPECT_EQ(diskCopy(t->filePath()).single("SELECT AreaClear FROM data WHERE NumberXoros = 1"),
              "11.0");

    t->remove();
    EXPECT_EQ(spaceKey(*t), "1/10/2");  // the next record becomes current
    t->remove();
    // Removing the last record leaves an empty table at eof, with no rows in the file either.
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(rowsOnDisk(t->filePath()), 0);
}

TEST_F(TableTest, DeleteInsideAScanVisitsEveryRecordOnce) {
    auto t = spaces();
    for (int n = 1; n <= 6; ++n) {
        postSpace(*t, I(1), I(10), I(n));
    }
    std::vector<std::string> seen;
    // The loop steps forward only when it keeps a record: remove already makes the next record
    // current, so calling next after it would skip one. The six numbers are all seen, and 2, 4 and
    // 6 are removed.
    for (t->first(); !t->eof();) {
        seen.push_back(spaceKey(*t));
        if (t->field("NumberXoros").asInteger() % 2 == 0) {
            t->remove();
        } else {
            t->next();
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/3", "1/10/5"}));
}

TEST_F(TableTest, EditingAnEmptyTableStartsItsFirstRecord) {
    auto t = makeTable("GenDataT", genDataTableDef(), "TestGenData_DRAVIN");
    // An edit needs a current record; with none, the table starts an insert instead, and posting
    // it creates the first record.
    t->edit();
    EXPECT_EQ(t->state(), TableState::Insert);
    t->field("DravinTotal").setFloat(1000.0);
    t->post();
    EXPECT_EQ(t->recordCount(), 1);
}

TEST_F(TableTest, UnkeyedTableKeepsNaturalOrder) {
    auto t = makeTable("GenDataT", genDataTableDef(), "TestGenData_DRAVIN");
    // This table has no key, so the records keep the order of appending, Γ, Α, Β, rather than
    // alphabetical order.
    for (const char* name : {"Γ", "Α", "Β"}) {
        t->append();
        t->field("Name1").setString(name);
        t->post();
    }
    const auto names = [&] {
        std::vector<std::string> list;
        for (t->first(); !t->eof(); t->next()) {
            list.push_back(t->field("Name1").asString());
        }
        return list;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Γ", "Α", "Β"}));

    // An edit leaves the record where it stands, in memory as on disk.
    t->moveTo(1);
    t->edit();
    t->field("Name1").setString("Ω");
    t->post();
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Γ", "Ω", "Β"}));
    t->close();
    t->open();
    EXPECT_EQ(names(), (std::vector<std::string>{"Γ", "Ω", "Β"}));
}

struct MoveCase {
    const char* label;
    // Each case moves the cursor in its own way; all of them must post a pending edit or insert
    // before moving.
    void (*move)(Table&);
};

class MovePostsTest : public TableTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePostsTest, MovingTheCursorPostsAPendingEdit) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1), R(1.0));
    postSpace(*t, I(1), I(10), I(2), R(2.0));
    t->first();
    int posts = 0;
    // Counting afterPost calls shows that each move posted exactly once.
    t->afterPost = [&](Table&) { ++posts; };

    t->edit();
    t->field("AreaClear").setFloat(7.0);
    GetParam().move(*t);
    EXPECT_EQ(t->state(), TableState::Browse);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(diskCopy(t->filePath()).single("SELECT AreaClear FROM data WHERE NumberXoros = 1"),
              "7.0");

    // The insert leaves NumberXoros blank, so the new key 5/10/- differs from the two stored ones
    // and the post succeeds, making three rows.
    t->insert();
    t->field("IDfloor").setInteger(5);
    t->field("IDXoros").setInteger(10);
    GetParam().move(*t);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(rowsOnDisk(t->filePath()), 3);
}

INSTANTIATE_TEST_SUITE_P(Table, MovePostsTest,
                         ::testing::Values(MoveCase{"Next", [](Table& t) { t.next(); }},
                                           MoveCase{"Prior", [](Table& t) { t.prior(); }},
                                           MoveCase{"First", [](Table& t) { t.first(); }},
                                           MoveCase{"Last", [](Table& t) { t.last(); }},
                                           MoveCase{"MoveTo", [](Table& t) { t.moveTo(1); }},
                                           MoveCase{"FindKey", [](Table& t) { t.findKey({I(1)}); }},
                                           MoveCase{"Insert",
                                                    [](Table& t) {
                                                        // The new insert posts the pending record first;
                                                        // cancel then drops only the empty record it
                                                        // started.
                                                        t.insert();
                                                        t.cancel();
                                                    }},
                                           MoveCase{"CheckBrowseMode",
                                                    [](Table& t) { t.checkBrowseMode(); }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TableTest, ClosingDropsAnUnpostedRecord) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1), R(1.0));
    t->edit();
    t->field("AreaClear").setFloat(5.0);
    // Closing with a pending edit discards it, so the reopened record still holds 1.0.
    t->close();
    t->open();
    EXPECT_DOUBLE_EQ(t->field("AreaClear").asFloat(), 1.0);
}

TEST_F(TableTest, TakenKeyIsAKeyViolation) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    postSpace(*t, I(1), I(10), I(2));
    int posts = 0;
    t->afterPost = [&](Table&) { ++posts; };

    // A duplicate key makes post throw and keeps the record in Insert, so it can be corrected;
    // only the later successful post fires afterPost.
    EXPECT_THROW(postSpace(*t, I(1), I(10), I(1)), EngineError);
    EXPECT_EQ(t->state(), TableState::Insert);  // still editable
    t->field("NumberXoros").setInteger(3);
    t->post();
    EXPECT_EQ(posts, 1);

    t->findKey({I(1), I(10), I(2)});
    t->edit();
    t->field("NumberXoros").setInteger(1);
    // Changing 1/10/2 into the taken key 1/10/1 is refused too, and cancel restores the original,
    // leaving three rows in memory and on disk.
    EXPECT_THROW(t->post(), EngineError);
    t->cancel();
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/2", "1/10/3"}));
    EXPECT_EQ(rowsOnDisk(t->filePath()), 3);

    // A key posted again unchanged is no violation.
    t->findKey({I(1), I(10), I(2)});
    t->edit();
    t->field("AreaClear").setFloat(1.0);
    EXPECT_NO_THROW(t->post());
}

TEST_F(TableTest, BlankKeyPartsAreValues) {
    auto t = spaces();
    // Blank is a value of its own in a key: (40, 0, blank) and (40, 0, 0) may both exist, a blank
    // floor sorts before -100, and a second record with the same blank key is a violation.
    postSpace(*t, I(40), I(0), I(1));
    postSpace(*t, I(40), I(0), I(0));
    postSpace(*t, I(40), I(0), Value());  // differs from (40, 0, 0)
    postSpace(*t, Value(), I(0), I(0));
    postSpace(*t, I(-100), I(0), I(0));
    EXPECT_THROW(postSpace(*t, I(40), I(0), Value()), EngineError);
    t->cancel();
    EXPECT_THROW(postSpace(*t, Value(), I(0), I(0)), EngineError);
    t->cancel();
    EXPECT_EQ(spaceKeys(*t),
              (std::vector<std::string>{"-/0/0", "-100/0/0", "40/0/-", "40/0/0", "40/0/1"}));
    t->close();
    t->open();
    // After reopening, the blank floor still sorts first, so the file keeps this order as well.
    EXPECT_EQ(spaceKeys(*t).front(), "-/0/0");
}

TEST_F(TableTest, OwnersWithTheSameNameAreKeptInNameOrder) {
    // Owners are keyed by name and then by ID, so Παπαδόπουλος 1 sorts before Παπαδόπουλος 2 and
    // only the exact pair repeated is refused.
    auto t = owners();
    postOwner(*t, "Παπαδόπουλος", 2);
    postOwner(*t, "Αλεξίου", 7);
    postOwner(*t, "Ωραιόπουλος", 1);
    postOwner(*t, "Παπαδόπουλος", 1);
    postOwner(*t, "Βλάχου", 3);
    postOwner(*t, "αλεξίου", 7);  // differs in case only: another name
    EXPECT_THROW(postOwner(*t, "Παπαδόπουλος", 2), EngineError);
    t->cancel();
    std::vector<std::string> list;
    for (t->first(); !t->eof(); t->next()) {
        list.push_back(t->field("Name").asString() + " " + t->field("ID").asString());
    }
    // Names are compared with letter case, and here lower-case αλεξίου sorts before Αλεξίου.
    EXPECT_EQ(list,
              (std::vector<std::string>{"αλεξίου 7", "Αλεξίου 7", "Βλάχου 3", "Παπαδόπουλος 1",
                                        "Παπαδόπουλος 2", "Ωραιόπουλος 1"}));
    // A search by name alone lands on the lowest ID; the upper-case spelling finds nothing because
    // matching respects case.
    EXPECT_TRUE(t->findKey({T("Παπαδόπουλος")}));
    EXPECT_EQ(t->field("ID").asInteger(), 1);
    EXPECT_FALSE(t->findKey({T("ΠΑΠΑΔΟΠΟΥΛΟΣ")}));
}

}  // namespace
}  // namespace dravin
