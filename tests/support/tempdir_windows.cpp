/*
 * Makes a randomly named directory under the temp path, and checks emptiness by listing the folder
 * through the wide Win32 API with the extended-length prefix.
 */
#include "base/system/windows/windowsapi.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/system/pathtext.h"
#include "support/tempdir.h"

namespace dravin::test {

// No mkdtemp here: a random name, tried until one is free.
std::filesystem::path makeTemporaryDirectory() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name is taken, so a clash just draws a new number;
    // after 100 clashes it gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = base / ("dravin-test-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) {
            return dir;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

bool isEmptyFolder(const std::filesystem::path& folder) {
    std::wstring base = std::filesystem::absolute(folder).make_preferred().wstring();
    while (!base.empty() && base.back() == L'\\') {
        base.pop_back();
    }
    const std::wstring pattern = L"\\\\?\\" + base + L"\\*";
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot list " + utf8Of(folder));
    }
    bool empty = true;
    do {
        const std::wstring name = entry.cFileName;
        // Every listing holds . and ..; the first other name sets empty to false and ends the
        // loop.
        empty = empty && (name == L"." || name == L"..");
    } while (empty && ::FindNextFileW(find, &entry));
    ::FindClose(find);
    return empty;
}

}  // namespace dravin::test
