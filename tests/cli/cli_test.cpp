// Runs the real dravin-cli as a child process and checks its output, files and exit code.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/cp1253.h"
#include "data/studyfiles.h"
#include "data/table.h"
#include "data/tabledefinitions.h"
#include "data/tdravindatat.h"
#include "support/childprocess.h"
#include "support/paradoxsample.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

// Declared here so posix_spawn can hand the child this process's own environment.
extern char** environ;

namespace dravin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The outcome of one run of the tool; exitCode stays -1 when the child cannot be started or ends
// without a normal exit, as by a signal.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// True only for text that starts with "dravin-cli: " and whose one newline is its last character:
// "dravin-cli: no study\n" passes, while the same text without the newline, with a second line, or
// empty text fails.
bool isOneMessageLine(const std::string& text) {
    return text.rfind("dravin-cli: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

// Splits on '\n' only, so a '\r' before it stays at the end of the line, which the CSV test relies
// on.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

class CliTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary root with the studies folder MELETES and a folder io for
    // the child's captured output, both made before any run.
    CliTest() : mStudies(mTemp / "MELETES"), mIo(mTemp / "io") {
        fs::create_directories(mStudies);
        fs::create_directories(mIo);
    }

    // Standard output goes to a file, or to the device given.
    Result run(std::vector<std::string> args, const char* outDevice = nullptr) {
        // Runs the tool with args after its own path, waits for it and reads back what it wrote;
        // with outDevice set, standard output goes to that device and nothing is read from it, so
        // out stays empty.
        const fs::path outFile = outDevice ? fs::path(outDevice) : mIo / "stdout";
        const fs::path errFile = mIo / "stderr";
        // The file actions run in the child before the program starts: fd 1 and fd 2 are opened
        // write-only, created if missing and truncated, so no output carries over between runs.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // args is a copy, so putting the program path first as argv[0] leaves the caller's vector
        // alone; the char pointers taken next point into these strings, which live until after the
        // spawn.
        args.insert(args.begin(), mCli.string());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno, and nonzero means there is
        // no child to wait for, so the run fails with exitCode still -1.
        const int rc = posix_spawn(&pid, mCli.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Result r;
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << mCli;
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so a child ended by a signal
        // reports -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = outDevice ? "" : test::readFile(outFile);
        r.err = test::readFile(errFile);
        return r;
    }

    // An empty dir means the fixture's own studies folder; the result is the four words that name
    // one study, ready to follow a command.
    std::vector<std::string> study(const std::string& name, const fs::path& dir = {}) const {
        return {"--studies-dir", (dir.empty() ? mStudies : dir).string(), "--study", name};
    }
    // Returns a followed by more; a is taken by value, so nested calls build an argument list
    // without touching their inputs.
    std::vector<std::string> with(std::vector<std::string> a,
                                  const std::vector<std::string>& more) const {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // Success means exit code 0 and nothing at all on standard error, warnings included.
    Result runOk(const std::vector<std::string>& args) {
        Result r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r;
    }
    // Exports the named study as JSON to standard output and returns that text; a failed run is
    // already recorded by runOk.
    std::string exportJson(const std::string& name, const fs::path& dir = {}) {
        return runOk(with({"export"}, with(study(name, dir), {"--format", "json"}))).out;
    }

    // The exchange file at DRAVIN_DEMO_STUDY serves both as load input and as the export expected
    // back.
    static std::string demo() { return test::readFile(DRAVIN_DEMO_STUDY); }

    test::TempDir mTemp;
    fs::path mStudies;
    fs::path mIo;
    // InstalledCopyTest points this at its copied program.
    fs::path mCli = DRAVIN_CLI;
};

// Opens the table file called name in dir with the given definition and dumps its rows, so tables
// in different folders can be compared as text.
std::string dumpFile(const fs::path& dir, const std::string& name, const TableDef& def) {
    Table t(name, def);
    t.setDirectory(dir);
    t.setTableName(name);
    t.open();
    return test::dumpTable(t);
}

// The sibling product's space table "B97Areas.DBF" as a dBase III file, byte by byte:
// its 23 fields, with FLOOR, UN and AREA filled from each row.
struct SiblingRow {
    // Text for FLOOR, encoded to cp1253 when written.
    const char* floor;
    // Written into UN as a plain integer.
    int use;
    // Written into AREA with two decimals.
    double area;
};

// Builds a 32-byte header, one 32-byte descriptor per column, a terminator byte, the records and a
// closing byte; only FLOOR, UN and AREA get values, and every other field is spaces.
std::string siblingTableBytes(const std::vector<SiblingRow>& rows) {
    struct Column {
        const char* name;
        char type;
        int width;
        int decimals;
    };
    std::vector<Column> columns = {{"TMHMA", 'C', 10, 0}, {"BKIND", 'C', 40, 0},
                                   {"MKIND", 'C', 30, 0}, {"FLOOR", 'C', 10, 0},
                                   {"NAME", 'C', 5, 0},   {"USE", 'C', 20, 0}};
    for (const char* name : {"AREA", "ETA", "SE", "SZ", "ES", "P"}) {
        columns.push_back({name, 'N', 12, 2});
    }
    for (const char* name : {"BN", "MN", "UN"}) {
        columns.push_back({name, 'N', 6, 0});
    }
    for (const char* name : {"EKKE", "EKSAE", "EKAREA", "EKSM", "EKSO", "EKSP", "EKP"}) {
        columns.push_back({name, 'N', 12, 2});
    }
    columns.push_back({"NGR", 'N', 6, 0});
    // Each record starts with a one-byte flag, hence the 1: the 23 widths sum to 295 (115 for the
    // text fields, 156 for the thirteen 12-wide numbers, 24 for the four 6-wide ones), so a record
    // is 296 bytes.
    int recordLength = 1;
    for (const Column& c : columns) {
        recordLength += c.width;
    }
    // The header is 32 bytes, then 32 per descriptor, then the terminator: 32 + 32 × 23 + 1 = 769.
    const int headerLength = 32 + 32 * static_cast<int>(columns.size()) + 1;
    // Appends v as the given number of bytes, lowest first: 769 in two bytes becomes 0x01 then
    // 0x03.
    const auto le = [](std::string& out, unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    std::string out;
    out += "\x03\x7C\x01\x0F";  // dBase III, changed on 15 January 2024
    // After the four leading bytes come the count (4 bytes), the header length (2), the record
    // length (2) and 20 zero bytes: 4 + 4 + 2 + 2 + 20 = 32.
    le(out, static_cast<unsigned>(rows.size()), 4);
    le(out, static_cast<unsigned>(headerLength), 2);
    le(out, static_cast<unsigned>(recordLength), 2);
    out += std::string(20, '\0');
    for (const Column& c : columns) {
        std::string name(c.name);
        // Each descriptor is 32 bytes: the name padded with NULs to 11, the type, 4 zero bytes,
        // the width, the decimals and 14 zero bytes.
        name.resize(11, '\0');
        out += name + c.type + std::string(4, '\0') + static_cast<char>(c.width) +
               static_cast<char>(c.decimals) + std::string(14, '\0');
    }
    // The terminator counted by the + 1 in headerLength.
    out += '\x0D';
    for (const SiblingRow& row : rows) {
        // The record's flag byte, the 1 that recordLength started from.
        out += ' ';
        for (const Column& c : columns) {
            std::string value;
            if (std::string(c.name) == "FLOOR") {
                // FLOOR holds single-byte cp1253, so its width counts bytes after encoding: "Δώμα"
                // takes 4 of its 10.
                value = cp1253::encode(row.floor);
            } else if (std::string(c.name) == "UN") {
                value = std::to_string(row.use);
            } else if (std::string(c.name) == "AREA") {
                char text[32];
                // Two decimals, so 8.4 is written as "8.40" and, right-aligned in 12, follows 8
                // spaces.
                std::snprintf(text, sizeof text, "%.2f", row.area);
                value = text;
            }
            const std::string pad(static_cast<size_t>(c.width) - value.size(), ' ');
            // Text fields are left-aligned and numeric ones right-aligned, each padded with spaces
            // to its exact width.
            out += c.type == 'C' ? value + pad : pad + value;
        }
    }
    // The closing byte after the last record; with two rows the table is 769 + 2 × 296 + 1 = 1362
    // bytes, which the failure cases cut short.
    out += '\x1A';
    return out;
}

// ---------------------------------------------------------------- main paths

TEST_F(CliTest, HelpListsTheCommands) {
    const Result r = runOk({"--help"});
    for (const char* command :
         {"new", "export", "load", "save-as", "delete", "init-params", "import-berok"}) {
        // Each command must appear as "dravin-cli <command> " with a space after it.
        EXPECT_NE(r.out.find("dravin-cli " + std::string(command) + " "), std::string::npos)
            << command;
    }
}

TEST_F(CliTest, NewMakesAStudyFromTheMasterTablesBesideTheProgram) {
    const Result r = runOk(with({"new"}, study("NEA")));
    // Making a study with its masters found prints one line.
    EXPECT_EQ(lines(r.out).size(), 1u);
    EXPECT_EQ(test::readFile(mStudies / "NEA.DVT"), studyMarkerBytes());
    for (const char* part : kStudyPartWords) {
        EXPECT_TRUE(fs::exists(mStudies / (studyTableName("NEA", part) + ".DB"))) << part;
    }
    // Without --data-dir the master tables are read from the DB2 folder beside the program file.
    const fs::path masters = fs::path(DRAVIN_CLI).parent_path() / "DB2";
    const std::string floors = dumpFile(masters, "DrvFloor", floorTableDef());
    // A non-empty master dump keeps the next comparison from passing on two empty tables.
    EXPECT_FALSE(floors.empty());
    EXPECT_EQ(dumpFile(mStudies, "NEAFloor_DRAVIN", floorTableDef()), floors);
    EXPECT_EQ(dumpFile(mStudies, "NEAXoros_DRAVIN", xorosTableDef()),
              dumpFile(masters, "DrvXoros", xorosTableDef()));
}

TEST_F(CliTest, NewTakesTheMasterTablesOfTheDataDirectoryGiven) {
    const fs::path data = mTemp / "DB2";
    fs::create_directories(data);
    test::writeMasterTables(data);
    // --data-dir takes the place of the folder beside the program as the source of the masters.
    runOk(with({"new"}, with(study("NEA"), {"--data-dir", data.string()})));
    EXPECT_EQ(dumpFile(mStudies, "NEAFloor_DRAVIN", floorTableDef()),
              dumpFile(data, "DrvFloor", floorTableDef()));
}

TEST_F(CliTest, LoadThenExportGivesTheExchangeFileBackByteForByte) {
    const Result loaded = runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    EXPECT_EQ(lines(loaded.out).size(), 1u);
    // The export must equal the loaded file byte for byte, layout included.
    EXPECT_EQ(exportJson("A"), demo());

    const fs::path file = mTemp / "export.json";
    const Result written =
        runOk(with({"export"}, with(study("A"), {"--format", "json", "-o", file.string()})));
    // With -o the JSON goes to the file and nothing reaches standard output.
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(test::readFile(file), demo());
}

// Without the master tables a new study is made all the same, with empty floors and kinds,
// and the output says where the masters were looked for.
TEST_F(CliTest, NewWithoutMasterTablesStartsWithEmptyFloorsAndKinds) {
    const Result r = runOk(with({"new"}, with(study("NEWONE"), {"--data-dir", "/nonexistent"})));
    EXPECT_NE(r.out.find("/nonexistent"), std::string::npos) << r.out;
    // Two lines where a study made with its masters gives one.
    EXPECT_EQ(lines(r.out).size(), 2u) << r.out;
    const Json made = Json::parse(exportJson("NEWONE"));
    EXPECT_TRUE(made["floors"].empty());
    EXPECT_TRUE(made["kinds"].empty());
    // general still holds one row.
    EXPECT_EQ(made["general"].size(), 1u);
    EXPECT_TRUE(fs::exists(mStudies / "NEWONE.DVT"));
    // No file with ".new" in its name may remain once the study is made.
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
    }
}

// A name whose table files could not be made is refused before anything is written.
TEST_F(CliTest, NewWithANameTooLongIsRefusedAndLeavesNothing) {
    std::string name;
    // Each "Π" takes two bytes in UTF-8, so the name is 220 bytes before any table suffix is
    // added.
    for (int i = 0; i < 110; ++i) {
        name += "Π";
    }
    for (const char* command : {"new", "load"}) {
        std::vector<std::string> args = with({command}, study(name));
        // load also needs the file to load.
        if (std::string(command) == "load") {
            args.push_back(DRAVIN_DEMO_STUDY);
        }
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        // The message names no table file: table names carry "_DRAVIN", as in NEAFloor_DRAVIN, and
        // none of it may show.
        EXPECT_EQ(r.err.find("DRAVIN"), std::string::npos) << r.err;
    }
    // Neither command leaves any file in the studies folder, not even the marker.
    EXPECT_TRUE(fs::is_empty(mStudies));
}

TEST_F(CliTest, NewOnAnExistingStudyLeavesItsContent) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // new on a study that exists succeeds and leaves what was loaded as it was.
    runOk(with({"new"}, study("A")));
    EXPECT_EQ(exportJson("A"), demo());
}

TEST_F(CliTest, ExportCsvWritesTheSpaceGrid) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const Result r = runOk(with({"export"}, with(study("A"), {"--format", "csv"})));
    const auto rows = lines(r.out);
    // One header row plus one row per space of the demo.
    ASSERT_EQ(rows.size(), Json::parse(demo())["spaces"].size() + 1);
    for (const auto& row : rows) {
        // Every row ends in '\r' because lines splits on '\n' alone: each line of the CSV ends in
        // "\r\n".
        EXPECT_EQ(row.back(), '\r');
    }
    EXPECT_EQ(rows[0].rfind("IDfloor,IDXoros,NumberXoros,Name1Floor,Name2Floor,NameXoros,", 0), 0u);
    // The demo's first space: IDfloor -1, IDXoros 20, NumberXoros 1, numbers with two decimals,
    // and empty fields left empty between commas.
    EXPECT_EQ(rows[1],
              "-1,20,1,Υπόγειο,ΥΠ,Αποθήκη,,8.40,,,2.50,21.00,,,,,,,,1,Παπαδόπουλος Γεώργιος,"
              "0.80,1.00,0.00,1.00,1.00,0.30,1.00,0.50,0.30,0.00,1.00,1.00,1.00\r");
}

TEST_F(CliTest, SaveAsCopiesTheStudyAndLeavesTheSource) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path other = mTemp / "OTHER";
    fs::create_directories(other);
    const Result r =
        runOk(with({"save-as"}, with(study("A"), {"--to-dir", other.string(), "--to-study", "B"})));
    EXPECT_EQ(lines(r.out).size(), 1u);

    const Json source = Json::parse(demo());
    const Json copy = Json::parse(exportJson("B", other));
    // Only these five parts are compared between copy and demo.
    for (const char* part : {"general", "owners", "spaces", "floors", "kinds"}) {
        EXPECT_EQ(copy[part], source[part]) << part;
    }
    EXPECT_EQ(test::readFile(other / "B.DVT"), studyMarkerBytes());
    // The source still exports exactly as the demo.
    EXPECT_EQ(exportJson("A"), demo());
}

TEST_F(CliTest, DeleteRemovesTheMarkerAndTheTables) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    runOk(with({"new"}, study("B")));
    const Result r = runOk(with({"delete"}, study("A")));
    EXPECT_EQ(lines(r.out).size(), 1u);
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        // After A is deleted only B's files remain, so every entry's name starts with B.
        EXPECT_EQ(entry.path().filename().string().rfind("B", 0), 0u) << entry.path();
    }
    EXPECT_TRUE(fs::exists(mStudies / "B.DVT"));
}

TEST_F(CliTest, InitParamsBringsChangedMasterRowsIntoTheStudy) {
    const fs::path data = mTemp / "DB2";
    fs::create_directories(data);
    test::writeMasterTables(data);
    const std::vector<std::string> dataDir = {"--data-dir", data.string()};
    runOk(with({"new"}, with(study("A"), dataDir)));
    {
        // The block closes the master table before the tool runs again.
        Table master("M", floorTableDef());
        master.setDirectory(data);
        master.setTableName("DrvFloor");
        master.open();
        // Finds the master floor whose key is 1 and sets its Coef1 to 1.75.
        ASSERT_TRUE(master.findKey({Value::integer(1)}));
        master.edit();
        master.field("Coef1").setFloat(1.75);
        master.post();
    }
    // Exports A and returns Coef1 of the floor with IDFloor 1, or -1.0 when there is no such
    // floor.
    const auto floorCoef1 = [&] {
        const Json doc = Json::parse(exportJson("A"));
        for (const auto& floor : doc["floors"]) {
            if (floor["IDFloor"] == 1) {
                return floor["Coef1"].get<double>();
            }
        }
        return -1.0;
    };
    // Before init-params the study keeps the 1.1 it took from the masters when it was made.
    EXPECT_EQ(floorCoef1(), 1.1);
    runOk(with({"init-params"}, with(study("A"), dataDir)));
    // Afterwards the study holds the master's new 1.75.
    EXPECT_EQ(floorCoef1(), 1.75);
}

TEST_F(CliTest, ImportBerokReplacesTheSpacesByTheSiblingsTable) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    test::writeFile(
        mStudies / "B97Areas.DBF",
        siblingTableBytes(
            {{"οροφ.-1", 0, 50.0}, {"Δώμα", 0, 12.0}, {"υπόγ.-1", 77, 8.4}, {"οροφ.-1", 12, 6.0}}));
    // Kept to check that the import leaves the sibling table's bytes untouched.
    const std::string table = test::readFile(mStudies / "B97Areas.DBF");

    const Result r = runOk(with({"import-berok"}, study("A")));

    EXPECT_EQ(lines(r.out).size(), 1u);
    EXPECT_EQ(test::readFile(mStudies / "B97Areas.DBF"), table);
    // Each key is IDfloor/IDXoros/NumberXoros, then AreaClear, Height and VolumeClear, as JSON
    // number text.
    const Json spaces = Json::parse(exportJson("A"))["spaces"];
    std::vector<std::string> keys;
    for (const auto& s : spaces) {
        keys.push_back(s["IDfloor"].dump() + "/" + s["IDXoros"].dump() + "/" +
                       s["NumberXoros"].dump() + " " + s["AreaClear"].dump() + " " +
                       s["Height"].dump() + " " + s["VolumeClear"].dump());
    }
    // The four rows give these three spaces, and in each the volume is area times height: 8.4 ×
    // 2.5 = 21.0, 50.0 × 2.8 = 140.0, 6.0 × 2.8 = 16.8.
    EXPECT_EQ(keys, (std::vector<std::string>{"-1/20/1 8.4 2.5 21.0", "1/10/1 50.0 2.8 140.0",
                                              "1/213/2 6.0 2.8 16.8"}));
}

TEST_F(CliTest, ImportBerokTakesTheTableFromTheDirectoryGiven) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path sibling = mTemp / "BEROK";
    fs::create_directories(sibling);
    test::writeFile(sibling / "B97Areas.DBF", siblingTableBytes({{"ισόγειο", 0, 70.0}}));
    // --from names the folder holding B97Areas.DBF in place of the studies folder.
    runOk(with({"import-berok"}, with(study("A"), {"--from", sibling.string()})));
    // The one row takes the place of all the demo's spaces.
    EXPECT_EQ(Json::parse(exportJson("A"))["spaces"].size(), 1u);
}

// ---------------------------------------------------------------- failures

// "@S" stands for the studies directory (holding the study A), "@M" for a directory that
// does not exist, "@O" for a file in it, "@B" for a file that is not JSON, "@D" for a
// directory whose sibling table is cut short.
struct FailureCase {
    // Also the test's name, through the naming lambda at the end of the instantiation.
    const char* name;
    std::vector<std::string> args;
    // The exit code the case expects.
    int exitCode;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) {
    return os << c.name;
}

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Opens study A through the data layer rather than the tool and joins the dumps of all its
    // working tables, so any change a failed command made shows in the text.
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
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // An exchange file that stops after its first array bracket, so it is not valid JSON.
    test::writeFile(mTemp / "bad.json", "{\"floors\": [");
    fs::create_directories(mTemp / "cut");
    const std::string table = siblingTableBytes({{"οροφ.-1", 0, 50.0}, {"οροφ.-2", 0, 50.0}});
    // Dropping the last 40 of 1362 bytes removes the closing byte and 39 bytes of the second
    // record.
    test::writeFile(mTemp / "cut" / "B97Areas.DBF", table.substr(0, table.size() - 40));
    // Taken after A is loaded and the inputs are written, before the run.
    const std::string before = studyA();
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args) {
        // Puts each placeholder's path in its place and leaves every other word as it is.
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
    // A failed command writes nothing to standard output.
    EXPECT_EQ(r.out, "");
    // The missing folder is never made, not even by the commands told to write into it.
    EXPECT_FALSE(fs::exists(mTemp / "missing"));
    EXPECT_EQ(studyA(), before);
}

// Code 2 goes with cases refused from their words alone: an unknown command, option, format or
// variant, a missing value, file or output, a stray word, or --variant with --owners. Code 1 goes
// with words that parse but whose study, file, folder or table cannot be used. The lambda names
// each test after its case.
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
        FailureCase{"ImportBerokUnknownStudy",
                    {"import-berok", "--studies-dir", "@S", "--study", "Z", "--from", "@D"},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard output of a shell command line.
std::string commandOutput(const std::string& command) {
    std::string text;
    // Runs the command through the shell and collects all of its standard output; an exit status
    // other than 0 fails the test, and when popen fails the text is empty.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the output, which ends the loop.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return text;
}

TEST_F(CliTest, ReportComputesANeverComputedStudyAndWritesItsTable) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // No space with IDXoros 991 exists before the report and one does after it, so the report
    // computes the study and saves the result.
    EXPECT_EQ(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);
    const fs::path pdf = mTemp / "table.pdf";
    const Result r = runOk(with(
        {"report"},
        with(study("A"), {"--variant", "1", "--pdf", pdf.string(), "--font", "Liberation Sans"})));
    EXPECT_EQ(r.out.rfind("Wrote ", 0), 0u) << r.out;
    EXPECT_NE(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);

    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    // 842 x 595 points is an A4 page in landscape.
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
    const std::string text = commandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    EXPECT_NE(text.find("ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ"), std::string::npos);
    EXPECT_NE(text.find("Παπαδόπουλος Γεώργιος"), std::string::npos);
    EXPECT_NE(text.find("Σελ-1"), std::string::npos);
}

TEST_F(CliTest, ExportXlsxComputesANeverComputedStudyAndWritesTheWorkbook) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path book = mTemp / "table.xlsx";
    const Result r =
        runOk(with({"export"}, with(study("A"), {"--format", "xlsx", "-o", book.string()})));
    EXPECT_EQ(r.out, "Wrote the table of A to " + book.string() + "\n");
    // The workbook is a zip archive, whose bytes start with "PK".
    EXPECT_EQ(test::readFile(book).substr(0, 2), "PK");
    EXPECT_NE(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);
}

TEST_F(CliTest, ReportOwnersWritesTheOwnersSummary) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "owners.pdf";
    runOk(with({"report"}, with(study("A"), {"--owners", "--pdf", pdf.string()})));
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    // The owners summary is A4 portrait, 595 x 842, and its title shows in the document's info.
    EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;
    EXPECT_NE(info.find("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"), std::string::npos) << info;
    const std::string text = commandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Κωνσταντινίδου Μαρία (Αριθμός ID 00002)"), std::string::npos);
    EXPECT_NE(text.find("ΓΕΝΙΚΟ ΣΥΝΟΛΟ"), std::string::npos);
}

TEST_F(CliTest, ReportSaysWhichFontItPrintsInWhenTheNamedOneIsMissing) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "table.pdf";
    const std::vector<std::string> common = {"--variant", "0", "--pdf", pdf.string()};
    // run rather than runOk, since a warning on standard error comes with exit code 0.
    const Result missing =
        run(with({"report"}, with(study("A"), with(common, {"--font", "NoSuchFont"}))));
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(missing.err)) << missing.err;
    EXPECT_NE(missing.err.find("NoSuchFont"), std::string::npos) << missing.err;
    const std::string fonts = commandOutput("pdffonts '" + pdf.string() + "'");
    // The family named is the one in the document.
    const auto in = missing.err.find(" printed in ");
    ASSERT_NE(in, std::string::npos) << missing.err;
    // 12 is the length of " printed in ", so the family starts right after it and ends before "
    // instead".
    std::string family = missing.err.substr(in + 12);
    family = family.substr(0, family.find(" instead"));
    // Spaces are removed before searching the font list: "Liberation Sans" is looked for as
    // "LiberationSans".
    family.erase(std::remove(family.begin(), family.end(), ' '), family.end());
    EXPECT_NE(fonts.find(family), std::string::npos) << family << "\n" << fonts;

    const Result installed =
        runOk(with({"report"}, with(study("A"), with(common, {"--font", "liberation sans"}))));
    EXPECT_EQ(installed.err, "");
}

TEST_F(CliTest, ReportWritesOnePngPerPageOfThePdf) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "table.pdf";
    const fs::path prefix = mTemp / "page";
    const std::vector<std::string> common = {"--variant",      "12", "--font-size", "14",
                                             "--line-spacing", "5.5"};
    // The PDF is written only to count its pages.
    runOk(with({"report"}, with(study("A"), with(common, {"--pdf", pdf.string()}))));
    const Result r =
        runOk(with({"report"}, with(study("A"), with(common, {"--png", prefix.string()}))));
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // Reads the number after "Pages:"; stoul skips the spaces before it.
    const size_t pages = std::stoul(info.substr(at + 6));
    // One output line per PNG written.
    EXPECT_EQ(lines(r.out).size(), pages);
    for (size_t i = 1; i <= pages; ++i) {
        // The PNGs are the prefix followed by "-1.png", "-2.png" and so on, one per page, with
        // none past the last.
        EXPECT_TRUE(fs::exists(mTemp / ("page-" + std::to_string(i) + ".png"))) << i;
    }
    EXPECT_FALSE(fs::exists(mTemp / ("page-" + std::to_string(pages + 1) + ".png")));
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    for (const char* format : {"json", "csv"}) {
        // /dev/full opens but fails every write for lack of space, so the tool must notice that
        // its output was lost.
        const Result r = run(with({"export"}, with(study("A"), {"--format", format})), "/dev/full");
        EXPECT_EQ(r.exitCode, 1) << format;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    }
}

TEST_F(CliTest, NoCommandIsAUsageError) {
    // No arguments at all, only the program path.
    const Result r = run({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err, "");
}

// ---------------------------------------------------------------- another program

TEST_F(CliTest, AStudyAnotherProgramHoldsIsRefusedWithOneLine) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    test::ChildProcess other(
        {TABLE_HOLDER, mStudies.string(), studyTableName("A", "Dravin"), "write", "7"});
    // The helper's "open" and "posted" lines say it holds the study's Dravin table for writing and
    // has posted its row, before the tool is run against it.
    ASSERT_EQ(other.readLine(), "open");
    ASSERT_EQ(other.readLine(), "posted");
    // compute, export and delete are each refused with exit code 1 and the message that the file
    // is open in another program.
    for (const char* command : {"compute", "export", "delete"}) {
        const Result r =
            run(with(with({command}, study("A")), command == std::string("export")
                                                      ? std::vector<std::string>{"--format", "json"}
                                                      : std::vector<std::string>{}));
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        EXPECT_NE(r.err.find("είναι ανοιχτό σε άλλο πρόγραμμα."), std::string::npos) << r.err;
    }
    // Closing its input lets the helper finish, and it must exit with 0.
    other.closeInput();
    EXPECT_EQ(other.wait(), 0);
    // Both programs' data are there: the demo and the other program's space.
    const Json spaces = Json::parse(exportJson("A"))["spaces"];
    // The helper's posted row is kept beside the demo's spaces.
    EXPECT_EQ(spaces.size(), Json::parse(demo())["spaces"].size() + 1);
}

// ---------------------------------------------------------------- disk faults

// The studies folder on a small file system of its own, to fill up or make read-only.
class DiskFaultTest : public CliTest {
protected:
    // A mount namespace of the test's own keeps the tmpfs mount away from the rest of the system;
    // where none can be made, or mounting fails, the test is skipped rather than failed.
    void SetUp() override {
        if (!test::ownMountNamespace()) {
            GTEST_SKIP() << "no mount namespace can be made here";
        }
        // A 2 MiB tmpfs over the studies folder, which the fixture's constructor made before SetUp
        // runs.
        if (mount("tmpfs", mStudies.c_str(), "tmpfs", 0, kSize) != 0) {
            GTEST_SKIP() << "no file system can be mounted here: " << strerror(errno);
        }
        // Marks the mount so TearDown unmounts only what SetUp mounted.
        mMounted = true;
    }
    void TearDown() override {
        if (mMounted) {
            // MNT_DETACH detaches the mount at once even if something still uses it.
            umount2(mStudies.c_str(), MNT_DETACH);
        }
    }

    void setReadOnly(bool readOnly) {
        // The remount keeps the size option and switches between read-only and writable.
        ASSERT_EQ(mount(nullptr, mStudies.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                        kSize),
                  0)
            << strerror(errno);
    }
    void fill() {
        std::ofstream filler(mStudies / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        // Writes 4096-byte zero blocks until a write or flush fails, which leaves the 2 MiB file
        // system with no space.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    // Removing the filler frees the space again.
    void unfill() { fs::remove(mStudies / "filler"); }

    // Each command fails with one line on standard error.
    void expectRefused(const std::vector<std::vector<std::string>>& commands, const char* why) {
        for (const auto& command : commands) {
            const Result r = run(command);
            EXPECT_EQ(r.exitCode, 1) << command[0] << ": " << r.err;
            EXPECT_TRUE(isOneMessageLine(r.err)) << command[0] << ": " << r.err;
            std::string said = r.err;
            // ::tolower changes only ASCII letters here, so "read-only" also matches a system
            // message that starts "Read-only", while the Greek phrases are matched as given.
            std::transform(said.begin(), said.end(), said.begin(), ::tolower);
            EXPECT_NE(said.find(why), std::string::npos) << command[0] << ": " << r.err;
        }
    }

    // Option text passed as the data argument of mount.
    static constexpr const char* kSize = "size=2m";
    bool mMounted = false;
};

TEST_F(DiskFaultTest, AFullDiskRefusesEachCommandAndLosesNothing) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const std::string before = exportJson("A");
    fill();
    // All four commands that write are refused with the full-disk message.
    expectRefused(
        {with({"compute"}, study("A")), with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})),
         with({"save-as"}, with(study("A"), {"--to-dir", mStudies.string(), "--to-study", "B"})),
         with({"new"}, study("C"))},
        "ο δίσκος είναι γεμάτος");
    unfill();
    EXPECT_EQ(exportJson("A"), before);
    // After the filler is gone every file left starts with A: nothing from save-as to B, nothing
    // from new for C and nothing left by the failed commands.
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        EXPECT_EQ(entry.path().filename().string().rfind("A", 0), 0u) << entry.path();
    }
    // Once space returns, compute works on the untouched study.
    runOk(with({"compute"}, study("A")));
}

TEST_F(DiskFaultTest, AReadOnlyStudiesFolderRefusesEachCommandAndLosesNothing) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const std::string before = exportJson("A");
    setReadOnly(true);
    expectRefused({with({"compute"}, study("A")), with({"new"}, study("C"))}, "μόνο για ανάγνωση");
    // The tool's own deletion of the marker file passes on the system's reason.
    expectRefused({with({"delete"}, study("A"))}, "read-only");
    // Writable again before the final export, which opens the study.
    setReadOnly(false);
    EXPECT_EQ(exportJson("A"), before);
}

}  // namespace
}  // namespace dravin

namespace dravin {
namespace {

// ---------------------------------------------------------------- an installed copy

// The programs, the library and the master tables in a folder that belongs to another
// user, as an installed copy: the programs run as a user who can write none of it, with
// a home folder and a studies folder of their own.
class InstalledCopyTest : public CliTest {
protected:
    InstalledCopyTest() : mProgram(mTemp / "opt"), mHome(mTemp / "home") {
        // Mode 0755 on the temporary root lets the other user enter and read it, but not write
        // there.
        fs::permissions(mTemp.path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        fs::create_directories(mProgram);
        fs::create_directories(mHome);
        for (const fs::path& program :
             {fs::path(DRAVIN_CLI), fs::path(DRAVIN_LIBRARY), fs::path(DESKTOP_PROBE)}) {
            // The tool, the shared library and the desktop probe are copied side by side.
            fs::copy_file(program, mProgram / program.filename());
        }
        // The master tables go into DB2 beside the copied program, where the tool looks when no
        // --data-dir is given.
        fs::copy(fs::path(DRAVIN_CLI).parent_path() / "DB2", mProgram / "DB2",
                 fs::copy_options::recursive);
        // Every run from here on starts the copied program.
        mCli = mProgram / "dravin-cli";
        fs::copy_file(DRAVIN_DEMO_STUDY, mDemo);  // the source tree may be closed to the user
        // Not writable even by its owner, should the tests run as that owner.
        for (const auto& entry : fs::recursive_directory_iterator(mProgram)) {
            // Owner write is taken from each entry, then from the folder itself.
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
        }
        fs::permissions(mProgram, fs::perms::owner_write, fs::perm_options::remove);
        // The listing once locked, compared at the end of each test.
        mBefore = tree(mProgram);
    }
    ~InstalledCopyTest() override {
        std::error_code ec;
        // Owner write is given back so the temporary folder can be removed; the error_code
        // overloads keep the destructor from throwing.
        fs::permissions(mProgram, fs::perms::owner_write, fs::perm_options::add, ec);
        for (const auto& entry : fs::recursive_directory_iterator(mProgram, ec)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }

    // Runs the body as the user of the installed copy, at home in mHome.
    void asUser(const std::function<void()>& body) {
        // The body runs with mStudies, mIo and mHome as the folders passed along with it.
        test::asUnprivilegedUser(
            [&] {
                ::setenv("HOME", mHome.c_str(), 1);
                // HOME and the working folder both point at mHome.
                if (::chdir(mHome.c_str()) != 0) {
                    ADD_FAILURE() << "cannot enter " << mHome;
                }
                // The XDG variables are cleared so none of them points outside mHome.
                for (const char* variable :
                     {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
                    ::unsetenv(variable);
                }
                // These checks prove the copy is closed to the user before the body runs; a failed
                // ASSERT leaves only the lambda, so the body is then skipped.
                ASSERT_NE(::access(mProgram.c_str(), W_OK), 0);
                ASSERT_NE(::access((mProgram / "DB2").c_str(), W_OK), 0);
                ASSERT_NE(::access((mProgram / "DB2" / "DrvFloor.DB").c_str(), W_OK), 0);
                ASSERT_NE(::access((mProgram / "libdravin.so").c_str(), W_OK), 0);
                body();
            },
            {mStudies, mIo, mHome});
    }

    // Every file under the folder with its size.
    static std::vector<std::string> tree(const fs::path& dir) {
        // Each entry becomes its relative path followed by its size, or by "/" for a folder;
        // sorting makes the walk's order irrelevant, so only a file added, removed or resized
        // changes the list.
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            files.push_back(entry.path().lexically_relative(dir).string() +
                            (entry.is_regular_file() ? " " + std::to_string(entry.file_size())
                                                     : std::string("/")));
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    // The files under the home folder with this name.
    std::vector<fs::path> homeFiles(const std::string& name) const {
        std::vector<fs::path> found;
        // Searches every level under mHome.
        for (const auto& entry : fs::recursive_directory_iterator(mHome)) {
            if (entry.path().filename() == name) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path mProgram;
    fs::path mHome;
    fs::path mDemo = mIo / "demo.json";
    std::vector<std::string> mBefore;
};

// The command-line tool makes, fills, computes and prints a study with the master tables
// of the installed copy, read where they stand.
TEST_F(InstalledCopyTest, CommandLineToolWorksOnTheInstalledMasterTables) {
    asUser([&] {
        const Result created = runOk(with({"new"}, study("A")));
        // No "not found" in the output: the installed copy's masters were found.
        EXPECT_EQ(created.out.find("not found"), std::string::npos) << created.out;
        // B is loaded from the copy of the demo in io, which the user can read.
        runOk(with({"load"}, with(study("B"), {mDemo.string()})));
        runOk(with({"compute"}, study("B")));
        runOk(with({"report"},
                   with(study("B"), {"--variant", "1", "--pdf", (mStudies / "B.pdf").string()})));
        // More than 1000 bytes, so a real document was written.
        EXPECT_GT(fs::file_size(mStudies / "B.pdf"), 1000u);
        const Json a = Json::parse(exportJson("A"));
        // A has floors and kinds, taken from the installed masters.
        EXPECT_FALSE(a["floors"].empty());
        EXPECT_FALSE(a["kinds"].empty());
    });
    // The installed copy is unchanged, file for file and size for size.
    EXPECT_EQ(tree(mProgram), mBefore);
}

// The desktop program starts with the installed master tables: its settings and its
// scratch study go to the user's data folder, and nothing is said.
TEST_F(InstalledCopyTest, DesktopProgramStartsWithoutAWord) {
    asUser([&] {
        // The probe's standard error goes to a file, shown if the probe fails.
        test::ChildProcess desktop({(mProgram / "desktop_probe").string()}, mIo / "stderr");
        // Input is closed first; then every line the probe says is collected until it stops.
        desktop.closeInput();
        std::vector<std::string> said;
        while (const auto line = desktop.readLine(60000)) {
            said.push_back(*line);
        }
        EXPECT_EQ(desktop.wait(), 0) << test::readFile(mIo / "stderr");
        // Exactly two lines: the window title and the return.
        ASSERT_EQ(said.size(), 2u) << (said.empty() ? std::string() : said[0]);
        EXPECT_EQ(said[0].rfind("WINDOW Πίνακας Χιλιοστών [" + mHome.string(), 0), 0u) << said[0];
        // The title's path has MELETES and SCRATCH with a backslash between them.
        EXPECT_NE(said[0].find("MELETES\\SCRATCH]"), std::string::npos) << said[0];
        // "RETURNED " with its trailing space and nothing after it.
        EXPECT_EQ(said[1], "RETURNED ");
        // One settings file and one scratch marker under the home folder, with the scratch floor
        // table beside the marker.
        ASSERT_EQ(homeFiles("DRAVIN.INI").size(), 1u);
        const auto markers = homeFiles("SCRATCH.DVT");
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_TRUE(fs::exists(markers[0].parent_path() / "SCRATCHFloor_DRAVIN.DB"));
    });
    EXPECT_EQ(tree(mProgram), mBefore);
}

// A study the older program kept as Paradox tables: refused by the other commands until
// converted, then exported with every value it held.
TEST_F(CliTest, ConvertParadoxThenExportGivesEveryValue) {
    // The same rows are written twice: as study OLD in the older program's tables and as study
    // SAME in the current ones.
    const test::StudyRows rows = test::sampleStudy();
    test::writeParadoxStudy(mStudies, "OLD", rows);
    const auto defs = test::studyDefs();
    for (size_t i = 0; i < 5; ++i) {
        // Only the first five parts, each with the definition and rows of the same index.
        test::writeTable(mStudies, studyTableName("SAME", kStudyPartWords[i]), defs[i], rows[i]);
    }

    const Result refused = run(with({"export"}, with(study("OLD"), {"--format", "json"})));
    // Any non-zero code will do; the one line must point to convert-paradox.
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("convert-paradox"), std::string::npos) << refused.err;

    const Result converted = runOk(with({"convert-paradox"}, study("OLD")));
    // Six lines of output, one of them naming OLD.paradox.
    EXPECT_EQ(lines(converted.out).size(), 6u) << converted.out;
    EXPECT_NE(converted.out.find("OLD.paradox"), std::string::npos) << converted.out;
    // Once converted, OLD exports exactly as SAME, so every value came across.
    EXPECT_EQ(exportJson("OLD"), exportJson("SAME"));

    // A second conversion finds nothing left to convert and still succeeds.
    const Result again = runOk(with({"convert-paradox"}, study("OLD")));
    EXPECT_NE(again.out.find("No tables of the older program"), std::string::npos) << again.out;
}

TEST_F(CliTest, ConvertParadoxRefusesADamagedStudyWhole) {
    test::writeParadoxStudy(mStudies, "OLD", test::sampleStudy());
    // With one of its files removed, the study is damaged.
    fs::remove(mStudies / "OLDGenData_DRAVIN.MB");
    const Result r = run(with({"convert-paradox"}, study("OLD")));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    // The message names the table whose file is gone.
    EXPECT_NE(r.err.find("OLDGenData_DRAVIN"), std::string::npos) << r.err;
    // No OLD.paradox is made when the study is refused.
    EXPECT_FALSE(fs::exists(mStudies / "OLD.paradox"));
}

TEST_F(CliTest, ConvertParadoxMasterTables) {
    const fs::path data = mTemp / "DB2";
    fs::create_directories(data);
    const test::StudyRows rows = test::sampleStudy();
    // Only the DrvFloor and DrvXoros masters, from the first two row sets.
    test::writeParadoxTable(data / "DrvFloor.DB", test::paradoxFields(floorTableDef()), rows[0]);
    test::writeParadoxTable(data / "DrvXoros.DB", test::paradoxFields(xorosTableDef()), rows[1]);
    // Without --study, convert-paradox works on the masters in --data-dir.
    runOk({"convert-paradox", "--data-dir", data.string()});
    // The older DrvXoros file is kept in Drv.paradox.
    EXPECT_TRUE(fs::exists(data / "Drv.paradox" / "DrvXoros.DB"));
    runOk(with({"new"}, with(study("NEW"), {"--data-dir", data.string()})));
    const Json doc = Json::parse(exportJson("NEW"));
    // The new study takes one floor per DrvFloor row and one kind per DrvXoros row.
    EXPECT_EQ(doc["floors"].size(), rows[0].size());
    EXPECT_EQ(doc["kinds"].size(), rows[1].size());
}

}  // namespace
}  // namespace dravin
