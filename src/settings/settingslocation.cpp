/*
 * Chooses the settings folder and keeps the last studies folder under key NAME of section DIR of
 * the settings file, through the INI helpers, which open the file on each call.
 */
#include "settings/settingslocation.h"

#include "base/system/files.h"
#include "base/userdata.h"
#include "settings/inifile.h"

namespace dravin {
namespace {

constexpr const char* kStudiesSection = "DIR";
constexpr const char* kStudiesKey = "NAME";

}  // namespace

std::filesystem::path settingsDirectory(const std::filesystem::path& programDir) {
    if (systemfiles::mayWrite(programDir)) {
        return programDir;
    }
    // An empty user folder means it is unknown, and then the program directory is returned even
    // though it cannot be written.
    const std::filesystem::path user = userDataDirectory();
    return user.empty() ? programDir : user;
}

std::string rememberedStudiesDirectory(const std::filesystem::path& settingsFile,
                                       const std::string& fallback) {
    return IniReadString(settingsFile, kStudiesSection, kStudiesKey, fallback);
}

void rememberStudiesDirectory(const std::filesystem::path& settingsFile, const std::string& dir) {
    IniWriteString(settingsFile, kStudiesSection, kStudiesKey, dir);
}

}  // namespace dravin
