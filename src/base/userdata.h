#pragma once

#include <filesystem>

namespace dravin {

// The user's data folder of the program, where an installed copy keeps its settings, its
// studies and its log: $XDG_DATA_HOME/dravin, else ~/.local/share/dravin (%APPDATA%\dravin
// on Windows); empty when none is known.
std::filesystem::path userDataDirectory();

}  // namespace dravin
