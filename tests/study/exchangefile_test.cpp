/*
 * Tests the study exchange formats: a JSON export and load covering every table, and a CSV view of
 * the spaces grid. Round trips run through studies A and B in the fixture's studies directory, and
 * switching between them forces a trip through disk. Load tests feed faulty or oversized
 * documents, then compare the study's dump, its files and DataChanged with what they were, since a
 * refused load must change nothing. Bound tests use a stream buffer that never ends to show how
 * early the reader gives up.
 */
#include "study/exchangefile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>

#include "base/errors.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

using Json = nlohmann::ordered_json;

class ExchangeFileTest : public test::StudyFixture {
protected:
    // Every test starts in study A; tests that move to B reopen A before comparing.
    void SetUp() override { mData.OpenStudy(mStudiesDir, "A"); }

    std::string exportJson() {
        std::ostringstream out;
        exportStudyJson(mData, out);
        return out.str();
    }
    void loadJson(const std::string& text) {
        std::istringstream in(text);
        loadStudyJson(mData, in);
    }
    std::string exportCsv() {
        std::ostringstream out;
        exportSpacesCsv(mData, out);
        return out.str();
    }
    // A total row as the computation writes it: no space number.
    void addTotalRow(int floor, int kind, double areaClear) {
        mData.DravinT.append();
        mData.DravinT.field("IDfloor").setInteger(floor);
        mData.DravinT.field("IDXoros").setInteger(kind);
        mData.DravinT.field("AreaClear").setFloat(areaClear);
        mData.DravinT.post();
    }
    // Edits whichever DravinT record is current; the tests call it right after addSpace.
    void setSpace(const char* field, double value) {
        mData.DravinT.edit();
        mData.DravinT.field(field).setFloat(value);
        mData.DravinT.post();
    }
};

// ---------------------------------------------------------------- JSON

TEST_F(ExchangeFileTest, DemoStudyRoundTripsByteForByte) {
    const std::string demo = test::readFile(test::demoStudyFile());
    // Guards against an empty demo file making the round trip pass trivially.
    ASSERT_FALSE(demo.empty());
    loadJson(demo);
    // Byte for byte: the export must reproduce the demo's key order, layout and number spelling
    // exactly.
    EXPECT_EQ(exportJson(), demo);

    // Again through the disk and another study.
    mData.OpenStudy(mStudiesDir, "B");
    loadJson(demo);
    // Reopening A reads it back from disk, so this export shows the earlier load was stored and
    // not only held in memory.
    mData.OpenStudy(mStudiesDir, "A");
    EXPECT_EQ(exportJson(), demo);
}

TEST_F(ExchangeFileTest, AwkwardValuesRoundTrip) {
    // INT_MIN is spelled -2147483647 - 1 because 2147483648 alone does not fit an int; the name
    // carries a quote, a backslash and a tab, each needing a JSON escape.
    addOwner("Ο \"Ήλιος\" \\ Α.Ε.\tκαι ΣΙΑ", -2147483647 - 1);
    // 0.1 + 0.2 is 0.30000000000000004, so the exact comparison below passes only if the export
    // writes enough digits to round-trip.
    addSpace(-100, 0, 0, 0.1 + 0.2, 0);
    setSpace("Height", 1e-300);
    // A tiny magnitude and negative zero probe the float formatting at its edges.
    setSpace("DravinOikopedo", -0.0);
    mData.GenDataT.edit();
    // CR LF, a bare LF and symbols such as the euro sign must survive both the escaping and the
    // text's code page.
    mData.GenDataT.field("Notes2").setString("γραμμή 1\r\nγραμμή 2\n€ ‰ «»");
    mData.GenDataT.post();
    const std::string first = exportJson();

    mData.OpenStudy(mStudiesDir, "B");
    loadJson(first);
    EXPECT_EQ(exportJson(), first);
    EXPECT_EQ(mData.DravinT.field("AreaClear").asFloat(), 0.1 + 0.2);
    // AreaMikto was never set: it exports as null and loads back as null, not zero.
    EXPECT_TRUE(mData.DravinT.field("AreaMikto").isNull());
    // An owner of 0 stays the integer 0, distinct from null.
    EXPECT_EQ(mData.DravinT.field("IDowner").value(), Value::integer(0));
}

TEST_F(ExchangeFileTest, ExportWritesBlankAsNullAndFieldsInTableOrder) {
    addSpace(0, 10, 1, 50.0, 0);
    const Json doc = Json::parse(exportJson());
    EXPECT_EQ(doc["format"], "dravin-study");
    const Json& space = doc["spaces"][0];
    EXPECT_TRUE(space["AreaMikto"].is_null());
    EXPECT_EQ(space["IDowner"], 0);
    std::string names;
    // ordered_json keeps keys in document order, so joining them shows the order the export wrote;
    // Name7 before Name6 shows that the order follows the table definition, not the numbering.
    for (const auto& [key, value] : doc["general"][0].items()) {
        names += key + " ";
    }
    EXPECT_EQ(names,
              "Name1 Name2 Name3 Name4 Name5 Name7 Name6 Name8 Name9 Name10 AreaOikopedo "
              "DravinTotal Dravinmelontika Notes1 Notes2 Notes3 ");
}

TEST_F(ExchangeFileTest, LoadReplacesEveryTableAndKeepsIt) {
    addOwner("Παλιός Ιδιοκτήτης", 77);
    addSpace(5, 10, 1, 20.0, 77);
    const std::string demo = test::readFile(test::demoStudyFile());
    // Clearing the flag first shows that the load itself set it.
    mData.DataChanged = false;
    loadJson(demo);
    EXPECT_TRUE(mData.DataChanged);
    // Owner 77 from before the load is gone: a load replaces the tables rather than merging into
    // them.
    EXPECT_FALSE(mData.OwnersT.findKey({Value(), Value::integer(77)}));
    const Json doc = Json::parse(demo);
    EXPECT_EQ(mData.DravinT.recordCount(), static_cast<int>(doc["spaces"].size()));
    EXPECT_EQ(mData.FloorT.recordCount(), static_cast<int>(doc["floors"].size()));

    // Switching away and back proves the replacement reached the disk.
    mData.OpenStudy(mStudiesDir, "B");
    mData.OpenStudy(mStudiesDir, "A");
    EXPECT_EQ(exportJson(), demo);
}

TEST_F(ExchangeFileTest, ReadOnlyTableRefusesTheLoadBeforeAnythingChanges) {
    addOwner("Αλεξίου Δημήτριος", 1);
    // XorosT is closed, marked read-only and reopened, so the load meets a table it cannot write.
    mData.XorosT.close();
    mData.XorosT.setReadOnly(true);
    mData.XorosT.open();
    const std::string before = dumpStudy();
    // EngineError rather than ParseError: the document is valid, and the refusal comes from the
    // table.
    EXPECT_THROW(loadJson(test::readFile(test::demoStudyFile())), EngineError);
    EXPECT_EQ(dumpStudy(), before);
}

// A faulty document is refused as a whole: the study does not change.
struct FaultCase {
    const char* name;
    // Gets the parsed base document and its raw text, and returns the faulty text built from
    // either.
    std::function<std::string(Json doc, const std::string& text)> make;
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) {
    return os << c.name;
}

std::string dumped(const Json& doc) {
    return doc.dump(2);
}

// Replaces only the first match and returns "(not found)" when the text to replace is absent.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    return at == std::string::npos ? "(not found)" : text.replace(at, what.size(), with);
}

class FaultyDocumentTest : public ExchangeFileTest,
                           public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyDocumentTest, IsRefusedAndChangesNothing) {
    addOwner("Αλεξίου Δημήτριος", 1);
    addOwner("Βλάχου Ελένη", 2);
    addSpace(0, 10, 1, 85.5, 1);
    addSpace(1, 10, 1, 92.0, 2);
    // The base holds two owners and two spaces, so the cases can index [0] and [1] in both parts.
    const std::string text = exportJson();
    const std::string faulty = GetParam().make(Json::parse(text), text);
    // A case whose edit left the text unchanged would prove nothing.
    ASSERT_NE(faulty, text);
    // The valid base document is accepted.
    ASSERT_NO_THROW(loadJson(text));
    const std::string before = dumpStudy();
    mData.DataChanged = false;

    EXPECT_THROW(loadJson(faulty), ParseError);

    EXPECT_EQ(dumpStudy(), before);
    EXPECT_FALSE(mData.DataChanged);
}

// Each case breaks one rule of an otherwise valid document; the edits rely on the base having
// records at the indexes they touch.
const FaultCase kFaults[] = {
    {"Truncated", [](Json, const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"TrailingText", [](Json, const std::string& t) { return t + "x"; }},
    {"NotAnObject", [](Json, const std::string&) { return std::string("[]"); }},
    {"NumberOverflow",
     [](Json, const std::string& t) {
         // 1e400 is beyond the range of a double.
         return replaceFirst(t, "\"Coef1\": 1.0", "\"Coef1\": 1e400");
     }},
    {"UnknownField",
     [](Json d, const std::string&) {
         d["spaces"][0]["Colour"] = "κόκκινο";
         return dumped(d);
     }},
    {"UnknownPart",
     [](Json d, const std::string&) {
         d["rooms"] = Json::array();
         return dumped(d);
     }},
    {"MissingPart",
     [](Json d, const std::string&) {
         d.erase("owners");
         return dumped(d);
     }},
    {"WrongFormat",
     [](Json d, const std::string&) {
         d["format"] = "spreadsheet";
         return dumped(d);
     }},
    {"WrongVersion",
     [](Json d, const std::string&) {
         d["version"] = 2;
         return dumped(d);
     }},
    {"PartNotAList",
     [](Json d, const std::string&) {
         d["floors"] = Json::object();
         return dumped(d);
     }},
    {"RecordNotAnObject",
     [](Json d, const std::string&) {
         d["owners"][1] = 3;
         return dumped(d);
     }},
    {"TextTooLongGreek",
     [](Json d, const std::string&) {
         // Four characters against a field that holds three.
         d["floors"][0]["Name2"] = "ΥΠΟΓ";  // Alpha 3
         return dumped(d);
     }},
    {"TextTooLong",
     [](Json d, const std::string&) {
         d["owners"][0]["AFM"] = "12345678901234567";  // Alpha 16
         return dumped(d);
     }},
    {"OutsideCodePage",
     [](Json d, const std::string&) {
         // Ł lies outside the code page the text is kept in, while the Greek letters lie inside
         // it.
         d["owners"][0]["Name"] = "Łukasz Αλεξίου";
         return dumped(d);
     }},
    {"DuplicateSpaceKey",
     [](Json d, const std::string&) {
         // The copy keeps space 0's key, but AreaClear makes the record differ, so only the key
         // can clash.
         d["spaces"][1] = d["spaces"][0];
         d["spaces"][1]["AreaClear"] = 1.0;
         return dumped(d);
     }},
    {"DuplicateOwnerKey",
     [](Json d, const std::string&) {
         d["owners"][1]["Name"] = d["owners"][0]["Name"];
         d["owners"][1]["ID"] = d["owners"][0]["ID"];
         return dumped(d);
     }},
    {"DuplicateFieldName",
     [](Json, const std::string& t) {
         // Only raw text can hold a repeated name; a parsed Json object keeps one value per key.
         return replaceFirst(t, "\"IDFloor\": ", "\"IDFloor\": 5, \"IDFloor\": ");
     }},
    {"DuplicatePart",
     [](Json, const std::string& t) {
         // A second owners part placed ahead of floors; like a repeated field, it is expressible
         // only in raw text.
         return replaceFirst(t, "\"floors\": ", "\"owners\": [], \"floors\": ");
     }},
    {"TextForNumber",
     [](Json d, const std::string&) {
         d["floors"][0]["IDFloor"] = "1";
         return dumped(d);
     }},
    {"NumberForText",
     [](Json d, const std::string&) {
         d["owners"][0]["Name"] = 5;
         return dumped(d);
     }},
    {"BooleanForNumber",
     [](Json d, const std::string&) {
         d["kinds"][0]["Coef1"] = true;
         return dumped(d);
     }},
    {"FractionForWholeNumber",
     [](Json d, const std::string&) {
         // NumberXoros takes whole numbers only.
         d["spaces"][0]["NumberXoros"] = 1.5;
         return dumped(d);
     }},
    {"WholeNumberTooLarge",
     [](Json d, const std::string&) {
         // 2^31, one past INT_MAX.
         d["spaces"][0]["IDowner"] = 2147483648LL;
         return dumped(d);
     }},
    {"WholeNumberBeyond64Bits",
     [](Json d, const std::string&) {
         // 2^64 - 1, beyond even a signed 64-bit value.
         d["spaces"][0]["IDowner"] = 18446744073709551615ULL;
         return dumped(d);
     }},
    {"TwoGeneralRecords",
     [](Json d, const std::string&) {
         // The general part must hold exactly one record; this case gives two and the next gives
         // none.
         d["general"].push_back(d["general"][0]);
         return dumped(d);
     }},
    {"NoGeneralRecord",
     [](Json d, const std::string&) {
         d["general"] = Json::array();
         return dumped(d);
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultyDocumentTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bounds

// A space with every field as long as the program ever writes it: numbers of 24 characters,
// whole numbers of 11, the floor's abbreviation three characters written as \u escapes.
TEST_F(ExchangeFileTest, TheLargestStudyAtItsLongestFitsUnderTheSizeBound) {
    // Sets each whole number to INT_MIN, 11 characters, and each float to -DBL_MAX, 24 characters,
    // the longest text each type exports as.
    const auto addLongest = [&](int number) {
        Table& t = mData.DravinT;
        t.append();
        for (const FieldDef& f : t.def().fields) {
            if (f.type == FieldType::Integer) {
                t.field(f.name).setInteger(INT_MIN);
            } else if (f.type == FieldType::Float) {
                t.field(f.name).setFloat(-DBL_MAX);
            }
        }
        // Distinct numbers give the two spaces distinct keys.
        t.field("NumberXoros").setInteger(number);
        t.field("Name2Floor").setString("\x01\x02\x03");
        t.post();
    };
    addLongest(INT_MIN);
    const std::string one = exportJson();
    addLongest(INT_MIN + 1);
    // The difference between two exports isolates one space's cost, leaving out the document's
    // fixed parts.
    const std::size_t perSpace = exportJson().size() - one.size();
    ASSERT_NE(one.find("-1.7976931348623157e+308"), std::string::npos);
    ASSERT_NE(one.find("\\u0001\\u0002\\u0003"), std::string::npos);

    EXPECT_LE(perSpace, kExchangeSpaceRecordBytes);
    // A study of kExchangeStudySpaces such spaces must fit the default megabyte bound, so no real
    // study is refused for its size.
    EXPECT_LE(kExchangeStudySpaces * perSpace, ExchangeLimits{}.megabytes * 1'000'000);
}

// A source that cannot tell its size, as a pipe: the head once, then the body without end
// (ending after 16 MB all the same, so that a reader that fails to stop fails the test instead
// of hanging it). Counts what was taken from it.
class EndlessInput final : public std::streambuf {
public:
    // The first block starts with head and is padded with body to at least 4096 bytes; later
    // blocks are body repeated to that size.
    EndlessInput(std::string head, const std::string& body) : mBlock(std::move(head)) {
        while (mBlock.size() < 4096) {
            mBlock += body;
        }
        mBody.clear();
        while (mBody.size() < 4096) {
            mBody += body;
        }
    }
    std::size_t served() const noexcept { return mServed; }

protected:
    // Serves the head block once and the body block after it, counting every byte, and reports end
    // of file once 16,000,000 have been served.
    int_type underflow() override {
        if (mServed >= 16'000'000) {
            return traits_type::eof();
        }
        if (mServed > 0) {
            mBlock = mBody;
        }
        mServed += mBlock.size();
        // The get area points into mBlock, which changes only at the next underflow, after the
        // reader has used up the current block.
        setg(mBlock.data(), mBlock.data(), mBlock.data() + mBlock.size());
        return traits_type::to_int_type(mBlock[0]);
    }

private:
    std::string mBlock;
    std::string mBody;
    std::size_t mServed = 0;
};

// A document that costs more to read than any study holds is refused as soon as that shows,
// the study's files as they were.
struct BoundCase {
    const char* name;
    std::string head;  // an endless source when body is not empty, else the whole text
    std::string body;
    ExchangeLimits limits;
    // The exact what() text expected.
    std::string refusal;
    // Upper bound on the bytes the reader may take from the endless source.
    std::size_t mostRead;  // of an endless source
};

std::ostream& operator<<(std::ostream& os, const BoundCase& c) {
    return os << c.name;
}

// The refusal given for nesting deeper than the format's three levels.
const std::string kTooDeep =
    "Το αρχείο ανταλλαγής βάζει λίστες ή αντικείμενα το ένα μέσα στο άλλο σε περισσότερα από "
    "τα 3 επίπεδα της μορφής του (μελέτη, τμήμα, εγγραφή).";

// An endless run of "[" must be refused for depth within 128 KiB, long before the 1 MB size limit.
// A list as a field value and a nested object as the format mark go one level too deep in finite
// text. An endless floors list under a 2 MB limit may read at most 3,000,000 bytes, which leaves
// slack for the block being read when the limit is crossed. Three records against a limit of two
// are refused by count.
const BoundCase kBounds[] = {
    {"ListsWithoutEnd", "", "[", {.megabytes = 1}, kTooDeep, 128 * 1024},
    {"AListAsAFieldValue", R"({"floors": [{"IDFloor": [1]}]})", "", {}, kTooDeep, 0},
    {"AnObjectInsideTheFormatMark", R"({"format": {"a": {"b": []}}})", "", {}, kTooDeep, 0},
    {"AStreamWithoutEnd",
     R"({"format": "dravin-study", "floors": [)",
     " ",
     {.megabytes = 2},
     "Το αρχείο ανταλλαγής ξεπερνά τα 2 MB, όσα φτάνουν και για μελέτη 100.000 χώρων.",
     3'000'000},
    {"MoreRecordsThanAnyStudy",
     R"({"floors": [{}], "kinds": [{}, {}]})",
     "",
     {.records = 2},
     "Το αρχείο ανταλλαγής έχει πάνω από 2 εγγραφές, περισσότερες απ' όσες έχει μελέτη 100.000 "
     "χώρων.",
     0},
};

class BoundTest : public ExchangeFileTest, public ::testing::WithParamInterface<BoundCase> {
protected:
    // Gives the study content and clears the flag, so any change made by a refused load would show
    // in the files or the flag.
    void addContent() {
        addOwner("Αλεξίου Δημήτριος", 1);
        addSpace(0, 10, 1, 85.5, 1);
        addSpace(1, 10, 1, 92.0, 1);
        mData.DataChanged = false;
    }
    // Loads, expecting the refusal; the study's files and flag stay as they were.
    void expectRefused(std::istream& in, const ExchangeLimits& limits, const std::string& refusal) {
        // Snapshot of the studies directory, compared after the load.
        const auto before = test::filesOf(mStudiesDir);
        try {
            loadStudyJson(mData, in, limits);
            // Reached only if the load returned normally.
            ADD_FAILURE() << "loaded";
        } catch (const ParseError& e) {
            EXPECT_EQ(e.what(), refusal);
        }
        EXPECT_EQ(test::filesOf(mStudiesDir), before);
        EXPECT_FALSE(mData.DataChanged);
    }
};

TEST_P(BoundTest, IsRefusedAtOnceAndLeavesTheStudyByteIdentical) {
    const BoundCase& c = GetParam();
    addContent();
    // An empty body means head is the whole document.
    if (c.body.empty()) {
        std::istringstream in(c.head);
        expectRefused(in, c.limits, c.refusal);
        return;
    }
    EndlessInput source(c.head, c.body);
    std::istream in(&source);
    expectRefused(in, c.limits, c.refusal);
    // The bytes served show how early the reader stopped.
    EXPECT_LE(source.served(), c.mostRead);
}

INSTANTIATE_TEST_SUITE_P(Bounds, BoundTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// The real bound, on a file that holds more than it: refused from its size, before a byte
// of it is read (a sparse file, so nothing is written).
TEST_F(BoundTest, AFileLargerThanTheBoundIsRefusedFromItsSize) {
    addContent();
    const std::filesystem::path big = mTemp.path() / "big.json";
    std::ofstream(big).close();
    // One byte past the default bound; resizing leaves a sparse file, so nothing is written.
    std::filesystem::resize_file(big, ExchangeLimits{}.megabytes * 1'000'000 + 1);
    std::ifstream in(big, std::ios::binary);
    // {} selects the default limits.
    expectRefused(in, {},
                  "Το αρχείο ανταλλαγής ξεπερνά τα 200 MB, όσα φτάνουν και για μελέτη 100.000 "
                  "χώρων.");
}

// A file exactly at the bound is read: what it holds decides.
TEST_F(BoundTest, AFileAtTheBoundIsRead) {
    addContent();
    const std::filesystem::path file = mTemp.path() / "edge.json";
    test::writeFile(file, "[");
    // Exactly 2,000,000 bytes, the 2 MB limit: the size passes, so parsing goes on and meets "["
    // followed by zero bytes.
    std::filesystem::resize_file(file, 2'000'000);
    std::ifstream in(file, std::ios::binary);
    try {
        loadStudyJson(mData, in, {.megabytes = 2});
        ADD_FAILURE() << "loaded";
    } catch (const ParseError& e) {
        // The message must be a JSON parse failure, not the size refusal.
        EXPECT_NE(std::string(e.what()).find("δεν είναι έγκυρο JSON"), std::string::npos)
            << e.what();
    }
}

// ---------------------------------------------------------------- CSV

// The grids' columns under their titles, lookups resolved, numbers in their display
// formats without the blanks some formats end in, and the total rows named.
TEST_F(ExchangeFileTest, CsvShowsTheSpacesAsTheGridsDo) {
    // A quote, a comma and trailing blanks: the expected row quotes the field, doubles the quotes
    // and drops the blanks.
    addOwner("Οικ. \"Ήλιος\", Α.Ε.   ", 1);
    addSpace(0, 10, 1, 85.5, 1);
    mData.DravinT.edit();
    mData.DravinT.field("NumberofRooms").setInteger(3);
    mData.DravinT.field("Height").setFloat(3.0);
    mData.DravinT.field("VolumeClear").setFloat(256.5);
    // Shows in the expected row as 123.46, rounded to two places.
    mData.DravinT.field("DravinOikopedo").setFloat(123.456);
    // 0.5 and 0.0 show as .50 and .00, without a leading zero.
    mData.DravinT.field("PosostoDapanes1").setFloat(0.5);
    mData.DravinT.field("PosostoDapanes2").setFloat(0.0);
    mData.DravinT.field("FCoef1").setFloat(1.1);
    mData.DravinT.post();
    // Owner 99 has no record, so its column stays empty.
    addSpace(1, 20, 2, 6.0, 99);  // no such owner
    mData.DravinT.edit();
    // Zero rooms shows as an empty cell.
    mData.DravinT.field("NumberofRooms").setInteger(0);
    mData.DravinT.field("Name2Floor").setString("Α");
    mData.DravinT.post();
    addTotalRow(1, kFloorTotalXoros, 6.0);
    // Total rows carry their label in the first column; the grand total also leaves the floor
    // empty.
    addTotalRow(kGrandTotalFloor, kGrandTotalXoros, 91.5);

    // Every row ends in CR LF, and unset fields give empty cells.
    EXPECT_EQ(exportCsv(),
              "Γραμμή,Οροφος,Οροφ,Αρ. Χωρ.,Χώρος,Αρ. Δωμ.,Καθ. Εμβαδό m2,Υψος m,Καθ. Ογκος m3,"
              "Ιδιοκτήτης,Σ. Κοιν-1,Σ. Κοιν-2,Αναλογ. Κ.Χ (Επιφάνειες m2),Μικτό Εμβ m2,"
              "Αναλογ. Κ.Χ (Ογκοι m3),Μικτός Ογκ. m3,Σ.Α.Αξ-1,Σ.Α.Αξ-2,Σ.Α.Αξ-3,Σ.Α.Αξ-4,"
              "ο/οο Οικοπ.,Ε Οικοπ m2,Σ. Κοιν-3,Σ.Ασανσ-1,Σ.Ασανσ-2,ο/οο Κοιν.,ο/οο Ανελκ.\r\n"
              ",Ισόγειο,,1,Διαμέρισμα,3,85.50,3.00,256.50,\"Οικ. \"\"Ήλιος\"\", Α.Ε.\","
              ",,,,,,1.10,,,,123.46,,,,,.50,.00\r\n"
              ",Α' Όροφος,Α,2,Αποθήκη,,6.00,,,,,,,,,,,,,,,,,,,,\r\n"
              "Σύνολο ορόφου,Α' Όροφος,,,,,6.00,,,,,,,,,,,,,,,,,,,,\r\n"
              "Γενικό σύνολο,,,,,,91.50,,,,,,,,,,,,,,,,,,,,\r\n");
}

TEST_F(ExchangeFileTest, CsvOfAnEmptySpaceTableIsTheHeaderAlone) {
    const std::string csv = exportCsv();
    // The only CR LF is the last two bytes, so the output is a single line.
    EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
    // rfind from position 0 is a starts-with test.
    EXPECT_EQ(csv.rfind("Γραμμή,Οροφος,", 0), 0u);
}

}  // namespace
}  // namespace dravin
