/*
 * Exercises the study-file layer end to end: writing and parsing the marker file, opening new,
 * existing, damaged and foreign studies, owner ordering, save-as with its rollback and
 * interrupted-commit recovery, name checks, delete and trash. Most tests run through the
 * StudyFilesTest fixture, which builds studies with mData in mStudiesDir and compares dumps taken
 * in working-set order, where index n is the table named by kStudyPartWords[n]. A test that
 * removes or replaces a study's files first opens some other study, so that the target's tables
 * are closed. Failure tests check both the thrown type and that files on disk and the open working
 * set are exactly as before.
 */
#include "study/studyfiles.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/system/pathtext.h"
#include "engine/sqlitefile.h"
#include "engine/table.h"
#include "study/filetrash.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::StudyFixture;
using test::TempDir;
using test::writeFile;

// "Αρχείο Κατανομής Χιλιοστών" in code page 1253, then CR LF.
const std::string kMarker =
    "\xC1\xF1\xF7\xE5\xDF\xEF \xCA\xE1\xF4\xE1\xED\xEF\xEC\xDE\xF2 "
    "\xD7\xE9\xEB\xE9\xEF\xF3\xF4\xFE\xED\r\n";

// ---------------------------------------------------------------- marker file

TEST(StudyMarkerTest, IsOneLineOf28Bytes) {
    // The literal is six, nine and nine single-byte letters with two spaces and CR LF between and
    // after them, so 6+1+9+1+9+2 = 28 bytes.
    EXPECT_EQ(kMarker.size(), 28u);
    EXPECT_EQ(studyMarkerBytes(), kMarker);
}

TEST(StudyMarkerTest, WriteCreatesOrTruncatesTheMarker) {
    TempDir dir;
    // Pre-filling with 500 bytes shows that an existing marker is truncated, not overwritten in
    // place. The second call shows that a Greek stem gets its own marker under the same spelling.
    writeFile(dir / "ABC.DVT", std::string(500, 'x'));
    writeStudyMarker(dir.path(), "ABC");
    writeStudyMarker(dir.path(), "Μελέτη");
    EXPECT_EQ(readFile(dir / "ABC.DVT"), kMarker);
    EXPECT_EQ(readFile(dir / "Μελέτη.DVT"), kMarker);
}

TEST(StudyMarkerTest, MissingDirectoryIsAnInputOutputError) {
    TempDir dir;
    // The function does not create the directory it is given: it throws IoError and leaves no
    // folder behind.
    EXPECT_THROW(writeStudyMarker(dir / "missing", "ABC"), IoError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// One dialog choice: the path as chosen, and the directory and study name expected from it.
struct ChosenFileCase {
    const char* chosen;
    const char* directory;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const ChosenFileCase& c) {
    return os << c.chosen;
}

class StudyFromMarkerFileTest : public ::testing::TestWithParam<ChosenFileCase> {};

// The cases show that only one trailing ".DVT" is stripped, in any letter case ("ABC.DVT.DVT"
// keeps "ABC.DVT"), that other extensions stay part of the name ("A.B"), that a doubled separator
// is collapsed, and that a bare file name gets "." as its directory.
TEST_P(StudyFromMarkerFileTest, SplitsDirectoryAndName) {
    const StudyLocation loc = studyFromMarkerFile(pathFromUtf8(GetParam().chosen));
    EXPECT_EQ(loc.directory, pathFromUtf8(GetParam().directory));
    EXPECT_EQ(loc.name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    ChosenFiles, StudyFromMarkerFileTest,
    ::testing::Values(ChosenFileCase{"dir/ABC.DVT", "dir", "ABC"},
                      ChosenFileCase{"/data/MELETES/ABC.DVT", "/data/MELETES", "ABC"},
                      ChosenFileCase{"dir//ABC.DVT", "dir", "ABC"},
                      ChosenFileCase{"dir/Πολυκατοικία 2.DVT", "dir", "Πολυκατοικία 2"},
                      ChosenFileCase{"dir/abc.dvt", "dir", "abc"},
                      ChosenFileCase{"dir/ABC.DVT.DVT", "dir", "ABC.DVT"},
                      // Typed without the extension: the name is taken whole.
                      ChosenFileCase{"dir/ABC", "dir", "ABC"},
                      ChosenFileCase{"dir/A.B", "dir", "A.B"},
                      ChosenFileCase{"ABC.DVT", ".", "ABC"}));

// Each path yields an empty stem: a trailing separator, an extension alone, or "..". None of them
// may become a study name.
TEST(StudyFromMarkerFileTest, NameOfNothingIsRefused) {
    for (const char* chosen : {"dir/", "dir/.DVT", "dir/.."}) {
        EXPECT_THROW(studyFromMarkerFile(chosen), IoError) << chosen;
    }
}

// ---------------------------------------------------------------- opening

// Records the busy cursor and the wait window.
class RecordingProgress final : public ProgressReporter {
public:
    // Every callback appends one token, so a test can compare the whole call sequence as one
    // string, such as "busy;show ...;close;idle;".
    void setBusy(bool busy) override { events += busy ? "busy;" : "idle;"; }
    void showMessage(const std::string& text) override { events += "show " + text + ";"; }
    void setText(const std::string& text) override { events += "text " + text + ";"; }
    void close() override { events += "close;"; }
    std::string events;
};

// The fixture supplies mData, mStudiesDir, addOwner, addSpace and dumpStudy. The helpers below
// open studies through that data module and leave the last one open.
class StudyFilesTest : public StudyFixture {
protected:
    // A study with something of its own in every table.
    void makeStudyWithContent(const std::string& name) {
        // Afterwards every one of the five tables differs from a new study's initial form: one
        // owner, two spaces, edited general data, floor 1 with coefficient 1.25, and kind 213
        // removed. The study stays open.
        mData.OpenStudy(mStudiesDir, name);
        addOwner("Αλεξίου Δημήτριος", 1);
        addSpace(0, 10, 1, 85.5, 1);
        addSpace(1, 10, 1, 92.0, 2);
        Table& g = mData.GenDataT;
        g.edit();
        g.field("Name1").setString("Πολυκατοικία " + name);
        g.field("DravinTotal").setFloat(800.0);
        g.post();
        ASSERT_TRUE(mData.FloorT.findKey({Value::integer(1)}));
        mData.FloorT.edit();
        mData.FloorT.field("Coef1").setFloat(1.25);
        mData.FloorT.post();
        ASSERT_TRUE(mData.XorosT.findKey({Value::integer(213)}));
        mData.XorosT.remove();
    }

    // Assumes the working set holds exactly five tables. The order of the dumps matches
    // kStudyPartWords, so index n can be compared with a dump taken from another study.
    std::array<std::string, 5> dumpParts() {
        std::array<std::string, 5> parts;
        const auto tables = mData.workingSet();
        for (size_t n = 0; n < tables.size(); ++n) {
            parts[n] = test::dumpTable(*tables[n]);
        }
        return parts;
    }

    // Checks each table's file path as well as the study name, so a working set left open on
    // another study's files fails here.
    void expectOpenOn(const std::string& name) {
        EXPECT_EQ(mData.studyName(), name);
        const auto tables = mData.workingSet();
        for (size_t n = 0; n < tables.size(); ++n) {
            EXPECT_TRUE(tables[n]->isOpen()) << kStudyPartWords[n];
            EXPECT_EQ(tables[n]->filePath(), studyFile(name, kStudyPartWords[n]));
        }
    }
};

TEST_F(StudyFilesTest, NewStudyStartsFromTheMastersAndTheDefaultGeneralData) {
    // Cleared first so the expectation below proves that opening a new study sets the flag.
    mData.DataChanged = false;
    mData.OpenStudy(mStudiesDir, "NEA");

    expectOpenOn("NEA");
    EXPECT_EQ(mData.studyDirectory(), mStudiesDir);
    EXPECT_EQ(test::dumpTable(mData.FloorT), test::dumpTable(mData.FloorTo));
    EXPECT_EQ(test::dumpTable(mData.XorosT), test::dumpTable(mData.XorosTo));
    EXPECT_TRUE(mData.OwnersT.isEmpty());
    EXPECT_TRUE(mData.DravinT.isEmpty());
    EXPECT_TRUE(mData.DataChanged);

    Table& g = mData.GenDataT;
    ASSERT_EQ(g.recordCount(), 1);
    // A new study's single general-data row holds only the total of 1000 and the three note lines,
    // each ending in CR LF. The loop below requires every other field to be null.
    EXPECT_EQ(g.field("DravinTotal").value(), Value::real(1000.0));
    EXPECT_EQ(g.field("Notes1").asString(),
              "1. Τα ποσοστά συνιδιοκτησίας υπολογίστηκαν με βάση τις αντικειμενικές αξίες.\r\n"
              "2. Τα ποσοστά δαπανών κοινοχρήστων υπολογίστηκαν με βάση τις μικτές "
              "επιφάνειες.\r\n"
              "3. Τα ποσοστά δαπανών για τον ανελκυστήρα υπολογίστηκαν με βάση τις καθαρές "
              "επιφάνειες και με συντελεστές 1.00, 1.10, 1.20 για τους Α, Β, Γ, ορόφους "
              "αντιστοίχως.\r\n");
    for (const auto& f : g.def().fields) {
        if (f.name != "DravinTotal" && f.name != "Notes1") {
            EXPECT_TRUE(g.field(f.name).isNull()) << f.name;
        }
    }
    for (Table* t : mData.workingSet()) {
        EXPECT_EQ(t->languageDriver(), kLanguageDriver) << t->tableName();
    }
}

TEST_F(StudyFilesTest, TableLeftHalfMadeByAKilledRunIsMadeAgainInFull) {
    // A new table is filled under a temporary name; a killed run leaves only that.
    const fs::path leftover = mStudiesDir / (studyTableName("NEA", "Floor") + ".new.DB");
    // A file left under the temporary ".new" name makes no table. Opening must discard it and
    // build the floor table afresh from the masters.
    writeFile(leftover, "half made");
    mData.OpenStudy(mStudiesDir, "NEA");

    EXPECT_EQ(test::dumpTable(mData.FloorT), test::dumpTable(mData.FloorTo));
    EXPECT_EQ(mData.GenDataT.recordCount(), 1);
    EXPECT_FALSE(fs::exists(leftover));
    // No temporary file of any table may survive a successful open.
    for (const auto& entry : fs::directory_iterator(mStudiesDir)) {
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
}

TEST_F(StudyFilesTest, ExistingStudyOpensUnchanged) {
    makeStudyWithContent("A");
    const std::string before = dumpStudy();
    mData.OpenStudy(mStudiesDir, "B");
    // The masters change meanwhile; an existing study is not refilled from them.
    mData.FloorTo.close();
    mData.FloorTo.setReadOnly(false);
    mData.FloorTo.open();
    ASSERT_TRUE(mData.FloorTo.findKey({Value::integer(0)}));
    mData.FloorTo.edit();
    mData.FloorTo.field("Coef1").setFloat(3.0);
    mData.FloorTo.post();

    mData.OpenStudy(mStudiesDir, "A");
    expectOpenOn("A");
    EXPECT_EQ(dumpStudy(), before);
}

TEST_F(StudyFilesTest, StudyOpensInAnotherDataModuleUnchanged) {
    makeStudyWithContent("A");
    const std::string before = dumpStudy();
    mData.OpenStudy(mStudiesDir, "B");

    // This module never opens the master tables, and a complete existing study still opens without
    // them.
    TDravinDataT other;  // no master tables: nothing is missing, nothing to fill
    other.OpenStudy(mStudiesDir, "A");
    std::string after;
    const auto tables = other.workingSet();
    // Rebuilds the text part by part with bracketed headings; it must equal dumpStudy's text for
    // the test to pass.
    for (size_t n = 0; n < tables.size(); ++n) {
        after += std::string("[") + kStudyPartWords[n] + "]\n" + test::dumpTable(*tables[n]);
    }
    EXPECT_EQ(after, before);
}

// Each table removed by hand (-1: all five) comes back in its initial form; the others keep
// their content.
class MissingStudyTableTest : public StudyFilesTest, public ::testing::WithParamInterface<int> {};

// Opening FRESH first captures the initial form of every table. Reopening FRESH closes A so that
// its files can be removed.
TEST_P(MissingStudyTableTest, ComesBackInItsInitialForm) {
    mData.OpenStudy(mStudiesDir, "FRESH");
    EXPECT_EQ(mData.remadeTablesNotice(), "") << "a new study is made, not mended";
    const auto initial = dumpParts();
    makeStudyWithContent("A");
    const auto before = dumpParts();
    mData.OpenStudy(mStudiesDir, "FRESH");
    for (int n = 0; n < 5; ++n) {
        if (GetParam() < 0 || GetParam() == n) {
            ASSERT_TRUE(fs::remove(studyFile("A", kStudyPartWords[n])));
        }
    }

    mData.OpenStudy(mStudiesDir, "A");
    expectOpenOn("A");
    const auto after = dumpParts();
    for (int n = 0; n < 5; ++n) {
        const bool removed = GetParam() < 0 || GetParam() == n;
        EXPECT_EQ(after[n], removed ? initial[n] : before[n]) << kStudyPartWords[n];
        // The sentence names the tables made again, and only those.
        const std::string table = "«A" + std::string(kStudyPartWords[n]) + "_DRAVIN.DB»";
        // A lone removed table must be named in «» quotes. When all five are gone (parameter -1)
        // none is named, because the study is made as new rather than mended.
        EXPECT_EQ(mData.remadeTablesNotice().find(table) != std::string::npos,
                  removed && GetParam() >= 0)
            << mData.remadeTablesNotice();
    }
    // The remade tables now exist, so a second opening reports nothing.
    mData.OpenStudy(mStudiesDir, "A");
    EXPECT_EQ(mData.remadeTablesNotice(), "") << "once made, nothing is missing";
}

TEST_F(StudyFilesTest, TablesMadeAgainAreToldInOneSentence) {
    makeStudyWithContent("A");
    mData.OpenStudy(mStudiesDir, "FRESH");
    ASSERT_TRUE(fs::remove(studyFile("A", "Owner")));
    mData.OpenStudy(mStudiesDir, "A");
    // One missing table gets the singular sentence. Two get the plural one, named in part order,
    // joined by "και", each followed by a description of its initial content.
    EXPECT_EQ(mData.remadeTablesNotice(),
              "Ο πίνακας «AOwner_DRAVIN.DB» (κενός, χωρίς ιδιοκτήτες) της μελέτης «A» έλειπε "
              "και ξαναφτιάχτηκε στην αρχική του μορφή.");
    mData.OpenStudy(mStudiesDir, "FRESH");
    ASSERT_TRUE(fs::remove(studyFile("A", "Dravin")));
    ASSERT_TRUE(fs::remove(studyFile("A", "GenData")));
    mData.OpenStudy(mStudiesDir, "A");
    EXPECT_EQ(mData.remadeTablesNotice(),
              "Οι πίνακες «ADravin_DRAVIN.DB» (κενός, χωρίς χώρους) και «AGenData_DRAVIN.DB» "
              "(με τα αρχικά γενικά στοιχεία) της μελέτης «A» έλειπαν και ξαναφτιάχτηκαν στην "
              "αρχική τους μορφή.");
}

INSTANTIATE_TEST_SUITE_P(Parts, MissingStudyTableTest, ::testing::Values(-1, 0, 1, 2, 3, 4));

TEST_F(StudyFilesTest, TableMadeWithoutTheDriverCarriesItAfterOpening) {
    // Another program's table: our layout, no language driver, one record.
    Table foreign("Owners", ownersTableDef());
    foreign.setDirectory(mStudiesDir);
    foreign.setTableName(studyTableName("EXT", "Owner"));
    foreign.createTable();
    foreign.open();
    foreign.append();
    foreign.field("Name").setString("Ωραιόπουλος");
    foreign.field("ID").setInteger(4);
    foreign.post();
    foreign.close();
    ASSERT_EQ(foreign.languageDriver(), "");

    // Opening gives every table the driver and keeps the foreign owner record.
    mData.OpenStudy(mStudiesDir, "EXT");
    for (Table* t : mData.workingSet()) {
        EXPECT_EQ(t->languageDriver(), "grcp437") << t->tableName();
    }
    ASSERT_EQ(mData.OwnersT.recordCount(), 1);
    EXPECT_EQ(mData.OwnersT.field("Name").asString(), "Ωραιόπουλος");
}

// A file under the name of one of the study's tables that is not such a table.
struct ForeignFileCase {
    // Index into kStudyPartWords of the table that the foreign file replaces.
    int part;
    bool sqlite;  // another program's database rather than plain bytes
};

std::ostream& operator<<(std::ostream& os, const ForeignFileCase& c) {
    return os << kStudyPartWords[c.part] << (c.sqlite ? " sqlite" : " text");
}

class OpenStudyFailureTest : public StudyFilesTest,
                             public ::testing::WithParamInterface<ForeignFileCase> {};

// Whether the foreign file is plain text or a real SQLite database with another schema, opening B
// throws. The working set must stay on A, A's content and the foreign bytes must stay untouched,
// and A must still take writes.
TEST_P(OpenStudyFailureTest, LeavesTheWorkingSetOnThePreviousStudy) {
    makeStudyWithContent("A");
    const std::string before = dumpStudy();
    const fs::path foreign = studyFile("B", kStudyPartWords[GetParam().part]);
    if (GetParam().sqlite) {
        // The SqliteFile goes out of scope at the end of this block, so the database is closed
        // before OpenStudy reads it.
        SqliteFile file(foreign, SqliteFile::Mode::Create);
        file.exec("CREATE TABLE data(a INTEGER)");
        file.exec("INSERT INTO data VALUES(42)");
    } else {
        writeFile(foreign, "not a table of this program\n");
    }
    const std::string foreignBytes = readFile(foreign);

    EXPECT_THROW(mData.OpenStudy(mStudiesDir, "B"), EngineError);

    expectOpenOn("A");
    EXPECT_EQ(dumpStudy(), before);
    EXPECT_EQ(readFile(foreign), foreignBytes);
    // Still usable.
    addSpace(0, 20, 7, 6.0, 1);
    EXPECT_TRUE(mData.DravinT.findKey({Value::integer(0), Value::integer(20), Value::integer(7)}));
}

INSTANTIATE_TEST_SUITE_P(Parts, OpenStudyFailureTest,
                         ::testing::Values(ForeignFileCase{0, false}, ForeignFileCase{2, false},
                                           ForeignFileCase{2, true}, ForeignFileCase{4, false}));

// ---------------------------------------------------------------- study tables

TEST_F(StudyFilesTest, OwnersAreListedInGreekAlphabeticalOrder) {
    mData.OpenStudy(mStudiesDir, "A");
    addOwner("Ψαρρά Ελένη", 8);
    addOwner("Παππάς Νίκος", 7);
    addOwner("Ζαφειρίου Άννα", 1);
    addOwner("Άγγελου Μαρία", 2);
    addOwner("Smith John", 6);
    addOwner("Σωτηρίου Λένα", 10);
    // Listed after "Smith John" and before "Άγγελου Μαρία", which shows that Latin names sort
    // first and that case and accents are ignored: α-β comes before Α-γ.
    addOwner("αβραμίδης Κώστας", 5);
    addOwner("Παππάς Νίκος", 3);
    Table& o = mData.OwnersT;
    o.append();
    o.field("Name").setString("Παππάς Νίκος");
    o.field("ID").setInteger(3);
    // Name and ID together form the key, so a second ("Παππάς Νίκος", 3) is refused. cancel then
    // leaves the append state before listing.
    EXPECT_THROW(o.post(), EngineError);
    o.cancel();

    const std::string expected =
        "Smith John 6\nαβραμίδης Κώστας 5\nΆγγελου Μαρία 2\nΖαφειρίου Άννα 1\n"
        "Παππάς Νίκος 3\nΠαππάς Νίκος 7\nΣωτηρίου Λένα 10\nΨαρρά Ελένη 8\n";
    const auto listed = [&] {
        std::string text;
        for (o.first(); !o.eof(); o.next()) {
            text += o.field("Name").asString() + " " + o.field("ID").asString() + "\n";
        }
        return text;
    };
    EXPECT_EQ(listed(), expected);
    // Switching studies and back shows that the order is kept in the table, not only in the open
    // cursor.
    mData.OpenStudy(mStudiesDir, "B");
    mData.OpenStudy(mStudiesDir, "A");
    EXPECT_EQ(listed(), expected);
}

TEST_F(StudyFilesTest, SpaceOfAnUnknownOwnerShowsNoOwnerName) {
    mData.OpenStudy(mStudiesDir, "A");
    addOwner("Αλεξίου Δημήτριος", 1);
    addSpace(0, 10, 1, 85.5, 1);
    // Owner 99 does not exist. Its space is still stored, and the looked-up owner name is null and
    // reads as an empty string.
    addSpace(0, 10, 2, 60.0, 99);
    Table& d = mData.DravinT;

    ASSERT_TRUE(d.findKey({Value::integer(0), Value::integer(10), Value::integer(1)}));
    EXPECT_EQ(d.field("NameOwner").asString(), "Αλεξίου Δημήτριος");
    // Floor 0 and kind 10 resolve their names from the study's floor and kind tables.
    EXPECT_EQ(d.field("Name1Floor").asString(), "Ισόγειο");
    EXPECT_EQ(d.field("NameXoros").asString(), "Διαμέρισμα");
    ASSERT_TRUE(d.findKey({Value::integer(0), Value::integer(10), Value::integer(2)}));
    EXPECT_TRUE(d.field("NameOwner").isNull());
    EXPECT_EQ(d.field("NameOwner").asString(), "");
}

// ---------------------------------------------------------------- save as

class SaveStudyAsTest : public StudyFilesTest {
protected:
    // The source study SRC: content in every table, floor 1 changed, a floor 77 of its
    // own, kind 10 renamed and kind 213 removed.
    void SetUp() override {
        // SRC stays open after SetUp. mSource holds its five dumps for comparison after the copy.
        makeStudyWithContent("SRC");
        addOwner("Βλάχου Ελένη", 2);
        Table& f = mData.FloorT;
        f.append();
        f.field("IDFloor").setInteger(77);
        f.field("Name1").setString("Δώμα");
        f.field("Coef1").setFloat(0.5);
        f.post();
        ASSERT_TRUE(mData.XorosT.findKey({Value::integer(10)}));
        mData.XorosT.edit();
        mData.XorosT.field("Name").setString("Κατοικία");
        mData.XorosT.post();
        mSource = dumpParts();
    }

    // As "Αποθήκευση Ως" does: the open study into the target.
    void saveAs(const std::string& target) {
        // Source and target lie in the same directory; only the study name differs.
        mData.SaveStudyAs(mStudiesDir, "SRC", mStudiesDir, target);
    }
    // The files of the studies directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mStudiesDir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string row(Table& t, int id) {
        return t.findKey({Value::integer(id)}) ? test::dumpRow(t, t.currentRow()) : "(none)";
    }

    std::array<std::string, 5> mSource;
};

TEST_F(SaveStudyAsTest, OntoANewStudyCopiesTheSourceOverTheMasterRows) {
    saveAs("NEW");

    expectOpenOn("NEW");
    const auto copy = dumpParts();
    // Indices 0, 2, 3 and 4 must match the source exactly. The kinds differ and are checked one by
    // one below.
    EXPECT_EQ(copy[0], mSource[0]);  // the source has every master floor, and floor 77
    EXPECT_EQ(copy[2], mSource[2]);
    EXPECT_EQ(copy[3], mSource[3]);
    EXPECT_EQ(copy[4], mSource[4]);
    // Kinds: the source's rows, and the master's 213 that the source lacks.
    Table& x = mData.XorosT;
    // A new target starts from the master rows and the source rows are merged over them by key. So
    // kind 213, removed in SRC, comes back from the master, and kind 10 keeps the source's name.
    EXPECT_EQ(x.recordCount(), 3);
    EXPECT_EQ(row(x, 213), row(mData.XorosTo, 213));
    ASSERT_TRUE(x.findKey({Value::integer(10)}));
    EXPECT_EQ(x.field("Name").asString(), "Κατοικία");
    // The tables used for the copy must all be closed once it is done.
    for (Table* t : mData.secondSet()) {
        EXPECT_FALSE(t->isOpen());
    }
}

TEST_F(SaveStudyAsTest, OntoAnExistingStudyMergesByKeyAndKeepsTheTargetsOwnRecords) {
    // The target OLD is built with colliding and own records. The owner with key ("Αλεξίου
    // Δημήτριος", 1) gets an address, space (0,10,1) has area 10, floor 77 is "Ταράτσα", and owner
    // 50, space (2,20,9) and floor 5 exist only here.
    mData.OpenStudy(mStudiesDir, "OLD");
    addOwner("Αλεξίου Δημήτριος", 1);  // same key as the source's
    mData.OwnersT.edit();
    mData.OwnersT.field("Address").setString("Παλιά διεύθυνση");
    mData.OwnersT.post();
    addOwner("Ζαχαρίου Πέτρος", 50);
    addSpace(0, 10, 1, 10.0, 50);  // same key as the source's
    addSpace(2, 20, 9, 7.5, 50);
    Table& f = mData.FloorT;
    f.append();
    f.field("IDFloor").setInteger(5);
    f.field("Name1").setString("Ε' Όροφος");
    f.post();
    f.append();
    f.field("IDFloor").setInteger(77);
    f.field("Name1").setString("Ταράτσα");
    f.post();
    const std::string ownFloor5 = row(f, 5);
    Table& g = mData.GenDataT;
    g.edit();
    g.field("Name3").setString("Οδός του στόχου");
    g.post();

    mData.SaveStudyAs(mStudiesDir, "SRC", mStudiesDir, "OLD");

    expectOpenOn("OLD");
    const auto merged = dumpParts();
    // The general data are replaced whole, so the target's own Name3 is lost.
    EXPECT_EQ(merged[4], mSource[4]);  // general data replaced, Name3 included
    EXPECT_EQ(row(f, 5), ownFloor5);
    // The master floors, the target's floor 5 and floor 77. On 77 the source's "Δώμα" replaces
    // "Ταράτσα".
    EXPECT_EQ(f.recordCount(), 6);
    ASSERT_TRUE(f.findKey({Value::integer(77)}));
    EXPECT_EQ(f.field("Name1").asString(), "Δώμα");

    Table& o = mData.OwnersT;
    // Owners 1 and 2 from the source plus the target's 50. On key 1 the source's record replaces
    // the target's, so Address is null again.
    EXPECT_EQ(o.recordCount(), 3);
    ASSERT_TRUE(o.findKey({Value::bytes(cp1253::encode("Αλεξίου Δημήτριος")), Value::integer(1)}));
    EXPECT_TRUE(o.field("Address").isNull());  // the source's record won
    Table& d = mData.DravinT;
    // The spaces (0,10,1) and (1,10,1) from the source plus the target's (2,20,9). The colliding
    // space takes the source's area of 85.5.
    EXPECT_EQ(d.recordCount(), 3);
    ASSERT_TRUE(d.findKey({Value::integer(0), Value::integer(10), Value::integer(1)}));
    EXPECT_EQ(d.field("AreaClear").asFloat(), 85.5);
    EXPECT_EQ(d.field("NameOwner").asString(), "Αλεξίου Δημήτριος");
    EXPECT_TRUE(d.findKey({Value::integer(2), Value::integer(20), Value::integer(9)}));
}

TEST_F(SaveStudyAsTest, MakesTheWorkingTablesWritable) {
    // The target's floor and kind tables are reopened read-only, and the save-as must leave every
    // working table writable.
    mData.OpenStudy(mStudiesDir, "NEW");
    for (Table* t : {&mData.FloorT, &mData.XorosT}) {
        t->close();
        t->setReadOnly(true);
        t->open();
    }
    mData.SaveStudyAs(mStudiesDir, "SRC", mStudiesDir, "NEW");
    for (Table* t : mData.workingSet()) {
        EXPECT_FALSE(t->readOnly()) << t->tableName();
    }
    EXPECT_EQ(test::dumpTable(mData.FloorT), mSource[0]);
}

class SaveStudyAsItselfTest : public SaveStudyAsTest,
                              public ::testing::WithParamInterface<const char*> {};

// The source directory is spelled three ways: with a trailing separator, with ".", and through
// "sub/..". Each must be recognised as the target itself, and the study must come through byte for
// byte.
TEST_P(SaveStudyAsItselfTest, LeavesTheStudyIntact) {
    fs::create_directories(mStudiesDir / "sub");
    const std::string before = dumpStudy();
    mData.OpenStudy(mStudiesDir, "SRC");
    mData.SaveStudyAs(mStudiesDir / GetParam(), "SRC", mStudiesDir, "SRC");
    expectOpenOn("SRC");
    EXPECT_EQ(dumpStudy(), before);
}

INSTANTIATE_TEST_SUITE_P(SourcePaths, SaveStudyAsItselfTest, ::testing::Values("", ".", "sub/.."));

// The cursor and the wait window are recorded to check that both are released when the copy
// throws.
TEST_F(SaveStudyAsTest, FailureReopensTheWorkingSetAndReleasesTheWaitWindow) {
    RecordingProgress progress;
    mData.setProgress(&progress);
    mData.OpenStudy(mStudiesDir, "NEW");
    // The source's space table, copied last, is not a table.
    writeFile(studyFile("SRC", "Dravin"), "garbage");

    EXPECT_THROW(mData.SaveStudyAs(mStudiesDir, "SRC", mStudiesDir, "NEW"), EngineError);

    // The exact sequence shows the window shown once, closed, and the cursor restored, all despite
    // the exception.
    EXPECT_EQ(progress.events, "busy;show Διάσωση-Αντιγραφή αρχείων;close;idle;");
    expectOpenOn("NEW");
    for (Table* t : mData.workingSet()) {
        // The working set is reopened on NEW with its controls enabled again, and NEW still takes
        // writes, as the addSpace below shows.
        EXPECT_FALSE(t->controlsDisabled()) << t->tableName();
    }
    for (Table* t : mData.secondSet()) {
        EXPECT_FALSE(t->isOpen()) << t->tableName();
    }
    EXPECT_EQ(readFile(studyFile("SRC", "Dravin")), "garbage");
    addSpace(3, 10, 1, 50.0, 1);
    EXPECT_EQ(mData.DravinT.recordCount(), 1);
    mData.setProgress(nullptr);
}

// A save-as that fails leaves no trace of the target: no marker, no table, no table in
// the making.
TEST_F(SaveStudyAsTest, FailureOntoANewStudyLeavesNothingOfIt) {
    // The kinds table of the open SRC is closed before its file is overwritten with garbage.
    mData.XorosT.close();
    writeFile(studyFile("SRC", "Xoros"), "garbage");  // read after the floors were made
    mData.OpenStudy(mStudiesDir, "OTHER");
    const auto withOther = files();

    EXPECT_THROW(mData.SaveStudyAs(mStudiesDir, "SRC", mStudiesDir, "NEW"), EngineError);

    // The directory listing and studyExists both show that NEW left nothing behind, neither its
    // marker nor any finished table.
    EXPECT_EQ(files(), withOther);
    EXPECT_FALSE(studyExists(mStudiesDir, "NEW"));
    expectOpenOn("OTHER");
}

// With no study open there is nothing to save: refused before anything is written.
TEST_F(SaveStudyAsTest, WithoutAStudyNothingIsWritten) {
    const auto before = files();
    TDravinDataT fresh;
    try {
        // A fresh module passes its own empty study directory and name and gets the dedicated
        // message. A named study that does not exist is refused too, and neither call writes
        // anything.
        fresh.SaveStudyAs(fresh.studyDirectory(), fresh.studyName(), mStudiesDir, "NEW");
        ADD_FAILURE() << "a save-as without a study ran";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), kNoStudyToSaveMessage);
    }
    EXPECT_THROW(fresh.SaveStudyAs(mStudiesDir, "GONE", mStudiesDir, "NEW"), IoError);
    EXPECT_EQ(files(), before);
    for (Table* t : fresh.workingSet()) {
        EXPECT_FALSE(t->isOpen());
    }
}

// A save-as cut short after its tables were finished, while they were being put in place,
// is ended by the next program that opens the target: it opens whole, as saved.
TEST_F(SaveStudyAsTest, AnInterruptedCommitIsCompletedOnOpening) {
    // The save-as is completed first, then undone by hand as a kill would leave it. Three tables
    // move back to their temporary names, the marker is removed, and a pending-save file is
    // written, which alone makes studyExists report NEW.
    saveAs("NEW");
    const auto saved = dumpParts();
    mData.OpenStudy(mStudiesDir, "SRC");
    // As a kill after two of the five renames leaves it.
    for (const char* part : {"Owner", "Dravin", "GenData"}) {
        fs::rename(studyFile("NEW", part),
                   mStudiesDir / (studyTableName("NEW", part) + kNewTableSuffix + ".DB"));
    }
    fs::remove(studyMarkerPath(mStudiesDir, "NEW"));
    writeFile(pendingSavePath(mStudiesDir, "NEW"), "");
    EXPECT_TRUE(studyExists(mStudiesDir, "NEW"));

    TDravinDataT other;
    // A separate module opening NEW must finish the renames, write the marker and remove the
    // pending file.
    other.OpenStudy(mStudiesDir, "NEW");

    for (size_t n = 0; n < saved.size(); ++n) {
        EXPECT_EQ(test::dumpTable(*other.workingSet()[n]), saved[n]) << kStudyPartWords[n];
    }
    EXPECT_EQ(readFile(studyMarkerPath(mStudiesDir, "NEW")), kMarker);
    EXPECT_FALSE(fs::exists(pendingSavePath(mStudiesDir, "NEW")));
}

// Cut short before its tables were finished, a save-as has made no target, and the next
// one makes it whole.
TEST_F(SaveStudyAsTest, TablesInTheMakingAreNoTarget) {
    // A table file under a temporary name, with no pending-save file, does not make NEW count as
    // an existing study.
    writeFile(mStudiesDir / (studyTableName("NEW", "Floor") + kNewTableSuffix + ".DB"), "half");
    EXPECT_FALSE(studyExists(mStudiesDir, "NEW"));

    saveAs("NEW");

    expectOpenOn("NEW");
    EXPECT_EQ(dumpParts()[0], mSource[0]);
    // The save-as overwrites or removes the leftover, so no file with the temporary suffix
    // remains.
    for (const std::string& file : files()) {
        EXPECT_EQ(file.find(kNewTableSuffix), std::string::npos) << file;
    }
}

// ---------------------------------------------------------------- names too long

struct LongNameCase {
    // A named case: the study name, a subdirectory made under the studies directory, and whether
    // the name may be used there.
    const char* name;
    std::string study;
    std::string subdirectory;  // under the studies directory, made first
    bool usable;
};

std::ostream& operator<<(std::ostream& os, const LongNameCase& c) {
    return os << c.name;
}

// Concatenates n copies, used to build Greek names of a given letter count.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

class LongStudyNameTest : public StudyFilesTest,
                          public ::testing::WithParamInterface<LongNameCase> {};

// A name is refused, in one sentence and before anything is made, exactly when a file the
// study needs could not be made: the longest file name is the general data table in the
// making beside its journal.
TEST_P(LongStudyNameTest, RefusedWhenAFileItNeedsCouldNotBeMade) {
    // studyNameProblem must predict what OpenStudy does. When a name is refused, OpenStudy throws
    // the same text, the text holds no internal table-file naming and no line break, and the
    // folder stays empty.
    const LongNameCase c = GetParam();
    const fs::path dir = mStudiesDir / c.subdirectory;
    fs::create_directories(dir);
    const auto problem = studyNameProblem(dir, c.study);
    EXPECT_EQ(problem.has_value(), !c.usable);
    if (c.usable) {
        mData.OpenStudy(dir, c.study);
        EXPECT_EQ(mData.studyName(), c.study);
        return;
    }
    try {
        mData.OpenStudy(dir, c.study);
        ADD_FAILURE() << "the study was made";
    } catch (const IoError& e) {
        EXPECT_EQ(e.what(), *problem);
        EXPECT_EQ(std::string(e.what()).find("DRAVIN"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
    EXPECT_TRUE(test::isEmptyFolder(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongStudyNameTest,
    ::testing::Values(LongNameCase{"LongestLatin", std::string(217, 'a'), "", true},
                      LongNameCase{"OneLatinTooMany", std::string(218, 'a'), "", false},
                      LongNameCase{"LongestGreek", repeated("α", 108), "", true},
                      LongNameCase{"HundredTenGreek", repeated("Π", 110), "", false},
                      LongNameCase{"DeepDirectory", "ABC",
                                   std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                                       std::string(100, 'c'),
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

class StudyNameFormTest : public StudyFilesTest,
                          public ::testing::WithParamInterface<std::string> {};

// A study's name is a file-name stem: one that would reach outside the studies folder, or
// that Windows could not keep, is refused in one sentence before anything is made, opened
// or deleted, there or elsewhere.
TEST_P(StudyNameFormTest, NameThatIsNoFileNameStemIsRefused) {
    const std::string name = GetParam();
    // The study folder lies two levels below mStudiesDir, and study X with its marker sits
    // directly in mStudiesDir, where "../../X" would reach it.
    const fs::path dir = mStudiesDir / "S" / "T";
    fs::create_directories(dir);
    // A study beside the folder that the name would reach.
    makeStudyWithContent("X");
    writeStudyMarker(mStudiesDir, "X");
    const auto listing = [this] {
        std::vector<std::string> files;
        // The listing is recursive, so any file made, changed or deleted anywhere under the
        // studies directory shows up.
        for (const auto& e : fs::recursive_directory_iterator(mStudiesDir)) {
            files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    const auto problem = studyNameFormProblem(name);
    ASSERT_TRUE(problem.has_value()) << name;
    EXPECT_EQ(problem->find('\n'), std::string::npos);
    // The name with an embedded NUL is built with an explicit length, since a plain literal would
    // end at the NUL. Its message must not carry the NUL through.
    EXPECT_EQ(problem->find('\0'), std::string::npos);
    EXPECT_EQ(studyNameProblem(dir, name), problem);
    // The same message must come from opening by marker, opening and deleting. Discarding a new
    // study throws nothing, and the listing must still be unchanged afterwards.
    for (const auto& act : std::vector<std::function<void()>>{
             [&] { mData.OpenStudyWithMarker(dir, name); }, [&] { mData.OpenStudy(dir, name); },
             [&] { mData.DeleteStudy(dir, name); }}) {
        try {
            act();
            ADD_FAILURE() << "taken: " << name;
        } catch (const IoError& e) {
            EXPECT_EQ(e.what(), *problem);
        }
    }
    mData.DiscardNewStudy(dir, name);
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Names, StudyNameFormTest,
                         ::testing::Values("../X", "../../X", "../../../X", "/tmp/X", ".", "..", "",
                                           "  ", "A<B", "A>B", "A:B", "A\"B", "A\\B", "A|B", "A?B",
                                           "A*B", std::string("A\0B", 3), "A\nB", "A\x1f"));

TEST(StudyNameFormTest, FileNameStemsAreTaken) {
    // Dots inside or at the start, parentheses, the Greek numeral sign and spaces between words
    // are all accepted.
    for (const char* name : {"Πολυκατοικία Α.1", "ΟΔΟΣ 12-14 (Β΄)", "a.b.c", "X", "...x"}) {
        EXPECT_EQ(studyNameFormProblem(name), std::nullopt) << name;
    }
}

// ---------------------------------------------------------------- delete

TEST_F(StudyFilesTest, DeletingTheOpenStudyIsRefusedAndDeletesNothing) {
    makeStudyWithContent("A");
    writeStudyMarker(mStudiesDir, "A");
    const std::string before = dumpStudy();
    RecordingProgress progress;
    mData.setProgress(&progress);

    // Refused while A is the open study. Only the busy cursor is set and cleared; no wait window
    // is shown.
    EXPECT_THROW(mData.DeleteStudy(mStudiesDir, "A"), EngineError);

    mData.setProgress(nullptr);
    EXPECT_EQ(progress.events, "busy;idle;");

    for (const char* part : kStudyPartWords) {
        EXPECT_TRUE(fs::exists(studyFile("A", part))) << part;
    }
    EXPECT_TRUE(fs::exists(studyMarkerPath(mStudiesDir, "A")));
    expectOpenOn("A");
    EXPECT_EQ(dumpStudy(), before);
}

// The desktop's delete command asks this before deleting anything.
TEST_F(StudyFilesTest, CurrentStudyIsRecognisedUnderAnyFormOfItsPath) {
    makeStudyWithContent("A");
    EXPECT_TRUE(mData.isCurrentStudy(mStudiesDir, "A"));
    // "." and "sub/.." collapse to the same folder, so they name the current study.
    EXPECT_TRUE(mData.isCurrentStudy(mStudiesDir / "." / "sub" / "..", "A"));
    EXPECT_FALSE(mData.isCurrentStudy(mStudiesDir, "B"));
    EXPECT_FALSE(mData.isCurrentStudy(mStudiesDir / "other", "A"));
    // A module with no study open has no current study.
    EXPECT_FALSE(TDravinDataT().isCurrentStudy(mStudiesDir, "A"));
}

TEST_F(StudyFilesTest, DeletingAnotherStudyRemovesItsTablesOnly) {
    makeStudyWithContent("B");
    makeStudyWithContent("A");
    const std::string before = dumpStudy();
    // One of B's tables is already gone by hand; the rest still go.
    fs::remove(studyFile("B", "Owner"));

    mData.DeleteStudy(mStudiesDir, "B");

    for (const auto& entry : fs::directory_iterator(mStudiesDir)) {
        const std::string file = entry.path().filename().string();
        EXPECT_EQ(file.rfind("A", 0), 0u) << file << " is left";
    }
    expectOpenOn("A");
    EXPECT_EQ(dumpStudy(), before);
}

// ---------------------------------------------------------------- trash

// Stands in for the system's trash: keeps what it takes in a folder of its own, and
// refuses the file with the given number (from 0) as a trash on another disk would.
class FolderTrash final : public FileTrash {
public:
    // refused is compared against the count of calls made so far. The default of -1 never matches,
    // so nothing is refused.
    FolderTrash(fs::path folder, int refused = -1) : mFolder(std::move(folder)), mRefused(refused) {
        fs::create_directories(mFolder);
    }
    std::optional<fs::path> moveToTrash(const fs::path& file) override {
        // Post-increment counts the refused call as asked. With refused 3, the fourth call returns
        // nullopt and asked() then reads 4.
        if (mAsked++ == mRefused) {
            return std::nullopt;
        }
        const fs::path inTrash = mFolder / file.filename();
        fs::rename(file, inTrash);
        return inTrash;
    }
    // Reports failure by return value rather than by throwing, so the study code can decide what
    // to do with a file it cannot restore.
    bool putBack(const fs::path& inTrash, const fs::path& original) override {
        std::error_code ec;
        fs::rename(inTrash, original, ec);
        return !ec;
    }
    int asked() const noexcept { return mAsked; }

private:
    fs::path mFolder;
    int mRefused;
    int mAsked = 0;
};

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StudyTrashTest : public StudyFilesTest {
protected:
    // B with its marker, an engine journal and a table a killed run left half made, beside
    // the open study A and files that only look alike.
    StudyTrashTest() {
        makeStudyWithContent("B");
        writeStudyMarker(mStudiesDir, "B");
        writeFile(mStudiesDir / "BFloor_DRAVIN.DB-journal", "j");
        writeFile(mStudiesDir / "BXoros_DRAVIN.new.DB", "half");
        makeStudyWithContent("A");
        writeFile(mStudiesDir / "B.DVT.bak", "kept");
        writeFile(mStudiesDir / "BB.DVT", "kept");
    }
    // Sorted, to compare directly with namesIn.
    const std::vector<std::string> mOfB = {"B.DVT",
                                           "BDravin_DRAVIN.DB",
                                           "BFloor_DRAVIN.DB",
                                           "BFloor_DRAVIN.DB-journal",
                                           "BGenData_DRAVIN.DB",
                                           "BOwner_DRAVIN.DB",
                                           "BXoros_DRAVIN.DB",
                                           "BXoros_DRAVIN.new.DB"};
    // Kept outside the studies directory so that the folder listings there are not affected.
    fs::path mTrash = mTemp / "Trash";
};

TEST_F(StudyTrashTest, EveryFileOfTheStudyGoesAndNoOther) {
    const std::string before = dumpStudy();
    FolderTrash trash(mTrash);

    // All eight of B's files reach the trash, and A stays open and unchanged.
    mData.TrashStudy(mStudiesDir, "B", trash);

    EXPECT_EQ(namesIn(mTrash), mOfB);
    for (const auto& name : namesIn(mStudiesDir)) {
        EXPECT_TRUE(name.rfind("A", 0) == 0 || name == "B.DVT.bak" || name == "BB.DVT") << name;
    }
    expectOpenOn("A");
    EXPECT_EQ(dumpStudy(), before);
}

// A trash that refuses a file, the first or a later one, leaves the whole study in place.
class StudyTrashRefusedTest : public StudyTrashTest, public ::testing::WithParamInterface<int> {};

// Refusing the first, a middle or the last of the eight files makes every file already moved go
// back: the study folder is as before and the trash folder is empty.
TEST_P(StudyTrashRefusedTest, NothingIsDeleted) {
    const std::vector<std::string> before = namesIn(mStudiesDir);
    FolderTrash trash(mTrash, GetParam());

    try {
        mData.TrashStudy(mStudiesDir, "B", trash);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        // The message must say that «B» was not deleted and was left as it was.
        EXPECT_NE(std::string(e.what()).find("«B» δεν διαγράφηκε και έμεινε όπως ήταν"),
                  std::string::npos)
            << e.what();
    }

    EXPECT_EQ(namesIn(mStudiesDir), before);
    EXPECT_TRUE(namesIn(mTrash).empty());
    expectOpenOn("A");
}

INSTANTIATE_TEST_SUITE_P(RefusedFile, StudyTrashRefusedTest, ::testing::Values(0, 3, 7));

TEST_F(StudyTrashTest, AStudyInUseElsewhereStaysWhole) {
    TDravinDataT other;
    other.OpenStudy(mStudiesDir, "B");
    const std::vector<std::string> before = namesIn(mStudiesDir);
    FolderTrash trash(mTrash);

    // B is open in another module, so the trash is never asked for any file.
    EXPECT_THROW(mData.TrashStudy(mStudiesDir, "B", trash), EngineError);

    EXPECT_EQ(trash.asked(), 0);
    EXPECT_EQ(namesIn(mStudiesDir), before);
}

}  // namespace
}  // namespace dravin
