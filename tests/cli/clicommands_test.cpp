// Runs the real dravin-cli as a child process: each command on its main path.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <sstream>

#include "clitest.h"

namespace dravin {
namespace {

using namespace clitest;

// ---------------------------------------------------------------- main paths

TEST_F(CliTest, HelpListsTheCommands) {
    const Result r = runOk({"--help"});
    for (const char* command :
         {"new", "export", "load", "save-as", "delete", "init-params", "import-berok"}) {
        EXPECT_NE(r.out.find("dravin-cli " + std::string(command) + " "), std::string::npos)
            << command;
    }
}

// Each command the list names explains itself, through --help, -h or "help COMMAND": its
// usage, every argument and option of it, an example. Asking runs nothing.
TEST_F(CliTest, EveryCommandExplainsItself) {
    // Loading the demo study before asking for help lets the last check show that no help request
    // changed it: its export must still equal the demo file byte for byte.
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const std::string usage = runOk({"--help"}).out;
    EXPECT_NE(usage.find("dravin-cli COMMAND --help"), std::string::npos) << usage;
    // Captures each usage line of the form "\n  dravin-cli NAME REST". Group 1 is the command name
    // and group 2 its synopsis, which the command's own help must repeat word for word.
    const std::regex listed("\n  dravin-cli ([a-z-]+) ([^\n]*)");
    std::smatch m;
    // Each search resumes where the previous match ended (m.suffix().first), so every listed line
    // is visited once, in order. The loop ends when regex_search finds no further line.
    for (auto it = usage.cbegin(); std::regex_search(it, usage.cend(), m, listed);
         it = m.suffix().first) {
        const std::string command = m[1];
        // Help is asked for with the study option already in front, so a command that is given a
        // study must still answer --help without acting on it.
        const Result help = runOk(with({command}, with(study("A"), {"--help"})));
        // rfind(..., 0) == 0 is a starts-with test: the help must open with the "χρήση:" line,
        // holding exactly the synopsis from the top-level list and ending in a newline.
        EXPECT_EQ(help.out.rfind("χρήση: dravin-cli " + command + " " + m[2].str() + "\n", 0), 0u)
            << help.out;
        // The three ways of asking must give identical text, each compared with the --help output.
        EXPECT_EQ(runOk({command, "-h"}).out, help.out);
        EXPECT_EQ(runOk({"help", command}).out, help.out);
        // An example is an indented "dravin-cli NAME " line inside the command's own help.
        EXPECT_NE(help.out.find("\n  dravin-cli " + command + " "), std::string::npos)
            << "no example: " << help.out;
        // An option is explained with its value; a word in capitals after no option is an
        // argument, explained as well.
        std::istringstream words(std::regex_replace(m[2].str(), std::regex("[\\[\\]()|]"), " "));
        bool valueFollows = false;
        // valueFollows is set after each word, from that word, so it is true when the previous
        // word was an option. The word right after an option is then taken as its value and not
        // checked on its own. For example, in "--to-dir DIR --to-study NAME", DIR and NAME are
        // skipped while both options are checked.
        for (std::string word; words >> word; valueFollows = word[0] == '-') {
            const bool argument =
                !valueFollows && std::isupper(static_cast<unsigned char>(word[0]));
            if (word[0] == '-' || argument) {
                // An option must start a line after two spaces. An argument must also be followed
                // by a space, so "STUDY" is not satisfied by a longer word that merely begins with
                // it.
                EXPECT_NE(help.out.find("\n  " + word + (argument ? " " : "")), std::string::npos)
                    << command << " does not explain " << word << ":\n"
                    << help.out;
            }
        }
    }
    // The study loaded at the start is unchanged, so none of the help requests wrote anything.
    EXPECT_EQ(exportJson("A"), demo());
}

TEST_F(CliTest, NewMakesAStudyFromTheMasterTablesBesideTheProgram) {
    const Result r = runOk(with({"new"}, study("NEA")));
    EXPECT_EQ(lines(r.out).size(), 1u);
    // The marker file NAME.DVT must hold exactly the bytes that studyMarkerBytes gives.
    EXPECT_EQ(test::readFile(mStudies / "NEA.DVT"), studyMarkerBytes());
    // Each part word must yield one table file, named by studyTableName from the study name and
    // the part, with the extension .DB.
    for (const char* part : kStudyPartWords) {
        EXPECT_TRUE(fs::exists(mStudies / (studyTableName("NEA", part) + ".DB"))) << part;
    }
    // With no --data-dir, the masters are the DB2 directory next to the executable at DRAVIN_CLI.
    const fs::path masters = fs::path(DRAVIN_CLI).parent_path() / "DB2";
    const std::string floors = dumpFile(masters, "DrvFloor", floorTableDef());
    // Without a non-empty master dump, the equality below would pass trivially on two empty
    // tables.
    EXPECT_FALSE(floors.empty());
    EXPECT_EQ(dumpFile(mStudies, "NEAFloor_DRAVIN", floorTableDef()), floors);
    EXPECT_EQ(dumpFile(mStudies, "NEAXoros_DRAVIN", xorosTableDef()),
              dumpFile(masters, "DrvXoros", xorosTableDef()));
}

TEST_F(CliTest, NewTakesTheMasterTablesOfTheDataDirectoryGiven) {
    // writeMasterTables fills a fresh directory under mTemp, so a match proves the rows came from
    // --data-dir and not from the directory beside the program.
    const fs::path data = mTemp / "DB2";
    fs::create_directories(data);
    test::writeMasterTables(data);
    runOk(with({"new"}, with(study("NEA"), {"--data-dir", data.string()})));
    EXPECT_EQ(dumpFile(mStudies, "NEAFloor_DRAVIN", floorTableDef()),
              dumpFile(data, "DrvFloor", floorTableDef()));
}

TEST_F(CliTest, LoadThenExportGivesTheExchangeFileBackByteForByte) {
    const Result loaded = runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    EXPECT_EQ(lines(loaded.out).size(), 1u);
    EXPECT_EQ(exportJson("A"), demo());

    const fs::path file = mTemp / "export.json";
    // With -o the JSON goes to the file and nothing goes to stdout. The file must then equal the
    // demo exchange file.
    const Result written =
        runOk(with({"export"}, with(study("A"), {"--format", "json", "-o", file.string()})));
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(test::readFile(file), demo());
}

// Without the master tables a new study is made all the same, with empty floors and kinds,
// and the output says where the masters were looked for.
TEST_F(CliTest, NewWithoutMasterTablesStartsWithEmptyFloorsAndKinds) {
    const Result r = runOk(with({"new"}, with(study("NEWONE"), {"--data-dir", "/nonexistent"})));
    EXPECT_NE(r.out.find("/nonexistent"), std::string::npos) << r.out;
    // There are two lines: the usual confirmation plus the one naming the searched path, checked
    // just above.
    EXPECT_EQ(lines(r.out).size(), 2u) << r.out;
    const Json made = Json::parse(exportJson("NEWONE"));
    EXPECT_TRUE(made["floors"].empty());
    EXPECT_TRUE(made["kinds"].empty());
    // general holds a single entry even when floors and kinds are empty.
    EXPECT_EQ(made["general"].size(), 1u);
    EXPECT_TRUE(fs::exists(mStudies / "NEWONE.DVT"));
    // No file with ".new" anywhere in its name may remain in the studies directory after the study
    // is made.
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
    }
}

// A name whose table files could not be made is refused before anything is written.
TEST_F(CliTest, NewWithANameTooLongIsRefusedAndLeavesNothing) {
    // 110 copies of "Π", a two-byte character in UTF-8, give a 220-byte study name before any
    // table suffix is added.
    std::string name;
    for (int i = 0; i < 110; ++i) {
        name += "Π";
    }
    // Both new and load must refuse the name. load also needs the demo file as its source.
    for (const char* command : {"new", "load"}) {
        std::vector<std::string> args = with({command}, study(name));
        if (std::string(command) == "load") {
            args.push_back(DRAVIN_DEMO_STUDY);
        }
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        // The single message must not contain the text "DRAVIN".
        EXPECT_EQ(r.err.find("DRAVIN"), std::string::npos) << r.err;
    }
    // Neither command left any file behind, not even the marker.
    EXPECT_TRUE(fs::is_empty(mStudies));
}

TEST_F(CliTest, NewOnAnExistingStudyLeavesItsContent) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // new on a study that already exists succeeds and keeps the loaded content.
    runOk(with({"new"}, study("A")));
    EXPECT_EQ(exportJson("A"), demo());
}

// The grids' shares, read back by Python's csv module: a study never computed is computed
// first, so its floor totals and its grand total close the rows they sum.
TEST_F(CliTest, ExportCsvWritesTheSpaceGrids) {
    // The test runs python3 through commandOutput, and this macro is the skip guard that every
    // tool-using test here starts with.
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path file = mIo / "A.csv";
    runOk(with({"export"}, with(study("A"), {"--format", "csv", "-o", file.string()})));
    // Python's csv module reads the file as UTF-8 with newline="", so quoted cells that hold line
    // breaks stay whole. It prints the rows as a JSON array of arrays of strings.
    const Json rows =
        Json::parse(commandOutput("python3 -c 'import csv, json, sys; "
                                  "print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                  "encoding=\"utf-8\", newline=\"\")))))' '" +
                                  file.string() + "'"));
    // The export is read after the CSV was written, so its spaces already include the computed
    // total rows, and the row count below can match them.
    const Json spaces = Json::parse(exportJson("A"))["spaces"];
    ASSERT_EQ(rows.size(), spaces.size() + 1);
    EXPECT_EQ(rows[0][0], "Γραμμή");
    EXPECT_EQ(rows[0][1], "Οροφος");
    EXPECT_EQ(rows[0][9], "Ιδιοκτήτης");
    // The first data row is pinned cell by cell: amounts have two decimals and empty cells are
    // empty strings.
    EXPECT_EQ(rows[1], Json::parse(R"(["", "Υπόγειο", "ΥΠ", "1", "Αποθήκη", "", "8.40", "2.50",
        "21.00", "Παπαδόπουλος Γεώργιος", "1.00", "0.50", "0.86", "9.26", "2.07", "23.07", "0.80",
        "0.30", "1.00", "1.00", "1.57", "0.65", "0.30", "0.00", "0.00", "2.08", ""])"));
    std::map<std::string, int> marks;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size()) << i;
        for (const std::string cell : rows[i]) {
            // No cell may begin or end with a space.
            EXPECT_TRUE(cell.empty() || (cell.front() != ' ' && cell.back() != ' ')) << cell;
        }
        ++marks[rows[i][0]];
        // Row i matches spaces[i - 1] because row 0 is the header. A row must be labelled "Σύνολο
        // ορόφου" exactly when its space carries kFloorTotalXoros.
        const bool floorTotal = spaces[i - 1]["IDXoros"] == kFloorTotalXoros;
        EXPECT_EQ(rows[i][0] == "Σύνολο ορόφου", floorTotal) << i;
    }
    EXPECT_EQ(rows.back()[0], "Γενικό σύνολο");
    // Column 25 of the grand-total row must read "1000.00".
    EXPECT_EQ(rows.back()[25], "1000.00");
    EXPECT_EQ(marks["Γενικό σύνολο"], 1);
    // There must be exactly one grand total and more than one floor total.
    EXPECT_GT(marks["Σύνολο ορόφου"], 1);
}

TEST_F(CliTest, SaveAsCopiesTheStudyAndLeavesTheSource) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path other = mTemp / "OTHER";
    fs::create_directories(other);
    const Result r =
        runOk(with({"save-as"}, with(study("A"), {"--to-dir", other.string(), "--to-study", "B"})));
    EXPECT_EQ(lines(r.out).size(), 1u);

    const Json source = Json::parse(demo());
    // exportJson with a directory reads study B from OTHER. Only the five data parts are compared
    // with the source, and any other keys of the export are left out.
    const Json copy = Json::parse(exportJson("B", other));
    for (const char* part : {"general", "owners", "spaces", "floors", "kinds"}) {
        EXPECT_EQ(copy[part], source[part]) << part;
    }
    EXPECT_EQ(test::readFile(other / "B.DVT"), studyMarkerBytes());
    // The source study A is unchanged after the copy.
    EXPECT_EQ(exportJson("A"), demo());
}

TEST_F(CliTest, DeleteRemovesTheMarkerAndTheTables) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // B is made so the check can show that delete removes only A's files.
    runOk(with({"new"}, study("B")));
    const Result r = runOk(with({"delete"}, study("A")));
    EXPECT_EQ(lines(r.out).size(), 1u);
    for (const auto& entry : fs::directory_iterator(mStudies)) {
        // Every remaining entry must start with "B", so no marker or table of A is left.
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
        // Row 1 of the master DrvFloor is edited directly through Table, opened on the data
        // directory. The block ends the Table's lifetime before the CLI runs again.
        Table master("M", floorTableDef());
        master.setDirectory(data);
        master.setTableName("DrvFloor");
        master.open();
        ASSERT_TRUE(master.findKey({Value::integer(1)}));
        master.edit();
        master.field("Coef1").setFloat(1.75);
        master.post();
    }
    // Returns Coef1 of floor 1 from a fresh export, or -1.0 when there is no such floor, so the
    // comparisons below fail visibly.
    const auto floorCoef1 = [&] {
        const Json doc = Json::parse(exportJson("A"));
        for (const auto& floor : doc["floors"]) {
            if (floor["IDFloor"] == 1) {
                return floor["Coef1"].get<double>();
            }
        }
        return -1.0;
    };
    // Before init-params the study still holds 1.1, copied at creation. After it, the study holds
    // the edited 1.75.
    EXPECT_EQ(floorCoef1(), 1.1);
    runOk(with({"init-params"}, with(study("A"), dataDir)));
    EXPECT_EQ(floorCoef1(), 1.75);
}

TEST_F(CliTest, ImportBerokReplacesTheSpacesByTheSiblingsTable) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // The sibling table B97Areas.DBF is written into the studies directory with four rows, each
    // holding a name, a number and an area.
    test::writeFile(
        mStudies / "B97Areas.DBF",
        siblingTableBytes(
            {{"οροφ.-1", 0, 50.0}, {"Δώμα", 0, 12.0}, {"υπόγ.-1", 77, 8.4}, {"οροφ.-1", 12, 6.0}}));
    // The bytes are kept so the test can show that the import leaves the sibling table untouched.
    const std::string table = test::readFile(mStudies / "B97Areas.DBF");

    const Result r = runOk(with({"import-berok"}, study("A")));

    EXPECT_EQ(lines(r.out).size(), 1u);
    EXPECT_EQ(test::readFile(mStudies / "B97Areas.DBF"), table);
    const Json spaces = Json::parse(exportJson("A"))["spaces"];
    std::vector<std::string> keys;
    for (const auto& s : spaces) {
        // Each key reads floor/kind/number, then area, height and volume, as dumped JSON.
        keys.push_back(s["IDfloor"].dump() + "/" + s["IDXoros"].dump() + "/" +
                       s["NumberXoros"].dump() + " " + s["AreaClear"].dump() + " " +
                       s["Height"].dump() + " " + s["VolumeClear"].dump());
    }
    // Three spaces come from four rows, and the "Δώμα" row yields none. For example, "οροφ.-1"
    // with 50.0 becomes floor 1, kind 10, height 2.8 and volume 50.0 × 2.8 = 140.0. "οροφ.-1" with
    // 12 and 6.0 becomes kind 213, number 2, volume 16.8. "υπόγ.-1" with 8.4 becomes floor -1,
    // kind 20, 8.4 × 2.5 = 21.0.
    EXPECT_EQ(keys, (std::vector<std::string>{"-1/20/1 8.4 2.5 21.0", "1/10/1 50.0 2.8 140.0",
                                              "1/213/2 6.0 2.8 16.8"}));
}

TEST_F(CliTest, ImportBerokTakesTheTableFromTheDirectoryGiven) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path sibling = mTemp / "BEROK";
    fs::create_directories(sibling);
    test::writeFile(sibling / "B97Areas.DBF", siblingTableBytes({{"ισόγειο", 0, 70.0}}));
    // --from names the directory that holds B97Areas.DBF, so its single row gives a single space.
    runOk(with({"import-berok"}, with(study("A"), {"--from", sibling.string()})));
    EXPECT_EQ(Json::parse(exportJson("A"))["spaces"].size(), 1u);
}

TEST_F(CliTest, ReportComputesANeverComputedStudyAndWritesItsTable) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    // No IDXoros 991 row exists before the report. The report computes the study, after which such
    // a row is in the export.
    EXPECT_EQ(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);
    const fs::path pdf = mTemp / "table.pdf";
    const Result r = runOk(with(
        {"report"},
        with(study("A"), {"--variant", "1", "--pdf", pdf.string(), "--font", "Liberation Sans"})));
    // The output must start with "Γράφτηκαν ".
    EXPECT_EQ(r.out.rfind("Γράφτηκαν ", 0), 0u) << r.out;
    EXPECT_NE(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);

    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    // 842 x 595 points is A4 landscape. The owners summary below expects portrait 595 x 842.
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
    // The trailing "-" sends pdftotext's text to stdout, where commandOutput collects it.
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
    // The confirmation line is compared exactly, including the output path.
    EXPECT_EQ(r.out, "Ο πίνακας της μελέτης «A» γράφτηκε στο " + book.string() + "\n");
    // "PK" is the zip signature, and an xlsx workbook is a zip package.
    EXPECT_EQ(test::readFile(book).substr(0, 2), "PK");
    EXPECT_NE(exportJson("A").find("\"IDXoros\": 991"), std::string::npos);
}

TEST_F(CliTest, ReportOwnersWritesTheOwnersSummary) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "owners.pdf";
    runOk(with({"report"}, with(study("A"), {"--owners", "--pdf", pdf.string()})));
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;
    // The owners title must be in pdfinfo's output, not only in the page text.
    EXPECT_NE(info.find("ΚΑΤΑΣΤΑΣΗ ΙΔΙΟΚΤΗΤΩΝ"), std::string::npos) << info;
    const std::string text = commandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Κωνσταντινίδου Μαρία (Αριθμός ID 00002)"), std::string::npos);
    EXPECT_NE(text.find("ΓΕΝΙΚΟ ΣΥΝΟΛΟ"), std::string::npos);
}

TEST_F(CliTest, ReportSaysWhichFontItPrintsInWhenTheNamedOneIsMissing) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "table.pdf";
    const std::vector<std::string> common = {"--variant", "0", "--pdf", pdf.string()};
    const Result missing =
        run(with({"report"}, with(study("A"), with(common, {"--font", "NoSuchFont"}))));
    // A missing font still succeeds: exit code 0 with a single warning line naming the requested
    // font.
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(missing.err)) << missing.err;
    EXPECT_NE(missing.err.find("NoSuchFont"), std::string::npos) << missing.err;
    const std::string fonts = commandOutput("pdffonts '" + pdf.string() + "'");
    // The family named is the one in the document.
    const std::string printedIn = " τυπώνεται με ";
    const auto in = missing.err.find(printedIn);
    ASSERT_NE(in, std::string::npos) << missing.err;
    std::string family = missing.err.substr(in + printedIn.size());
    family = family.substr(0, family.find(".\n"));
    family.erase(std::remove(family.begin(), family.end(), ' '), family.end());
    EXPECT_NE(fonts.find(family), std::string::npos) << family << "\n" << fonts;

    const Result installed =
        runOk(with({"report"}, with(study("A"), with(common, {"--font", "liberation sans"}))));
    EXPECT_EQ(installed.err, "");
}

TEST_F(CliTest, ReportWritesOnePngPerPageOfThePdf) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const fs::path pdf = mTemp / "table.pdf";
    const fs::path prefix = mTemp / "page";
    // Both runs use the same layout options, so the PDF and the PNGs must paginate alike.
    const std::vector<std::string> common = {"--variant",      "12", "--font-size", "14",
                                             "--line-spacing", "5.5"};
    runOk(with({"report"}, with(study("A"), with(common, {"--pdf", pdf.string()}))));
    const Result r =
        runOk(with({"report"}, with(study("A"), with(common, {"--png", prefix.string()}))));
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // stoul parses the count after "Pages:" and skips the spaces in front of it.
    const size_t pages = std::stoul(info.substr(at + 6));
    EXPECT_EQ(lines(r.out).size(), pages);
    // Pages are named page-1.png through page-N.png after the prefix, and there is no
    // page-(N+1).png.
    for (size_t i = 1; i <= pages; ++i) {
        EXPECT_TRUE(fs::exists(mTemp / ("page-" + std::to_string(i) + ".png"))) << i;
    }
    EXPECT_FALSE(fs::exists(mTemp / ("page-" + std::to_string(pages + 1) + ".png")));
}

// A study the older program kept as Paradox tables: refused by the other commands until
// converted, then exported with every value it held.
TEST_F(CliTest, ConvertParadoxThenExportGivesEveryValue) {
    // The same rows are written as Paradox tables for OLD and as current tables for SAME, so after
    // conversion the two exports must be equal.
    const test::StudyRows rows = test::sampleStudy();
    test::writeParadoxStudy(mStudies, "OLD", rows);
    const auto defs = test::studyDefs();
    for (size_t i = 0; i < 5; ++i) {
        test::writeTable(mStudies, studyTableName("SAME", kStudyPartWords[i]), defs[i], rows[i]);
    }

    // The unconverted study is refused with one message that names convert-paradox.
    const Result refused = run(with({"export"}, with(study("OLD"), {"--format", "json"})));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("convert-paradox"), std::string::npos) << refused.err;

    const Result converted = runOk(with({"convert-paradox"}, study("OLD")));
    // The conversion prints six lines, and its output names OLD.paradox.
    EXPECT_EQ(lines(converted.out).size(), 6u) << converted.out;
    EXPECT_NE(converted.out.find("OLD.paradox"), std::string::npos) << converted.out;
    EXPECT_EQ(exportJson("OLD"), exportJson("SAME"));

    // A second run still succeeds and reports that no tables of the older program are left.
    const Result again = runOk(with({"convert-paradox"}, study("OLD")));
    EXPECT_NE(again.out.find("Δεν υπάρχουν πίνακες του παλαιότερου προγράμματος"), std::string::npos) << again.out;
}

TEST_F(CliTest, ConvertParadoxRefusesADamagedStudyWhole) {
    test::writeParadoxStudy(mStudies, "OLD", test::sampleStudy());
    // Removing GenData's .MB file damages the study. The whole conversion is refused with a
    // message naming that table, and no OLD.paradox appears.
    fs::remove(mStudies / "OLDGenData_DRAVIN.MB");
    const Result r = run(with({"convert-paradox"}, study("OLD")));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("OLDGenData_DRAVIN"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(mStudies / "OLD.paradox"));
}

TEST_F(CliTest, ConvertParadoxMasterTables) {
    const fs::path data = mTemp / "DB2";
    fs::create_directories(data);
    const test::StudyRows rows = test::sampleStudy();
    test::writeParadoxTable(data / "DrvFloor.DB", test::paradoxFields(floorTableDef()), rows[0]);
    test::writeParadoxTable(data / "DrvXoros.DB", test::paradoxFields(xorosTableDef()), rows[1]);
    // convert-paradox runs without a study, on the data directory. The old tables then sit under
    // Drv.paradox.
    runOk({"convert-paradox", "--data-dir", data.string()});
    EXPECT_TRUE(fs::exists(data / "Drv.paradox" / "DrvXoros.DB"));
    // A new study made from the converted masters carries every floor row and every kind row.
    runOk(with({"new"}, with(study("NEW"), {"--data-dir", data.string()})));
    const Json doc = Json::parse(exportJson("NEW"));
    EXPECT_EQ(doc["floors"].size(), rows[0].size());
    EXPECT_EQ(doc["kinds"].size(), rows[1].size());
}

}  // namespace
}  // namespace dravin
