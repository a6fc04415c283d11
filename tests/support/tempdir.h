#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dravin::test {

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const noexcept { return mPath; }
    // The name is UTF-8 text.
    std::filesystem::path operator/(const std::string& name) const;

private:
    std::filesystem::path mPath;
};

// A new directory of its own under the system's folder for temporary files.
std::filesystem::path makeTemporaryDirectory();

// Whether the folder holds nothing, however long its path (on Windows, past MAX_PATH, where
// the C library's listing gives up).
bool isEmptyFolder(const std::filesystem::path& folder);

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

// Every file of the directory (not below it) with its size and a hash of its bytes, by
// name: two of them compare equal when no byte changed, and a difference stays readable.
std::vector<std::pair<std::string, std::string>> filesOf(const std::filesystem::path& dir);

}  // namespace dravin::test
