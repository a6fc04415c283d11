// Runs the real dravin-cli and the desktop program as an installed copy runs them.

#include <gtest/gtest.h>

#include "base/system/files.h"
#include "base/system/library.h"
#include "base/system/pathtext.h"
#include "base/system/process.h"
#include "clitest.h"

namespace dravin {
namespace {

using namespace clitest;

// ---------------------------------------------------------------- an installed copy

// The programs, the library and the master tables in a folder that belongs to another
// user, as an installed copy: the programs run as a user who can write none of it, with
// a home folder and a studies folder of their own.
class InstalledCopyTest : public CliTest {
protected:
    InstalledCopyTest() : mProgram(mTemp / "opt"), mHome(mTemp / "home") {
        fs::permissions(mTemp.path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        fs::create_directories(mProgram);
        fs::create_directories(mHome);
        for (const fs::path& program :
             {fs::path(DRAVIN_CLI), fs::path(DRAVIN_LIBRARY), fs::path(DESKTOP_PROBE)}) {
            fs::copy_file(program, mProgram / program.filename());
        }
        fs::copy(fs::path(DRAVIN_CLI).parent_path() / "DB2", mProgram / "DB2",
                 fs::copy_options::recursive);
        mCli = mProgram / fs::path(DRAVIN_CLI).filename();
        fs::copy_file(DRAVIN_DEMO_STUDY, mDemo);  // the source tree may be closed to the user
        // Not writable even by its owner, should the tests run as that owner.
        for (const auto& entry : fs::recursive_directory_iterator(mProgram)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
        }
        fs::permissions(mProgram, fs::perms::owner_write, fs::perm_options::remove);
        mBefore = tree(mProgram);
    }
    ~InstalledCopyTest() override {
        std::error_code ec;
        fs::permissions(mProgram, fs::perms::owner_write, fs::perm_options::add, ec);
        for (const auto& entry : fs::recursive_directory_iterator(mProgram, ec)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }

    // Runs the body as the user of the installed copy, at home in mHome.
    void asUser(const std::function<void()>& body) {
        test::asUnprivilegedUser(
            [&] {
                systemprocess::setEnvironment("HOME", utf8Of(mHome));
                std::error_code ec;
                fs::current_path(mHome, ec);
                if (ec) {
                    ADD_FAILURE() << "cannot enter " << utf8Of(mHome);
                }
                for (const char* variable :
                     {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
                    systemprocess::unsetEnvironment(variable);
                }
                ASSERT_FALSE(systemfiles::mayWrite(mProgram));
                ASSERT_FALSE(systemfiles::mayWrite(mProgram / "DB2"));
                ASSERT_FALSE(systemfiles::mayWrite(mProgram / "DB2" / "DrvFloor.DB"));
                ASSERT_FALSE(systemfiles::mayWrite(mProgram / systemlibrary::fileName("dravin")));
                body();
            },
            {mStudies, mIo, mHome});
    }

    // The desktop program's run to its end; what it said, line by line.
    std::vector<std::string> runDesktop() {
        test::ChildProcess desktop({utf8Of(mProgram / fs::path(DESKTOP_PROBE).filename())},
                                   mIo / "stderr");
        desktop.closeInput();
        std::vector<std::string> said;
        while (const auto line = desktop.readLine(60000)) {
            said.push_back(*line);
        }
        EXPECT_EQ(desktop.wait(), 0) << test::readFile(mIo / "stderr");
        return said;
    }

    // Every file under the folder with its size.
    static std::vector<std::string> tree(const fs::path& dir) {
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
        EXPECT_EQ(created.out.find("not found"), std::string::npos) << created.out;
        runOk(with({"load"}, with(study("B"), {mDemo.string()})));
        runOk(with({"compute"}, study("B")));
        runOk(with({"report"},
                   with(study("B"), {"--variant", "1", "--pdf", (mStudies / "B.pdf").string()})));
        EXPECT_GT(fs::file_size(mStudies / "B.pdf"), 1000u);
        const Json a = Json::parse(exportJson("A"));
        EXPECT_FALSE(a["floors"].empty());
        EXPECT_FALSE(a["kinds"].empty());
    });
    EXPECT_EQ(tree(mProgram), mBefore);
}

// The desktop program starts with the installed master tables: its settings and its
// scratch study go to the user's data folder, and nothing is said.
TEST_F(InstalledCopyTest, DesktopProgramStartsWithoutAWord) {
    asUser([&] {
        const std::vector<std::string> said = runDesktop();
        ASSERT_EQ(said.size(), 2u) << (said.empty() ? std::string() : said[0]);
        EXPECT_EQ(said[0].rfind("WINDOW Πίνακας Χιλιοστών [" + mHome.string(), 0), 0u) << said[0];
        EXPECT_NE(said[0].find("MELETES\\SCRATCH]"), std::string::npos) << said[0];
        EXPECT_EQ(said[1], "RETURNED ");
        ASSERT_EQ(homeFiles("DRAVIN.INI").size(), 1u);
        const auto markers = homeFiles("SCRATCH.DVT");
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_TRUE(fs::exists(markers[0].parent_path() / "SCRATCHFloor_DRAVIN.DB"));
    });
    EXPECT_EQ(tree(mProgram), mBefore);
}

// Without --studies-dir the tool works in the studies folder the desktop program's
// settings file names: after a first run, the one in the user's data folder.
TEST_F(InstalledCopyTest, CommandLineToolFindsTheDesktopProgramsStudiesFolder) {
    asUser([&] {
        const Result before = run({"new", "--study", "B"});
        EXPECT_EQ(before.exitCode, 2);
        EXPECT_NE(before.err.find("DRAVIN.INI"), std::string::npos) << before.err;
        runDesktop();
        const auto markers = homeFiles("SCRATCH.DVT");
        ASSERT_EQ(markers.size(), 1u);
        runOk({"new", "--study", "B"});
        EXPECT_TRUE(fs::exists(markers[0].parent_path() / "B.DVT"));
    });
    EXPECT_EQ(tree(mProgram), mBefore);
}

}  // namespace
}  // namespace dravin
