#pragma once

#include <filesystem>

namespace dravin {

// The program directory: the directory of the running executable, so that a link to it
// (/usr/bin/dravin in an installed copy) leads to the folder beside the real file with
// libdravin, DB2, HLP and DOC. Where the executable cannot be found, the directory of
// argv0 made absolute; empty when that is missing too.
std::filesystem::path programDirectory(const char* argv0 = nullptr);

}  // namespace dravin
