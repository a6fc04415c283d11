#pragma once

#include <filesystem>
#include <string>

namespace dravin {

// Where the desktop program keeps its settings, for every program that reads them.

inline constexpr const char* kSettingsFileName = "DRAVIN.INI";
// The studies folder of a first run, beside the settings file.
inline constexpr const char* kFirstStudiesFolderName = "MELETES";

// The folder of the settings file and of the first studies folder: the program directory,
// or the user's data folder when the program directory cannot be written (an installed
// copy) and that folder is known.
std::filesystem::path settingsDirectory(const std::filesystem::path& programDir);

// The studies folder last used, as the settings file keeps it; the fallback when it keeps
// none.
std::string rememberedStudiesDirectory(const std::filesystem::path& settingsFile,
                                       const std::string& fallback);
void rememberStudiesDirectory(const std::filesystem::path& settingsFile, const std::string& dir);

}  // namespace dravin
