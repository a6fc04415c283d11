/*
 * Gives the parent of the running executable's path or, when the system reports none, of argv0
 * made absolute with its existing links resolved.
 */
#include "settings/programdirectory.h"

#include <string>
#include <system_error>

#include "base/system/process.h"

namespace fs = std::filesystem;

namespace dravin {

fs::path programDirectory(const char* argv0) {
    fs::path exe = systemprocess::executablePath();
    if (exe.empty() && argv0 && *argv0) {
        std::error_code ec;
        exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    }
    return exe.parent_path();
}

}  // namespace dravin
