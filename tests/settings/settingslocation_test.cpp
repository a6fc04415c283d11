/*
 * Checks where the settings live and how the studies directory is remembered in the settings file.
 * The fixture points both data-folder variables at a folder inside a fresh temporary directory and
 * restores them afterwards. The tests therefore see a known data folder and leave the process
 * environment as they found it.
 */
#include "settings/settingslocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/system/pathtext.h"
#include "base/system/process.h"
#include "settings/inifile.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

class SettingsLocationTest : public ::testing::Test {
protected:
    // The user's data folder: XDG_DATA_HOME names it, on Windows APPDATA.
    static constexpr const char* kDataHomes[] = {"XDG_DATA_HOME", "APPDATA"};

    SettingsLocationTest() {
        for (const char* name : kDataHomes) {
            // Each prior value, or its absence, is saved in kDataHomes order so that the
            // destructor can pair it back by index.
            mSaved.push_back(systemprocess::environment(name));
            systemprocess::setEnvironment(name, utf8Of(mTemp / "data"));
        }
    }
    ~SettingsLocationTest() override {
        for (std::size_t i = 0; i < mSaved.size(); ++i) {
            if (mSaved[i]) {
                systemprocess::setEnvironment(kDataHomes[i], *mSaved[i]);
            } else {
                systemprocess::unsetEnvironment(kDataHomes[i]);
            }
        }
    }

    test::TempDir mTemp;
    std::vector<std::optional<std::string>> mSaved;
};

TEST_F(SettingsLocationTest, ProgramDirectoryThatTakesWritesHoldsTheSettings) {
    EXPECT_EQ(settingsDirectory(mTemp.path()), mTemp.path());
}

// A program directory that cannot be written (here: one that is not there) sends the
// settings to the user's data folder.
TEST_F(SettingsLocationTest, OtherwiseTheUsersDataFolderHoldsThem) {
    EXPECT_EQ(settingsDirectory(mTemp / "gone"), mTemp / "data" / "dravin");
}

TEST_F(SettingsLocationTest, StudiesDirectoryIsKeptUnderItsEntry) {
    const fs::path ini = mTemp / kSettingsFileName;
    // With no settings file yet, the fallback comes back.
    EXPECT_EQ(rememberedStudiesDirectory(ini, "/fallback"), "/fallback");
    IniWriteString(ini, "FONT", "NAME", "Arial");
    // A file that exists but has no DIR entry still yields the fallback, here empty.
    EXPECT_EQ(rememberedStudiesDirectory(ini, ""), "");
    // Non-ASCII letters check that the path survives the write and the read unchanged.
    rememberStudiesDirectory(ini, "/home/μηχανικός/ΜΕΛΕΤΕΣ");
    EXPECT_EQ(IniReadString(ini, "DIR", "NAME", ""), "/home/μηχανικός/ΜΕΛΕΤΕΣ");
    EXPECT_EQ(rememberedStudiesDirectory(ini, ""), "/home/μηχανικός/ΜΕΛΕΤΕΣ");
}

}  // namespace
}  // namespace dravin
