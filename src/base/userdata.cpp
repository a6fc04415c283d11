#include "base/userdata.h"

#include <cstdlib>

namespace dravin {

std::filesystem::path userDataDirectory() {
#ifdef _WIN32
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) {
        return std::filesystem::path(appData) / "dravin";
    }
#else
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "dravin";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "dravin";
    }
#endif
    return {};
}

}  // namespace dravin
