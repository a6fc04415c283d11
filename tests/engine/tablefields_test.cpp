// Fields of the current record, lookups and the events of a table.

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

// ---------------------------------------------------------------- fields

TEST_F(TableTest, BlankIsDistinctFromZero) {
    auto t = spaces();
    // Record 1 gets a blank area and record 2 an area of 0.0, so the two can be compared side by
    // side.
    postSpace(*t, I(1), I(10), I(1), Value());
    postSpace(*t, I(1), I(10), I(2), R(0.0));
    t->findKey({I(1), I(10), I(1)});
    const Field blank = t->field("AreaClear");
    EXPECT_TRUE(blank.isNull());
    // A blank field reads as 0, 0 and empty text, so only isNull tells it apart from a real zero.
    EXPECT_EQ(blank.asFloat(), 0.0);
    EXPECT_EQ(blank.asInteger(), 0);
    EXPECT_EQ(blank.asString(), "");
    EXPECT_TRUE(t->field("Name2Floor").isNull());
    EXPECT_EQ(t->field("Name2Floor").asString(), "");
    t->next();
    EXPECT_FALSE(t->field("AreaClear").isNull());
    // A real zero is shown as "0", without decimals.
    EXPECT_EQ(t->field("AreaClear").asString(), "0");

    // On disk a blank is stored as SQL NULL and the zero as a real, ordered here by number: record
    // 1, then record 2.
    EXPECT_EQ(
        diskCopy(t->filePath()).query("SELECT typeof(AreaClear) FROM data ORDER BY NumberXoros"),
        (std::vector<std::vector<std::string>>{{"null"}, {"real"}}));

    // Clearing makes blank, not 0; so does empty text.
    t->edit();
    t->field("AreaClear").clear();
    t->field("Name2Floor").setString("Α");
    // Setting empty text after a value blanks the field again instead of storing empty text, which
    // the typeof check below confirms.
    t->field("Name2Floor").setString("");
    t->post();
    EXPECT_EQ(diskCopy(t->filePath())
                  .single("SELECT typeof(AreaClear) || typeof(Name2Floor) FROM data WHERE "
                          "NumberXoros = 2"),
              "nullnull");
    t->close();
    t->open();
    // The last record is number 2, whose area was cleared before the reopen.
    t->last();
    EXPECT_TRUE(t->field("AreaClear").isNull());
}

TEST_F(TableTest, FieldNamesIgnoreLetterCase) {
    auto t = spaces();
    t->insert();
    // The field is set under a different spelling, and every spelling reads the same value back.
    t->field("IDFloor").setInteger(4);
    EXPECT_EQ(t->field("IDfloor").asInteger(), 4);
    EXPECT_EQ(t->field("idfloor").asInteger(), 4);
    // name() returns the spelling from the definition, whatever spelling found the field.
    EXPECT_EQ(t->field("IDFLOOR").name(), "IDfloor");
    EXPECT_EQ(t->field("nameowner").name(), "NameOwner");
    EXPECT_TRUE(t->field("NAMEOWNER").isLookup());
    // findField answers a miss with a false result, while field and fieldValue throw a logic
    // error.
    EXPECT_FALSE(t->findField("IDFloors"));
    EXPECT_THROW(t->field("Nothing"), std::logic_error);
    EXPECT_THROW(t->fieldValue("Nothing"), std::logic_error);
    int calls = 0;
    // Handler registration matches names regardless of case as well, and the handler fires on the
    // assignment below.
    t->setFieldChangeHandler("idFLOOR", [&](Field) { ++calls; });
    t->field("IDfloor").setInteger(5);
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(t->setFieldChangeHandler("Nothing", nullptr), std::logic_error);
}

TEST_F(TableTest, TextCapacityCountsCodePageBytes) {
    auto t = spaces();
    t->insert();
    // Capacity is counted in code page 1253 bytes, one per Greek letter, so "ΥΠ2" fits a
    // three-character field while "ΥΠ10" is one too many.
    t->field("Name2Floor").setString("ΥΠ2");  // 3 bytes in the code page, 5 in UTF-8
    EXPECT_EQ(t->field("Name2Floor").asString(), "ΥΠ2");
    EXPECT_THROW(t->field("Name2Floor").setString("ΥΠ10"), RangeError);
    EXPECT_EQ(t->field("Name2Floor").asString(), "ΥΠ2");  // the refused value left it alone
    // A character that code page 1253 cannot represent is refused just as an overlong text is.
    EXPECT_THROW(t->field("Name2Floor").setString("Ισ\xE4\xB8\xAD"), RangeError);  // not in 1253
    t->post();
    // The stored bytes are those of the code page, three in all, not the five UTF-8 bytes.
    EXPECT_EQ(diskCopy(t->filePath()).single("SELECT hex(Name2Floor) FROM data"), "D5D032");

    auto o = owners();
    const std::string forty = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) {
            s += "Ω";
        }
        return s;
    }();
    o->insert();
    // Forty Ω fit the Name field and a forty-first letter does not, so its capacity is exactly 40;
    // Address takes at least 80.
    EXPECT_NO_THROW(o->field("Name").setString(forty));
    EXPECT_THROW(o->field("Name").setString(forty + "ς"), RangeError);
    EXPECT_NO_THROW(o->field("Address").setString(forty + forty));
}

struct BadAssignment {
    const char* label;
    const char* field;
    Value value;
    // The expected message is compared whole, so any change to its wording breaks the case.
    const char* said;  // the one sentence it says
};

class BadAssignmentTest : public TableTest, public ::testing::WithParamInterface<BadAssignment> {};

TEST_P(BadAssignmentTest, IsRefusedAndLeavesTheField) {
    auto t = spaces();
    t->insert();
    // The value before the assignment is kept so the test can show that the refusal left the field
    // unchanged.
    const Value before = t->field(GetParam().field).value();
    try {
        t->field(GetParam().field).setValue(GetParam().value);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {  // a lookup's refusal is a logic error
        EXPECT_STREQ(e.what(), GetParam().said);
    }
    EXPECT_EQ(t->field(GetParam().field).value(), before);
}

// An integer field takes only whole numbers in the 32-bit range, so 2.5, 3e9 and NaN all get the
// range message. A real field refuses infinity, text refuses a NUL byte and more bytes than its
// capacity, and a lookup refuses any value at all.
INSTANTIATE_TEST_SUITE_P(
    Table, BadAssignmentTest,
    ::testing::Values(
        BadAssignment{"TextIntoInteger", "IDfloor", Value::bytes("1"),
                      "Το πεδίο IDfloor δέχεται ακέραιους αριθμούς, όχι κείμενο."},
        BadAssignment{"TextIntoFloat", "AreaClear", Value::bytes("1.5"),
                      "Το πεδίο AreaClear δέχεται αριθμούς, όχι κείμενο."},
        BadAssignment{"FractionIntoInteger", "IDfloor", Value::real(2.5),
                      "Το πεδίο IDfloor δέχεται ακέραιους αριθμούς από -2147483648 έως "
                      "2147483647."},
        BadAssignment{"HugeIntoInteger", "IDfloor", Value::real(3e9),
                      "Το πεδίο IDfloor δέχεται ακέραιους αριθμούς από -2147483648 έως "
                      "2147483647."},
        BadAssignment{"NanIntoInteger", "IDfloor", Value::real(std::nan("")),
                      "Το πεδίο IDfloor δέχεται ακέραιους αριθμούς από -2147483648 έως "
                      "2147483647."},
        BadAssignment{"InfinityIntoFloat", "AreaClear", Value::real(HUGE_VAL),
                      "Η τιμή του πεδίου AreaClear δεν είναι πεπερασμένος αριθμός."},
        BadAssignment{"NumberIntoText", "Name2Floor", Value::integer(1),
                      "Το πεδίο Name2Floor δέχεται κείμενο, όχι αριθμούς."},
        BadAssignment{"TextWithNul", "Name2Floor", Value::bytes(std::string("A\0B", 3)),
                      "Το κείμενο του πεδίου Name2Floor περιέχει τον χαρακτήρα NUL, που δεν "
                      "γράφεται σε κείμενο."},
        BadAssignment{"TextTooLong", "Name2Floor", Value::bytes("ABCD"),
                      "Το κείμενο του πεδίου Name2Floor ξεπερνά τους 3 χαρακτήρες του."},
        BadAssignment{"IntoLookup", "NameOwner", Value(),
                      "Το πεδίο NameOwner του πίνακα DravinT είναι πεδίο αναφοράς και δεν "
                      "αλλάζει."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TableTest, NumbersConvertToTheFieldType) {
    auto t = spaces();
    t->insert();
    // A whole float is stored as an integer and an integer as a real, so each value takes the
    // field's type, which the typeof check confirms on disk.
    t->field("IDfloor").setFloat(-3.0);
    t->field("AreaClear").setInteger(12);
    EXPECT_TRUE(t->field("IDfloor").value().isInteger());
    EXPECT_TRUE(t->field("AreaClear").value().isReal());
    // Text is not parsed into a number, even when it reads as one.
    EXPECT_THROW(t->field("IDfloor").setString("3"), EngineError);
    t->post();
    EXPECT_EQ(
        diskCopy(t->filePath()).single("SELECT typeof(IDfloor) || typeof(AreaClear) FROM data"),
        "integerreal");
}

TEST_F(TableTest, FieldsOfAClosedOrBrowsingTableCannotBeSet) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    // Fields can be set only in an edit or insert state; after close even reading them throws.
    EXPECT_THROW(t->field("AreaClear").setFloat(1.0), std::logic_error);  // browse
    t->close();
    EXPECT_THROW(t->field("AreaClear").setFloat(1.0), std::logic_error);
    EXPECT_THROW(t->field("AreaClear").value(), std::logic_error);
    EXPECT_THROW(t->fieldValue("AreaClear"), std::logic_error);
}

class LookupTest : public TableTest {
protected:
    void SetUp() override {
        mFloors = makeTable("FloorT", floorTableDef(), "TestFloor_DRAVIN");
        mKinds = makeTable("XorosT", xorosTableDef(), "TestXoros_DRAVIN");
        mOwners = owners();
        mSpaces = spaces();
        // The spaces table draws its three names from these sources; "NAMEXOROS" shows that lookup
        // names are matched regardless of case too.
        mSpaces->setLookupSource("Name1Floor", mFloors.get());
        mSpaces->setLookupSource("NAMEXOROS", mKinds.get());
        mSpaces->setLookupSource("NameOwner", mOwners.get());
        // The sources hold floor 1, kind 10 and owners 1 and 2, so the floor 2, kind 20 and owner
        // 9 used below have no match.
        mFloors->insert();
        mFloors->field("IDFloor").setInteger(1);
        mFloors->field("Name1").setString("Α' Όροφος");
        mFloors->post();
        mKinds->insert();
        mKinds->field("IDXoros").setInteger(10);
        mKinds->field("Name").setString("Διαμέρισμα");
        mKinds->post();
        postOwner(*mOwners, "Παπαδόπουλος", 1);
        postOwner(*mOwners, "Αλεξίου", 2);
    }
    std::unique_ptr<Table> mFloors, mKinds, mOwners, mSpaces;
};

TEST_F(LookupTest, ShowTheSourceTextOrBlank) {
    postSpace(*mSpaces, I(1), I(10), I(1));
    mSpaces->edit();
    mSpaces->field("IDowner").setInteger(2);
    mSpaces->post();
    postSpace(*mSpaces, I(2), I(20), I(1));
    mSpaces->edit();
    mSpaces->field("IDowner").setInteger(9);  // no such owner
    mSpaces->post();

    mSpaces->first();
    // The first record points at floor 1, kind 10 and owner 2, so every name is found.
    EXPECT_EQ(mSpaces->field("Name1Floor").asString(), "Α' Όροφος");
    EXPECT_EQ(mSpaces->field("NameXoros").asString(), "Διαμέρισμα");
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Αλεξίου");
    mSpaces->next();
    // The second record matches no source row, so every name is blank and reads as empty text.
    EXPECT_TRUE(mSpaces->field("Name1Floor").isNull());
    EXPECT_TRUE(mSpaces->field("NameXoros").isNull());
    EXPECT_TRUE(mSpaces->field("NameOwner").isNull());
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "");
    // A lookup field is read-only, even while the record is being edited.
    EXPECT_THROW(mSpaces->field("NameOwner").setString("x"), std::logic_error);
}

TEST_F(LookupTest, FollowEditsOfTheSourceAndTheBuffer) {
    postSpace(*mSpaces, I(1), I(10), I(1));
    mSpaces->edit();
    mSpaces->field("IDowner").setInteger(1);
    // While editing, the lookup follows the buffer's IDowner before any post.
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Παπαδόπουλος");  // from the buffer
    mSpaces->post();

    mOwners->findKey({T("Παπαδόπουλος")});
    mOwners->edit();
    mOwners->field("Name").setString("Ζαχαρίου");
    mOwners->post();
    // Editing the source changes the shown name at once, without reposting the space.
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Ζαχαρίου");

    mOwners->findKey({T("Ζαχαρίου")});
    mOwners->remove();
    // Removing the source row blanks the name, and a new owner with the same ID 1 fills it again.
    EXPECT_TRUE(mSpaces->field("NameOwner").isNull());

    postOwner(*mOwners, "Νέος", 1);
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Νέος");
    mOwners->close();
    EXPECT_TRUE(mSpaces->field("NameOwner").isNull());  // a closed source shows nothing
}

// A record being inserted belongs to no row: the row the cursor stood on keeps its own
// names while the buffer shows the new ones.
TEST_F(LookupTest, InsertionLeavesTheRowsNamesAlone) {
    postSpace(*mSpaces, I(1), I(10), I(1));
    const LookupDef& owner = *mSpaces->def().lookup("NameOwner");
    const LookupDef& floor = *mSpaces->def().lookup("Name1Floor");
    mSpaces->edit();
    mSpaces->field("IDowner").setInteger(1);
    mSpaces->post();

    // The insert changes only the buffer: row 0 still shows owner 1 and floor 1 through
    // lookupValue, while the buffer shows owner 2 and a blank floor, since floor 2 does not exist.
    mSpaces->insert();
    mSpaces->field("IDowner").setInteger(2);
    mSpaces->field("IDfloor").setInteger(2);
    ASSERT_EQ(mSpaces->currentRow(), 0);
    EXPECT_EQ(mSpaces->lookupValue(owner, 0), T("Παπαδόπουλος"));
    EXPECT_EQ(mSpaces->lookupValue(floor, 0), T("Α' Όροφος"));
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Αλεξίου");
    EXPECT_TRUE(mSpaces->field("Name1Floor").isNull());

    mSpaces->cancel();
    // The edit buffer shows the new owner, while lookupValue for row 0 still reads the stored ID
    // 1.
    mSpaces->edit();  // an edit is the row's own
    mSpaces->field("IDowner").setInteger(2);
    EXPECT_EQ(mSpaces->field("NameOwner").asString(), "Αλεξίου");
    EXPECT_EQ(mSpaces->lookupValue(owner, 0), T("Παπαδόπουλος"));  // as stored
}

TEST_F(LookupTest, UnknownLookupSourceNameIsRefused) {
    // Name2Floor is a plain text field, not a lookup, so it cannot take a source.
    EXPECT_THROW(mSpaces->setLookupSource("Name2Floor", mFloors.get()), std::logic_error);
}

// ---------------------------------------------------------------- events

TEST_F(TableTest, FieldChangeFiresOnEveryAssignment) {
    auto t = spaces();
    std::vector<std::string> calls;
    // The AreaClear handler records its call before assigning Height, so each AreaClear entry is
    // followed by the Height entry it caused.
    t->setFieldChangeHandler("AreaClear", [&](Field f) {
        calls.push_back(f.name() + "=" + f.asString());
        // A handler may assign other fields, whose handlers fire as well.
        f.value().isBlank() ? void() : t->field("Height").setFloat(3.0);
    });
    t->setFieldChangeHandler("Height",
                             [&](Field f) { calls.push_back(f.name() + "=" + f.asString()); });

    t->insert();
    t->field("AreaClear").setFloat(10.0);
    // The handler fires on every accepted assignment, even of an equal value or of an integer 10
    // converted to a real, giving three pairs; clearing fires with empty text and sets no Height.
    t->field("AreaClear").setFloat(10.0);  // equal value
    t->field("AreaClear").setValue(Value::integer(10));
    t->field("AreaClear").clear();
    t->field("IDfloor").setInteger(1);  // no handler
    EXPECT_EQ(calls,
              (std::vector<std::string>{"AreaClear=10", "Height=3", "AreaClear=10", "Height=3",
                                        "AreaClear=10", "Height=3", "AreaClear="}));
    calls.clear();
    // A refused value fires no handler, and a null handler removes the previous one.
    EXPECT_THROW(t->field("AreaClear").setValue(Value::bytes("x")), EngineError);
    EXPECT_TRUE(calls.empty());  // a refused value is no assignment
    t->setFieldChangeHandler("AreaClear", nullptr);
    t->field("AreaClear").setFloat(1.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TableTest, AfterPostFiresOncePerSuccessfulPost) {
    auto t = spaces();
    std::vector<std::string> seen;
    // afterPost runs once the table is back in Browse, so the cursor is already on the posted
    // record.
    t->afterPost = [&](Table& table) {
        EXPECT_EQ(table.state(), TableState::Browse);
        seen.push_back(spaceKey(table));
    };
    postSpace(*t, I(1), I(10), I(1));
    t->insert();
    t->cancel();
    // With nothing pending, post does nothing and fires nothing; a failed post fires nothing
    // either, leaving only the two successful posts.
    t->post();  // nothing pending
    EXPECT_THROW(postSpace(*t, I(1), I(10), I(1)), EngineError);
    t->cancel();
    postSpace(*t, I(0), I(10), I(1));
    EXPECT_EQ(seen, (std::vector<std::string>{"1/10/1", "0/10/1"}));
}

TEST_F(TableTest, BeforeDeleteMayCancelSilently) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    postSpace(*t, I(1), I(10), I(2));
    bool allow = false;
    std::string asked;
    // The handler sees the record about to go and decides; false makes remove throw AbortError
    // with nothing deleted.
    t->beforeDelete = [&](Table& table) {
        asked = spaceKey(table);
        return allow;
    };
    t->first();
    EXPECT_THROW(t->remove(), AbortError);
    EXPECT_EQ(asked, "1/10/1");
    // The refused delete keeps the record in memory, in the file and under the cursor.
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(rowsOnDisk(t->filePath()), 2);
    EXPECT_EQ(spaceKey(*t), "1/10/1");
    allow = true;
    t->remove();
    EXPECT_EQ(spaceKeys(*t), std::vector<std::string>{"1/10/2"});
}

TEST_F(TableTest, PostErrorHandlerMayAbortOrLetTheErrorThrough) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    std::string reported;
    PostErrorAction action = PostErrorAction::Abort;
    // onPostError sees the failure while the record is still in Insert: Abort turns it into
    // AbortError, and Fail lets the original EngineError through.
    t->onPostError = [&](Table& table, const std::exception& e) {
        EXPECT_EQ(table.state(), TableState::Insert);
        reported = e.what();
        return action;
    };
    t->insert();
    t->field("IDfloor").setInteger(1);
    t->field("IDXoros").setInteger(10);
    t->field("NumberXoros").setInteger(1);
    t->field("AreaClear").setFloat(5.0);
    EXPECT_THROW(t->post(), AbortError);
    // The report carries the key-violation text, since number 1 is taken.
    EXPECT_NE(reported.find("Παραβίαση κλειδιού"), std::string::npos) << reported;
    EXPECT_EQ(t->state(), TableState::Insert);  // the record stays in edit state
    EXPECT_DOUBLE_EQ(t->field("AreaClear").asFloat(), 5.0);

    action = PostErrorAction::Fail;
    EXPECT_THROW(t->post(), EngineError);
    EXPECT_EQ(t->state(), TableState::Insert);

    // The buffer survived both failures, so changing the number is enough for the post to succeed.
    t->field("NumberXoros").setInteger(2);
    t->post();
    EXPECT_EQ(spaceKeys(*t), (std::vector<std::string>{"1/10/1", "1/10/2"}));
}

TEST_F(TableTest, FileErrorDuringPostLeavesRecordAndMemoryAlone) {
    auto t = spaces();
    postSpace(*t, I(1), I(10), I(1));
    // The trigger is added while the table is closed, and open then works on the altered file.
    t->close();
    RawDb(t->filePath())
        .exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.NumberXoros = 99 "
            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    t->open();
    std::string reported;
    t->onPostError = [&](Table&, const std::exception& e) {
        reported = e.what();
        return PostErrorAction::Fail;
    };
    t->insert();
    t->field("IDfloor").setInteger(0);
    t->field("NumberXoros").setInteger(99);
    // The database refuses the insert, the error reaches onPostError, and the record stays in
    // Insert.
    EXPECT_THROW(t->post(), EngineError);
    EXPECT_NE(reported.find("disk trouble"), std::string::npos) << reported;
    EXPECT_EQ(t->state(), TableState::Insert);
    t->cancel();
    // Memory holds only the first record, and the later post making two rows on disk shows the
    // failed insert left nothing behind.
    EXPECT_EQ(spaceKeys(*t), std::vector<std::string>{"1/10/1"});
    postSpace(*t, I(0), I(10), I(98));
    EXPECT_EQ(rowsOnDisk(t->filePath()), 2);
}

}  // namespace
}  // namespace dravin
