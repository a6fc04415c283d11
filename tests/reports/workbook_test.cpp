/*
 * Writes the study's full table as an .xlsx workbook and has an external Python script, using
 * openpyxl, read it back. The script compares it with the exported study JSON and with a JSON
 * description of what the program prints. The fixture opens an empty study; tests that need data
 * call loadDemo and compute in that order before writeAndCheck. The failure tests check that a
 * refused write throws IoError with a one-line message naming the file and the reason, and leaves
 * the folder as it was. The last tests check read-only places and the replacement of an older
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/feedback.h"
#include "base/system/pathtext.h"
#include "compute/computation.h"
#include "reports/layouts/printedtexts.h"
#include "reports/workbook/tableworkbook.h"
#include "study/exchangefile.h"
#include "study/tabledefinitions.h"
#include "support/childprocess.h"
#include "support/studyfixture.h"
#include "support/unprivileged.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

// What the program prints, for the reader to check the workbook against: the full
// table's headings and cells and the display formats of the fields.
nlohmann::json printedTable(const TDravinDataT& data) {
    // Headings carry the span of columns they cover, from first to last.
    nlohmann::json headings = nlohmann::json::array();
    for (const auto& h : printed::fullTableHeadings(printed::FullTableSize::Large)) {
        headings.push_back({{"text", h.text}, {"first", h.first}, {"last", h.last}});
    }
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& c : printed::fullTableCells()) {
        // A cell without a field is written with an empty field name.
        cells.push_back({{"field", c.field ? c.field : ""}, {"column", c.column}});
    }
    nlohmann::json pictures;
    // The display formats of all four tables, keyed by field name, so the reader can check how
    // each cell is shown.
    const std::pair<const char*, const Table*> tables[] = {{"spaces", &data.DravinT},
                                                           {"floors", &data.FloorT},
                                                           {"kinds", &data.XorosT},
                                                           {"owners", &data.OwnersT}};
    for (const auto& [key, table] : tables) {
        pictures[key] = nlohmann::json::object();
        for (const FieldDef& f : table->def().fields) {
            pictures[key][f.name] = f.displayFormat;
        }
    }
    return {{"headings", headings},
            {"cells", cells},
            {"columnCount", printed::kFullColumnCount},
            {"generalLabels", printed::kGeneralLabels},
            {"pictures", pictures}};
}

// The interpreter the checks need; empty when it or its openpyxl is missing.
std::string readerPython() {
    // Set at build time. A value ending in NOTFOUND, as a CMake variable reads when no interpreter
    // was found, counts as missing.
    const std::string python = DRAVIN_PYTHON3;
    if (python.empty() || python.ends_with("NOTFOUND")) {
        return {};
    }
    // Exit code 0 from the import means openpyxl is available.
    test::ChildProcess probe({python, "-c", "import openpyxl"});
    return probe.wait() == 0 ? python : std::string();
}

class WorkbookTest : public test::StudyFixture {
protected:
    WorkbookTest() { mData.OpenStudy(mStudiesDir, "T"); }

    void loadDemo() {
        std::ifstream in(test::demoStudyFile(), std::ios::binary);
        // An ASSERT here returns only from this helper; the test itself then goes on with the
        // empty study.
        ASSERT_TRUE(in);
        loadStudyJson(mData, in);
    }
    void compute() {
        SilentFeedback silent;
        mData.DravinT.first();
        ComputeAll(mData, silent);
    }

    // Writes the workbook and has the independent reader check it against the study;
    // every fault it finds fails the test.
    void writeAndCheck() {
        // GTEST_SKIP returns from this helper only, which is why every test calls writeAndCheck
        // last.
        const std::string python = readerPython();
        if (python.empty()) {
            GTEST_SKIP() << "python3 with openpyxl (Debian: python3-openpyxl) is not there to "
                            "start; the workbook is not read back";
        }
        const fs::path book = mTemp / "table.xlsx";
        writeTableWorkbook(mData, book);
        {
            std::ofstream study(mTemp / "study.json", std::ios::binary);
            exportStudyJson(mData, study);
            std::ofstream expected(mTemp / "expected.json", std::ios::binary);
            expected << printedTable(mData).dump();
        }
        // Paths are passed as UTF-8 text, so Greek folder names reach the script intact.
        test::ChildProcess reader({python, DRAVIN_WORKBOOK_CHECK, utf8Of(book),
                                   utf8Of(mTemp / "study.json"), utf8Of(mTemp / "expected.json")});
        std::string faults;
        // Each line the reader prints is one fault. The loop stops at the end of output or after
        // 60 s without a line.
        while (const auto line = reader.readLine(60000)) {
            faults += *line + "\n";
        }
        // Any fault lines are printed with the failure so the test log shows what the reader
        // objected to.
        EXPECT_EQ(reader.wait(60000), 0) << faults;
    }

    // File names only, in the order directory_iterator returns them; the failure test compares two
    // such listings of the same folder.
    std::vector<fs::path> entries(const fs::path& dir) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            found.push_back(e.path().filename());
        }
        return found;
    }
};

TEST_F(WorkbookTest, DemoStudyReadsBackAsTheStudy) {
    loadDemo();
    compute();
    writeAndCheck();
}

// Owners sharing a name, a space whose owner is not in the list, a space of a floor
// outside the computation: each lands where the deed needs it.
TEST_F(WorkbookTest, OddOwnersAndFloorsReadBack) {
    // Two owners share a name under ids 2 and 3, and owner 99 is not in the list.
    addOwner("Ιωάννου Μαρία", 2);
    addOwner("Ιωάννου Μαρία", 3);
    addOwner("Αβέρωφ Νίκος", 4);
    addSpace(0, 10, 1, 80.25, 2);
    addSpace(0, 10, 2, 61.4, 3);
    addSpace(1, 10, 1, 75.5, 99);  // no such owner
    addSpace(1, 213, 1, 12, 0);
    addSpace(105, 10, 1, 30, 2);  // outside the computation
    compute();
    writeAndCheck();
}

// Computes with no data at all, so the workbook must hold only the table's frame.
TEST_F(WorkbookTest, EmptyStudyReadsBack) {
    compute();
    writeAndCheck();
}

// A failure names the file and leaves nothing under its name, nor any part beside it.
struct FailureCase {
    const char* name;
    // Builds the target under the given folder and may prepare it, as the Folder case does.
    std::function<fs::path(const fs::path& dir)> target;
    const char* reason;
};

class WorkbookFailureTest : public WorkbookTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WorkbookFailureTest, LeavesNothingAndSaysWhy) {
    loadDemo();
    const fs::path dir = mTemp / "out";
    fs::create_directory(dir);
    const fs::path target = GetParam().target(dir);
    const auto before = entries(dir);
    try {
        writeTableWorkbook(mData, target);
        ADD_FAILURE() << "written";
    } catch (const IoError& e) {
        const std::string message = e.what();
        // The message must name the full path, hold the case's reason, and stay on one line.
        EXPECT_NE(message.find("Το αρχείο " + target.string() + " δεν γράφτηκε"), std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // An unchanged listing shows that no file, partial or temporary, was left behind.
    EXPECT_EQ(entries(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, WorkbookFailureTest,
                         ::testing::Values(FailureCase{"MissingFolder",
                                                       [](const fs::path& d) {
                                                           return d / "no" / "t.xlsx";
                                                       },
                                                       "δεν υπάρχει"},
                                           FailureCase{"Folder",
                                                       [](const fs::path& d) {
                                                           // A folder occupies the target name itself.
                                                           fs::create_directory(d / "t.xlsx");
                                                           return d / "t.xlsx";
                                                       },
                                                       "υπάρχει φάκελος"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the folder or the old file may not be written, the old file stays as it was.
TEST_F(WorkbookTest, ReadOnlyPlacesKeepTheirFiles) {
    loadDemo();
    const fs::path dir = mTemp / "out";
    fs::create_directory(dir);
    const fs::path old = dir / "old.xlsx";
    test::writeFile(old, "older content");
    // Permission bits are ignored by a privileged user, so the checks run through
    // asUnprivilegedUser, which is given the temp path.
    test::asUnprivilegedUser(
        [&] {
            // A read-only old file must be refused; then a folder without write permission must
            // refuse a new file.
            fs::permissions(old, fs::perms::owner_read);
            EXPECT_THROW(writeTableWorkbook(mData, old), IoError);
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            EXPECT_THROW(writeTableWorkbook(mData, dir / "new.xlsx"), IoError);
            // Write permission is restored before reading and listing, and it also lets the temp
            // folder be removed afterwards.
            fs::permissions(dir, fs::perms::owner_all);
            EXPECT_EQ(test::readFile(old), "older content");
            EXPECT_EQ(entries(dir), std::vector<fs::path>{"old.xlsx"});
        },
        {mTemp.path()});
}

// A workbook written over an older file replaces it whole.
TEST_F(WorkbookTest, ReplacesAnOlderFile) {
    loadDemo();
    compute();
    const fs::path book = mTemp / "t.xlsx";
    test::writeFile(book, "older content");
    writeTableWorkbook(mData, book);
    // An .xlsx file is a ZIP archive, whose bytes start with "PK", so the old text was replaced
    // whole.
    EXPECT_EQ(test::readFile(book).substr(0, 2), "PK");
    // No .tmp file may remain beside the workbook once it has been written.
    for (const fs::path& name : entries(mTemp.path())) {
        EXPECT_NE(name.extension(), ".tmp") << name;
    }
}

}  // namespace
}  // namespace dravin
