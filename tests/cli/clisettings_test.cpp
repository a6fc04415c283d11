// Runs the real dravin-cli from a program directory of its own, whose settings file is the
// desktop program's: without --studies-dir the studies folder comes from there.

#include <gtest/gtest.h>

#include "clitest.h"

namespace dravin {
namespace {

using namespace clitest;

// "@S" stands for the studies directory, "@O" for another one that exists.
struct SettingsCase {
    const char* name;
    const char* settingsFile;  // nullptr: none
    // The arguments after the program path. The marks in them are replaced by place before the
    // run.
    std::vector<std::string> args;
    int exitCode;
    // Compared, after place, with each of the two folders: A.DVT must exist in that folder only,
    // and in neither folder when this is null.
    const char* madeIn;  // where the study A is made, or nullptr
};

// Lets gtest print a case by its name alone.
std::ostream& operator<<(std::ostream& os, const SettingsCase& c) {
    return os << c.name;
}

class CliSettingsTest : public CliTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    // The built program is copied into a directory of its own and run from there, so the
    // DRAVIN.INI each case writes into that directory is the one it finds.
    CliSettingsTest() {
        fs::create_directories(mProgram);
        fs::create_directories(mOther);
        fs::copy_file(DRAVIN_CLI, mProgram / "dravin-cli");
        mCli = mProgram / "dravin-cli";
    }
    // Replaces every occurrence of each two-character mark with its folder's path: the studies
    // folder for @S and the other folder for @O.
    std::string place(const std::string& text) const {
        std::string s = text;
        for (const auto& [mark, dir] : {std::pair{"@S", mStudies}, std::pair{"@O", mOther}}) {
            for (size_t at; (at = s.find(mark)) != std::string::npos;) {
                s.replace(at, 2, dir.string());
            }
        }
        return s;
    }

    // Member initializers run after the base is built, so mTemp already exists here.
    fs::path mProgram = mTemp / "program";
    fs::path mOther = mTemp / "other";
};

TEST_P(CliSettingsTest, StudiesFolderComesFromTheOptionOrTheSettingsFile) {
    const SettingsCase& c = GetParam();
    // A null settings file means none is written, leaving the program nothing to read.
    if (c.settingsFile) {
        test::writeFile(mProgram / "DRAVIN.INI", place(c.settingsFile));
    }
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
        args.push_back(place(a));
    }

    const Result r = run(args);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const fs::path& dir : {mStudies, mOther}) {
        EXPECT_EQ(fs::exists(dir / "A.DVT"), c.madeIn && place(c.madeIn) == dir.string()) << dir;
    }
    // A refusal is a single message that names both the settings file's path and --studies-dir,
    // the two places a folder can come from.
    if (c.exitCode != 0) {
        EXPECT_TRUE(isOneMessageLine(r.err)) << r.err;
        EXPECT_NE(r.err.find((mProgram / "DRAVIN.INI").string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--studies-dir"), std::string::npos) << r.err;
    }
}

// The last case shows that convert-paradox is refused in the same way when neither the option nor
// the settings file gives a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSettingsTest,
    ::testing::Values(
        SettingsCase{
            "FolderOfTheSettingsFile", "[DIR]\r\nNAME=@S\r\n", {"new", "--study", "A"}, 0, "@S"},
        SettingsCase{"OptionBeforeTheSettingsFile",
                     "[DIR]\r\nNAME=@S\r\n",
                     {"new", "--studies-dir", "@O", "--study", "A"},
                     0,
                     "@O"},
        SettingsCase{"NoSettingsFile", nullptr, {"new", "--study", "A"}, 2, nullptr},
        SettingsCase{"SettingsFileWithoutFolder",
                     "[FONT]\r\nNAME=Arial\r\n",
                     {"new", "--study", "A"},
                     2,
                     nullptr},
        SettingsCase{
            "ConvertingAStudyToo", nullptr, {"convert-paradox", "--study", "A"}, 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravin
