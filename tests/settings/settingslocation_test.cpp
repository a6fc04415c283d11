#include "settings/settingslocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/inifile.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

class SettingsLocationTest : public ::testing::Test {
protected:
    SettingsLocationTest() {
        if (const char* data = std::getenv("XDG_DATA_HOME")) {
            mSavedDataHome = data;
        }
        ::setenv("XDG_DATA_HOME", (mTemp / "data").c_str(), 1);
    }
    ~SettingsLocationTest() override {
        if (mSavedDataHome) {
            ::setenv("XDG_DATA_HOME", mSavedDataHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    test::TempDir mTemp;
    std::optional<std::string> mSavedDataHome;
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
    EXPECT_EQ(rememberedStudiesDirectory(ini, "/fallback"), "/fallback");
    IniWriteString(ini, "FONT", "NAME", "Arial");
    EXPECT_EQ(rememberedStudiesDirectory(ini, ""), "");
    rememberStudiesDirectory(ini, "/home/μηχανικός/ΜΕΛΕΤΕΣ");
    EXPECT_EQ(IniReadString(ini, "DIR", "NAME", ""), "/home/μηχανικός/ΜΕΛΕΤΕΣ");
    EXPECT_EQ(rememberedStudiesDirectory(ini, ""), "/home/μηχανικός/ΜΕΛΕΤΕΣ");
}

}  // namespace
}  // namespace dravin
