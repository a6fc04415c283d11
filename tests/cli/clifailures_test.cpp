// Runs the real dravin-cli as a child process: every failure exits non-zero with one line
// on standard error and changes nothing, another program's study and disk faults included.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "clitest.h"
#include "study/exchangefile.h"

namespace dravin {
namespace {

using namespace clitest;

// ---------------------------------------------------------------- failures

// "@S" stands for the studies directory (holding the study A), "@M" for a directory that
// does not exist, "@O" for a file in it, "@B" for a file that is not JSON, "@D" for a
// directory whose sibling table is cut short.
struct FailureCase {
    // Each case's name becomes the test-name suffix through the instantiation lambda and is also
    // what operator<< prints, so it must be unique among the cases and hold only letters, digits
    // or underscores, as gtest requires of parameter names.
    const char* name;
    // A placeholder is replaced only when it is a whole argument; a longer string that merely
    // contains "@S" is passed to the tool unchanged.
    std::vector<std::string> args;
    // In the listed cases, 1 marks a failure met while doing the work (missing folder, unknown
    // study, bad file, absent floor) and 2 marks a malformed command line (unknown command or
    // option, missing value, stray word, conflicting or missing output options).
    int exitCode;
};

// gtest prints a parameter through this operator when one exists, so failure reports show the case
// name instead of a byte dump of the struct.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) {
    return os << c.name;
}

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Opens study A in this process, not through the tool, and joins the dump of every table in
    // its working set, so comparing two results compares the whole study content.
    std::string studyA() {
        TDravinDataT data;
        data.OpenStudy(mStudies, "A");
        std::string text;
        for (Table* t : data.workingSet()) {
            text += test::dumpTable(*t);
        }
        return text;
    }
};

TEST_P(CliFailureTest, ExitsWithOneLineOnStandardErrorAndChangesNothing) {
    // Study A must exist with the demo data, so that commands naming A have real content they are
    // required to leave alone.
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // An object and an array that are never closed, so the @B file fails to parse as JSON.
    test::writeFile(mTemp / "bad.json", "{\"floors\": [");
    fs::create_directories(mTemp / "cut");
    // Two rows are built and all but the last 40 bytes are written, so the table exists under the
    // expected name but its row data ends early (the @D case).
    const std::string table = siblingTableBytes({{"οροφ.-1", 0, 50.0}, {"οροφ.-2", 0, 50.0}});
    test::writeFile(mTemp / "cut" / "B97Areas.DBF", table.substr(0, table.size() - 40));
    // The baseline is taken after every fixture file is in place and before the tool runs, so only
    // the command itself can make the comparison differ.
    const std::string before = studyA();
    std::vector<std::string> args;
    // For example "@O" becomes mTemp/missing/out.json; its parent folder never exists, so any
    // attempt to write there must fail.
    for (const std::string& a : GetParam().args) {
        args.push_back(a == "@S"   ? mStudies.string()
                       : a == "@M" ? (mTemp / "missing").string()
                       : a == "@O" ? (mTemp / "missing" / "out.json").string()
                       : a == "@B" ? (mTemp / "bad.json").string()
                       : a == "@D" ? (mTemp / "cut").string()
                                   : a);
    }

    const Result r = run(args);

    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    // A failure must not leave partial output on standard output, not even for export, which
    // otherwise writes its result there.
    EXPECT_EQ(r.out, "");
    // No command may create the missing folder, whether it is named by --studies-dir, --to-dir,
    // --data-dir, --from or -o.
    EXPECT_FALSE(fs::exists(mTemp / "missing"));
    EXPECT_EQ(studyA(), before);
}

// The lambda makes the test names read, for example,
// Commands/CliFailureTest.ExitsWithOneLineOnStandardErrorAndChangesNothing/LoadBadJson.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliFailureTest,
    ::testing::Values(
        FailureCase{"NewInMissingDirectory", {"new", "--studies-dir", "@M", "--study", "A"}, 1},
        FailureCase{"ExportFromMissingDirectory",
                    {"export", "--studies-dir", "@M", "--study", "A", "--format", "json"},
                    1},
        FailureCase{"ExportUnknownStudy",
                    {"export", "--studies-dir", "@S", "--study", "Z", "--format", "json"},
                    1},
        FailureCase{
            "ExportIntoMissingDirectory",
            {"export", "--studies-dir", "@S", "--study", "A", "--format", "json", "-o", "@O"},
            1},
        FailureCase{"DeleteUnknownStudy", {"delete", "--studies-dir", "@S", "--study", "Z"}, 1},
        FailureCase{"LoadUnreadableFile", {"load", "--studies-dir", "@S", "--study", "A", "@M"}, 1},
        FailureCase{"LoadBadJson", {"load", "--studies-dir", "@S", "--study", "A", "@B"}, 1},
        FailureCase{
            "SaveAsUnknownStudy",
            {"save-as", "--studies-dir", "@S", "--study", "Z", "--to-dir", "@S", "--to-study", "B"},
            1},
        FailureCase{
            "SaveAsIntoMissingDirectory",
            {"save-as", "--studies-dir", "@S", "--study", "A", "--to-dir", "@M", "--to-study", "B"},
            1},
        FailureCase{"InitParamsWithoutDataDirectory",
                    {"init-params", "--studies-dir", "@S", "--study", "A", "--data-dir", "@M"},
                    1},
        FailureCase{
            "BadFormat", {"export", "--studies-dir", "@S", "--study", "A", "--format", "xml"}, 2},
        FailureCase{"UnknownCommand", {"frobnicate", "--studies-dir", "@S"}, 2},
        FailureCase{
            "UnknownOption", {"new", "--studies-dir", "@S", "--study", "A", "--colour", "red"}, 2},
        FailureCase{"MissingStudy", {"new", "--studies-dir", "@S"}, 2},
        FailureCase{"OptionWithoutValue", {"new", "--studies-dir", "@S", "--study"}, 2},
        FailureCase{"StrayWord", {"new", "--studies-dir", "@S", "--study", "A", "extra"}, 2},
        FailureCase{"LoadWithoutFile", {"load", "--studies-dir", "@S", "--study", "A"}, 2},
        FailureCase{
            "ImportBerokWithoutTable", {"import-berok", "--studies-dir", "@S", "--study", "A"}, 1},
        FailureCase{"ImportBerokFromMissingDirectory",
                    {"import-berok", "--studies-dir", "@S", "--study", "A", "--from", "@M"},
                    1},
        FailureCase{"ImportBerokFromTableCutShort",
                    {"import-berok", "--studies-dir", "@S", "--study", "A", "--from", "@D"},
                    1},
        FailureCase{
            "ReportUnknownVariant",
            {"report", "--studies-dir", "@S", "--study", "A", "--variant", "14", "--pdf", "@O"},
            2},
        FailureCase{"ReportVariantAndOwners",
                    {"report", "--studies-dir", "@S", "--study", "A", "--variant", "1", "--owners",
                     "--pdf", "@O"},
                    2},
        FailureCase{"ExportXlsxWithoutFile",
                    {"export", "--studies-dir", "@S", "--study", "A", "--format", "xlsx"},
                    2},
        FailureCase{
            "ExportXlsxIntoMissingDirectory",
            {"export", "--studies-dir", "@S", "--study", "A", "--format", "xlsx", "-o", "@O"},
            1},
        FailureCase{"ReportWithoutOutput",
                    {"report", "--studies-dir", "@S", "--study", "A", "--variant", "1"},
                    2},
        FailureCase{
            "ReportIntoMissingDirectory",
            {"report", "--studies-dir", "@S", "--study", "A", "--variant", "1", "--pdf", "@O"},
            1},
        FailureCase{
            "ReportUnknownStudy",
            {"report", "--studies-dir", "@S", "--study", "Z", "--variant", "1", "--png", "@S"},
            1},
        FailureCase{"RepeatFloorOntoAFloorTheStudyLacks",
                    {"repeat-floor", "--studies-dir", "@S", "--study", "A", "1", "99"},
                    1},
        FailureCase{"RepeatFloorFromAFloorTheStudyLacks",
                    {"repeat-floor", "--studies-dir", "@S", "--study", "A", "-77", "2"},
                    1},
        FailureCase{"RepeatFloorWithoutTarget",
                    {"repeat-floor", "--studies-dir", "@S", "--study", "A", "1"},
                    2},
        FailureCase{"HelpOfAnUnknownCommand", {"frobnicate", "--help"}, 2},
        FailureCase{"ImportBerokUnknownStudy",
                    {"import-berok", "--studies-dir", "@S", "--study", "Z", "--from", "@D"},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

// A file no study can be is refused in one sentence before it is read whole, and the study's
// files stay byte for byte: one larger than the bound (sparse, so nothing is written), and
// one of lists inside lists.
TEST_F(CliTest, LoadRefusesAFileNoStudyCanBe) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path big = mTemp / "big.json";
    // An empty file is extended with resize_file to one byte past the bound; where the file system
    // keeps sparse files, no data blocks are written. The expected sentence names 200 MB, so it
    // matches only while the default bound has that value.
    std::ofstream(big).close();
    fs::resize_file(big, ExchangeLimits{}.megabytes * 1'000'000 + 1);
    const fs::path deep = mTemp / "deep.json";
    // A thousand opening brackets with no closers: the test expects the nesting sentence, not a
    // syntax error, so the depth limit must be reported before the missing closers are.
    test::writeFile(deep, std::string(1000, '['));
    // Maps the name of each entry directly inside the studies folder to its full bytes; subfolders
    // are not descended into.
    const auto files = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& e : fs::directory_iterator(mStudies)) {
            bytes[e.path().filename().string()] = test::readFile(e.path());
        }
        return bytes;
    };
    const auto before = files();
    const std::pair<fs::path, std::string> cases[] = {
        {big, "Το αρχείο ανταλλαγής ξεπερνά τα 200 MB, όσα φτάνουν και για μελέτη 100.000 χώρων."},
        {deep,
         "Το αρχείο ανταλλαγής βάζει λίστες ή αντικείμενα το ένα μέσα στο άλλο σε περισσότερα "
         "από τα 3 επίπεδα της μορφής του (μελέτη, τμήμα, εγγραφή)."},
    };
    for (const auto& [file, sentence] : cases) {
        const Result r = run(with({"load"}, with(study("A"), {file.string()})));
        EXPECT_EQ(r.exitCode, 1);
        // The whole standard error must be the "dravin-cli: " prefix, the sentence and one
        // newline, with nothing else.
        EXPECT_EQ(r.err, "dravin-cli: " + sentence + "\n");
        EXPECT_EQ(files(), before) << file;
    }
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
    // An empty optional means the platform offers no device on which every write fails, and the
    // test is skipped.
    const auto full = test::fullDevice();
    if (!full) {
        GTEST_SKIP() << "no device here fails every write";
    }
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    for (const char* format : {"json", "csv"}) {
        // The second argument of run sends the tool's standard output to the failing device, so
        // the tool must notice that its writes failed and exit 1 instead of 0.
        const Result r = run(with({"export"}, with(study("A"), {"--format", format})), *full);
        EXPECT_EQ(r.exitCode, 1) << format;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    }
}

// The sentence names the floor and its role; the floors of the study are those of its
// floor table, not those that hold spaces.
TEST_F(CliTest, RepeatFloorNamesTheFloorTheStudyLacks) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // Floor 99 is the target, so the message names the receiving role; the next call names floor
    // -77 as the source instead.
    EXPECT_EQ(run(with({"repeat-floor"}, with(study("A"), {"1", "99"}))).err,
              "dravin-cli: Η μελέτη «A» δεν έχει όροφο 99 για να δεχτεί την επανάληψη· δεν "
              "αντιγράφηκε τίποτα.\n");
    EXPECT_EQ(run(with({"repeat-floor"}, with(study("A"), {"-77", "2"}))).err,
              "dravin-cli: Η μελέτη «A» δεν έχει όροφο -77 για να επαναληφθεί· δεν αντιγράφηκε "
              "τίποτα.\n");
    // The successful run must report the target floor in its output.
    const Result r = runOk(with({"repeat-floor"}, with(study("A"), {"1", "30"})));
    EXPECT_NE(r.out.find("στον όροφο 30"), std::string::npos) << r.out;
}

// A study name reaches no file outside the studies folder: a study there stays whole.
TEST_F(CliTest, StudyNamesThatLeaveTheFolderAreRefused) {
    // Commands run with inner as their studies folder, while X is loaded into mStudies one level
    // up, so "../X" resolved from inner would reach it.
    const fs::path inner = mStudies / "S";
    fs::create_directories(inner);
    runOk(with({"load"}, with(study("X"), {DRAVIN_DEMO_STUDY})));
    const std::string before = exportJson("X");
    // The names cover relative escapes, an absolute path straight to X, the parent folder itself,
    // and a wildcard.
    const std::vector<std::string> names{"../X", "../../MELETES/X", (mStudies / "X").string(), "..",
                                         "A*"};
    for (const std::string& name : names) {
        for (const char* command : {"new", "compute", "delete"}) {
            const Result r = run(with({command}, study(name, inner)));
            EXPECT_EQ(r.exitCode, 1) << command << " " << name;
            EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
            // The refusal quotes the name exactly as it was given.
            EXPECT_NE(r.err.find("Το όνομα μελέτης «" + name + "»"), std::string::npos) << r.err;
        }
    }
    // Not even new leaves a file in inner for any of the refused names.
    EXPECT_TRUE(fs::is_empty(inner));
    // X's exported content is unchanged, so delete given "../X" or the absolute path removed
    // nothing.
    EXPECT_EQ(exportJson("X"), before);
}

// A table gone by hand comes back in its initial form, and that is said on stderr once.
TEST_F(CliTest, ATableMadeAgainIsTold) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // The owners table file is removed behind the tool's back, as a user deleting it by hand
    // would.
    fs::remove(mStudies / (studyTableName("A", "Owner") + ".DB"));
    const Result first = run(with(with({"export"}, study("A")), {"--format", "json"}));
    // Recreating the table is a warning, not a failure: the export still succeeds.
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.err,
              "dravin-cli: Ο πίνακας «AOwner_DRAVIN.DB» (κενός, χωρίς ιδιοκτήτες) της μελέτης «A» "
              "έλειπε και ξαναφτιάχτηκε στην αρχική του μορφή.\n");
    // The recreated table is empty, so the export lists no owners.
    EXPECT_TRUE(Json::parse(first.out)["owners"].empty());
    // A second export finds the table present and writes nothing on standard error, so the warning
    // is given only when the table was actually missing.
    EXPECT_EQ(runOk(with(with({"export"}, study("A")), {"--format", "json"})).err, "");
}

// Two areas whose sum no number holds, as an older file may bring: the computation, and an
// export that computes first, stop at the second space and leave every file as it was.
TEST_F(CliTest, AComputationThatStopsPartWayChangesNoByte) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // Computing first means the study already holds results, which the failing runs below must
    // leave as they were.
    runOk(with({"compute"}, study("A")));
    {
        // The space table is opened directly in this process; the enclosing block ends its
        // lifetime before the tool runs.
        Table spaces("DravinT", dravinTableDef());
        spaces.setDirectory(mStudies);
        spaces.setTableName(studyTableName("A", "Dravin"));
        spaces.open();
        // Spaces (1,10,1) and (1,10,2) each get 1e308; the running sum reaches 2e308 at the second
        // space, beyond the largest double (about 1.8e308), so the message names space 1/10/2.
        for (const int number : {1, 2}) {
            ASSERT_TRUE(
                spaces.findKey({Value::integer(1), Value::integer(10), Value::integer(number)}));
            spaces.edit();
            spaces.field("AreaClear").setFloat(1e308);
            spaces.post();
        }
    }
    // The snapshot includes these edits, so it holds what the study looked like just before the
    // failing commands.
    const auto files = test::filesOf(mStudies);
    // The csv export is expected to fail with the same computation message, which shows it
    // computes before it writes.
    for (const auto& command :
         {with({"compute"}, study("A")), with(with({"export"}, study("A")), {"--format", "csv"})}) {
        const Result r = run(command);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err,
                  "dravin-cli: Το άθροισμα του πεδίου AreaClear ξεπερνά κάθε αριθμό που κρατά ένα "
                  "πεδίο (χώρος 1/10/2)· ο υπολογισμός σταμάτησε και η μελέτη έμεινε όπως ήταν.\n");
        EXPECT_EQ(test::filesOf(mStudies), files) << command[0];
    }
}

// A measure no building has, wherever it comes in from, is refused in one line naming the
// record and the field, and the study keeps every byte.
TEST_F(CliTest, MeasuresNoBuildingHasAreRefusedWhereTheyComeIn) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    Json negative = Json::parse(exportJson("A"));
    // The second space gets a negative area, below the lower bound of 0 that the message states.
    negative["spaces"][1]["AreaClear"] = -8.4;
    const fs::path bad = mIo / "bad.json";
    test::writeFile(bad, negative.dump());
    // The record is named in the message by its three key fields joined with slashes, taken from
    // the same JSON record.
    const std::string secondSpace = negative["spaces"][1]["IDfloor"].dump() + "/" +
                                    negative["spaces"][1]["IDXoros"].dump() + "/" +
                                    negative["spaces"][1]["NumberXoros"].dump();
    // import-berok given no --from reads this file from the studies folder, as the expected
    // message naming mStudies/B97Areas.DBF shows; its second row carries -12.5.
    test::writeFile(mStudies / "B97Areas.DBF",
                    siblingTableBytes({{"ισόγειο", 0, 70.0}, {"οροφ.-1", 0, -12.5}}));
    test::StudyRows old = test::sampleStudy();
    // Height 2500 exceeds the 1 000 m upper bound; the record is then named by the first three
    // values of that same row.
    old[3][2][static_cast<size_t>(*dravinTableDef().fieldIndex("Height"))] = Value::real(2500.0);
    test::writeParadoxStudy(mStudies, "OLD", old);
    const std::string oldSpace = std::to_string(old[3][2][0].toInteger()) + "/" +
                                 std::to_string(old[3][2][1].toInteger()) + "/" +
                                 std::to_string(old[3][2][2].toInteger());

    struct Case {
        std::vector<std::string> command;
        std::string said;
    };
    // Each source names the faulty record in its own way: by JSON section and key, by 1-based row
    // number in the DBF file, or by the key of the older study's row.
    for (const Case& c : {
             Case{with({"load"}, with(study("A"), {bad.string()})),
                  "Στην εγγραφή " + secondSpace +
                      " του τμήματος «spaces», το πεδίο AreaClear δέχεται τιμές από 0 έως 10 000 "
                      "000 m², όχι -8.4."},
             Case{with({"import-berok"}, study("A")),
                  "Στην εγγραφή 2 του " + (mStudies / "B97Areas.DBF").string() +
                      ", το πεδίο AreaClear δέχεται τιμές από 0 έως 10 000 000 m², όχι -12.5."},
             Case{with({"convert-paradox"}, study("OLD")),
                  "Στην εγγραφή " + oldSpace +
                      ", το πεδίο Height δέχεται τιμές από 0 έως 1 000 m, όχι 2500."},
         }) {
        // The snapshot is retaken for each case, so every case is checked only against the files
        // as they stood just before it ran.
        const auto before = test::filesOf(mStudies);
        const Result r = run(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.command[0];
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(test::filesOf(mStudies), before) << c.command[0];
    }
}

TEST_F(CliTest, NoCommandIsAUsageError) {
    const Result r = run({});
    EXPECT_EQ(r.exitCode, 2);
    // The message is only required to be non-empty here; it is not required to be a single line.
    EXPECT_NE(r.err, "");
}

// ---------------------------------------------------------------- another program

TEST_F(CliTest, AStudyAnotherProgramHoldsIsRefusedWithOneLine) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // TABLE_HOLDER is a separate process given the folder, the space table's name, "write" and
    // "7"; the table is held open for as long as that process stays alive.
    test::ChildProcess other(
        {TABLE_HOLDER, mStudies.string(), studyTableName("A", "Dravin"), "write", "7"});
    // Waiting for "open" and then "posted" ensures the holder has the table open and a write
    // posted before any command runs.
    ASSERT_EQ(other.readLine(), "open");
    ASSERT_EQ(other.readLine(), "posted");
    const auto filesNow = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mStudies)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    const std::set<std::string> files = filesNow();
    // The study's marker file A.DVT is present, so a delete that partly proceeded would show up as
    // that name missing.
    ASSERT_EQ(files.count("A.DVT"), 1u);
    for (const char* command : {"compute", "export", "delete"}) {
        const Result r =
            run(with(with({command}, study("A")), command == std::string("export")
                                                      ? std::vector<std::string>{"--format", "json"}
                                                      : std::vector<std::string>{}));
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        EXPECT_NE(r.err.find("είναι ανοιχτό σε άλλο πρόγραμμα."), std::string::npos) << r.err;
        EXPECT_EQ(filesNow(), files) << command << ": a refusal removes nothing";
    }
    // Closing its input lets the holder finish; an exit status of 0 means it ended normally.
    other.closeInput();
    EXPECT_EQ(other.wait(), 0);
    // Both programs' data are there: the demo and the other program's space.
    const Json spaces = Json::parse(exportJson("A"))["spaces"];
    // One more space than the demo has: the holder's posted row survived, and the refused commands
    // lost none of the demo's.
    EXPECT_EQ(spaces.size(), Json::parse(demo())["spaces"].size() + 1);
}

// The space table's log, left by a program killed while writing, placed beside the owners'
// table: the export says so in one line and changes no byte of the study.
TEST_F(CliTest, ALogThatIsNotTheTablesOwnIsRefusedWithOneLine) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    test::ChildProcess other(
        {TABLE_HOLDER, mStudies.string(), studyTableName("A", "Dravin"), "write", "7"});
    ASSERT_EQ(other.readLine(), "open");
    ASSERT_EQ(other.readLine(), "posted");
    // Killing the holder in the middle of its write leaves the space table's -wal log behind.
    other.kill();
    other.wait();
    const fs::path owners = mStudies / (studyTableName("A", "Owner") + ".DB");
    const fs::path log = owners.string() + "-wal";
    // The log is moved beside the owners' table under that table's name plus "-wal", so it looks
    // like the owners' log.
    fs::rename(mStudies / (studyTableName("A", "Dravin") + ".DB-wal"), log);
    const auto files = test::filesOf(mStudies);

    const Result r = run(with(with({"export"}, study("A")), {"--format", "json"}));

    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "dravin-cli: Το αρχείο καταγραφής " + log.string() +
                         " δεν ανήκει στον πίνακα " + owners.string() +
                         " και έμεινε ανέγγιχτο· αν είναι αντίγραφο που ήρθε από αλλού, "
                         "μετακινήστε το σε άλλο φάκελο και δοκιμάστε ξανά.\n");
    EXPECT_EQ(r.out, "");
    // The stray log and every other file remain exactly as they were.
    EXPECT_EQ(test::filesOf(mStudies), files);
}

// ---------------------------------------------------------------- disk faults

// The studies folder on a small file system of its own, to fill up or make read-only.
class DiskFaultTest : public CliTest {
protected:
    void SetUp() override {
        // The studies folder is mounted as a 2m file system; when that is not possible the test is
        // skipped, with the reason given.
        mMount.emplace(mStudies, "2m");
        if (!mMount->active()) {
            GTEST_SKIP() << mMount->reason();
        }
    }
    // Resetting the optional releases the mount in TearDown, before the base fixture is destroyed.
    void TearDown() override { mMount.reset(); }

    void setReadOnly(bool readOnly) {
        // An empty optional means the change succeeded; otherwise it holds the failure text shown
        // by the assertion.
        const auto failure = mMount->setReadOnly(readOnly);
        ASSERT_FALSE(failure) << *failure;
    }
    // Writes 4096-byte zero blocks, flushing after each one, until a write or flush fails; the
    // stream's failure ends the loop, so the filler takes whatever space the small file system had
    // left.
    void fill() {
        std::ofstream filler(mStudies / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    void unfill() { fs::remove(mStudies / "filler"); }

    // Each command fails with one line on standard error.
    void expectRefused(const std::vector<std::vector<std::string>>& commands, const char* why) {
        for (const auto& command : commands) {
            const Result r = run(command);
            EXPECT_EQ(r.exitCode, 1) << command[0] << ": " << r.err;
            EXPECT_TRUE(isOneMessageLine(r.err)) << command[0] << ": " << r.err;
            std::string said = r.err;
            std::transform(said.begin(), said.end(), said.begin(), ::tolower);
            EXPECT_NE(said.find(why), std::string::npos) << command[0] << ": " << r.err;
        }
    }

    // Held in an optional so that SetUp can mount it, or skip the test, after the base fixture is
    // built.
    std::optional<test::ScratchMount> mMount;
};

TEST_F(DiskFaultTest, AFullDiskRefusesEachCommandAndLosesNothing) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // The export is taken before filling, while there is still room to write it.
    const std::string before = exportJson("A");
    fill();
    expectRefused(
        {with({"compute"}, study("A")), with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})),
         with({"save-as"}, with(study("A"), {"--to-dir", mStudies.string(), "--to-study", "B"})),
         with({"new"}, study("C"))},
        "ο δίσκος είναι γεμάτος");
    // Space is freed first, so the export used for the comparison below can run.
    unfill();
    EXPECT_EQ(exportJson("A"), before);
    // rfind("A", 0) == 0 is a starts-with test: only study A's files remain, with nothing left
    // over from B, C or the filler.
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        EXPECT_EQ(entry.path().filename().string().rfind("A", 0), 0u) << entry.path();
    }
    // The study still computes once there is room again, so the refusals left it usable.
    runOk(with({"compute"}, study("A")));
}

TEST_F(DiskFaultTest, AReadOnlyStudiesFolderRefusesEachCommandAndLosesNothing) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const std::string before = exportJson("A");
    setReadOnly(true);
    // Both commands must give the message containing "μόνο για ανάγνωση".
    expectRefused({with({"compute"}, study("A")), with({"new"}, study("C"))}, "μόνο για ανάγνωση");
    // The tool's own deletion of the marker file passes on the system's reason.
    expectRefused({with({"delete"}, study("A"))}, "read-only");
    // The folder is made writable again before the comparing export.
    setReadOnly(false);
    EXPECT_EQ(exportJson("A"), before);
}

}  // namespace
}  // namespace dravin
