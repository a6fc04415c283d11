/*
 * Makes the temporary directory with mkdtemp, which writes the unique name into the pattern's
 * trailing XXXXXX in place, and answers emptiness with std::filesystem::is_empty.
 */
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/tempdir.h"

namespace dravin::test {

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dravin-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    return pattern;
}

bool isEmptyFolder(const std::filesystem::path& folder) {
    return std::filesystem::is_empty(folder);
}

}  // namespace dravin::test
