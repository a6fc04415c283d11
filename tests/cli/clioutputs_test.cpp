// Every output of the shares (the printed table, the workbook, CSV) computes the study
// first after whatever changed it, as the desktop does before a table; --no-compute
// prints the study as it stands and says so. The exchange file stays the study as is.

#include <gtest/gtest.h>

#include "clitest.h"

namespace dravin {
namespace {

using namespace clitest;

// What the study A (the demo study, computed) goes through before the output.
enum class Change { RepeatFloor, ImportBerok, LoadOntoComputed };

struct Output {
    const char* name;
    std::vector<std::string> args;  // "@F" stands for the file written
    const char* file;
};

const Output kOutputs[] = {
    {"Report", {"report", "--variant", "1", "--pdf", "@F"}, "table.pdf"},
    {"Workbook", {"export", "--format", "xlsx", "-o", "@F"}, "table.xlsx"},
    {"Csv", {"export", "--format", "csv", "-o", "@F"}, "table.csv"},
};

class CliOutputTest : public CliTest,
                      public ::testing::WithParamInterface<std::tuple<Change, Output>> {
protected:
    void change() {
        switch (std::get<0>(GetParam())) {
            case Change::RepeatFloor:
                runOk(with({"repeat-floor"}, with(study("A"), {"5", "6"})));
                break;
            case Change::ImportBerok:
                test::writeFile(mStudies / "B97Areas.DBF",
                                siblingTableBytes({{"ισόγειο", 0, 70.0},
                                                   {"οροφ.-1", 0, 50.0},
                                                   {"οροφ.-2", 0, 55.5},
                                                   {"υπόγ.-1", 77, 8.4}}));
                runOk(with({"import-berok"}, study("A")));
                break;
            case Change::LoadOntoComputed: {
                std::string edited = exportJson("A");
                const std::string area = "\"AreaClear\": 8.4,";
                ASSERT_NE(edited.find(area), std::string::npos);
                edited.replace(edited.find(area), area.size(), "\"AreaClear\": 48.4,");
                test::writeFile(mTemp / "edited.json", edited);
                runOk(with({"load"}, with(study("A"), {(mTemp / "edited.json").string()})));
                break;
            }
        }
    }
    // The output command on the study A of dir, writing into the file named for dir.
    Result output(const fs::path& dir, const std::vector<std::string>& extra = {}) {
        const Output& o = std::get<1>(GetParam());
        std::vector<std::string> args = {o.args[0]};
        args = with(args, study("A", dir));
        for (size_t i = 1; i < o.args.size(); ++i) {
            args.push_back(o.args[i] == "@F" ? outputFile(dir).string() : o.args[i]);
        }
        return run(with(args, extra));
    }
    fs::path outputFile(const fs::path& dir) const {
        return mTemp / (dir.filename().string() + "-" + std::get<1>(GetParam()).file);
    }
    // What a reader sees: the table's text, the CSV; the workbook is read back in its
    // own tests, here the study it was written from speaks for it.
    std::string seen(const fs::path& dir) {
        const fs::path file = outputFile(dir);
        if (file.extension() == ".pdf") {
            // Without pdftotext the studies, compared below, speak for the tables.
            if (!test::reachesBuildMachineTools()) {
                return {};
            }
            return commandOutput("pdftotext -layout -enc UTF-8 '" + file.string() + "' -");
        }
        return file.extension() == ".csv" ? test::readFile(file) : exportJson("A", dir);
    }
    // A copy of the studies folder as it stands, computed by hand.
    fs::path computedCopy() {
        const fs::path copy = mTemp / "BYHAND";
        fs::copy(mStudies, copy, fs::copy_options::recursive);
        runOk(with({"compute"}, study("A", copy)));
        return copy;
    }
};

TEST_P(CliOutputTest, ComputesAfterTheChangeAsAComputationByHandWould) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    runOk(with({"compute"}, study("A")));
    change();
    const fs::path byHand = computedCopy();

    const Result r = output(mStudies);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(output(byHand).exitCode, 0);

    EXPECT_EQ(seen(mStudies), seen(byHand));
    EXPECT_EQ(exportJson("A"), exportJson("A", byHand));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Change, Output>>& info) {
    const char* changes[] = {"RepeatFloor", "ImportBerok", "LoadOntoComputed"};
    return std::string(changes[static_cast<int>(std::get<0>(info.param))]) +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryChangeEveryOutput, CliOutputTest,
                         ::testing::Combine(::testing::Values(Change::RepeatFloor,
                                                              Change::ImportBerok,
                                                              Change::LoadOntoComputed),
                                            ::testing::ValuesIn(kOutputs)),
                         caseName);

// A floor repeated: the study has its total rows, of the building before.
class CliStaleOutputTest : public CliOutputTest {};

TEST_P(CliStaleOutputTest, WithoutComputingSaysSoAndLeavesTheStudyAsItStands) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    runOk(with({"compute"}, study("A")));
    change();
    const std::string before = exportJson("A");

    const Result r = output(mStudies, {"--no-compute"});

    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("δεν υπολογίστηκαν"), std::string::npos) << r.err;
    EXPECT_EQ(exportJson("A"), before);
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, CliStaleOutputTest,
                         ::testing::Combine(::testing::Values(Change::RepeatFloor),
                                            ::testing::ValuesIn(kOutputs)),
                         caseName);

// As after an import, which replaces the total rows with the spaces.
TEST_F(CliTest, WithoutComputingANeverComputedStudyIsRefused) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    const std::string before = exportJson("A");
    const Result r = run(with(
        {"report"},
        with(study("A"), {"--variant", "1", "--pdf", (mTemp / "t.pdf").string(), "--no-compute"})));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
    EXPECT_FALSE(fs::exists(mTemp / "t.pdf"));
    EXPECT_EQ(exportJson("A"), before);
}

TEST_F(CliTest, TheExchangeFileIsTheStudyAsItStands) {
    runOk(with({"load"}, with(study("A"), {DRAVIN_DEMO_STUDY})));
    runOk(with({"compute"}, study("A")));
    runOk(with({"repeat-floor"}, with(study("A"), {"5", "6"})));
    const std::string before = exportJson("A");
    EXPECT_EQ(exportJson("A"), before);  // a second export computed nothing
    const Result refused =
        run(with({"export"}, with(study("A"), {"--format", "json", "--no-compute"})));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(exportJson("A"), before);
}

}  // namespace
}  // namespace dravin
