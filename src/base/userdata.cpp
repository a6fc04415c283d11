/*
 * Appends the program's folder to the system's user data root; an empty root stays empty.
 */
#include "base/userdata.h"

#include "base/system/process.h"

namespace dravin {

std::filesystem::path userDataDirectory() {
    const std::filesystem::path root = systemprocess::userDataRoot();
    return root.empty() ? root : root / "dravin";
}

}  // namespace dravin
