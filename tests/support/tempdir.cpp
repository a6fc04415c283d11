/*
 * Gives each test a directory of its own that is deleted along with the TempDir, and reads, writes
 * and snapshots files inside it. The platform's makeTemporaryDirectory supplies the directory.
 * filesOf turns a directory into a sorted list that compares equal only while no file's bytes
 * changed.
 */
#include "support/tempdir.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/system/pathtext.h"

namespace dravin::test {

TempDir::TempDir() : mPath(makeTemporaryDirectory()) {}

std::filesystem::path TempDir::operator/(const std::string& name) const {
    // Goes through pathFromUtf8 so the name is read as UTF-8, not in the narrow encoding a path
    // built straight from std::string assumes.
    return mPath / pathFromUtf8(name);
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have removed the owner's rights on the directory itself, so they are restored
    // first so remove_all can list and delete it. Both calls report through ec, so the destructor
    // never throws.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(mPath, ec);
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::pair<std::string, std::string>> filesOf(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // Size and hash: a failed comparison stays readable.
        const std::string bytes = e.is_regular_file() ? readFile(e.path()) : "";
        files.emplace_back(e.path().filename().string(),
                           e.is_regular_file() ? std::to_string(bytes.size()) + " bytes, hash " +
                                                     std::to_string(std::hash<std::string>{}(bytes))
                                               : std::string("folder"));
    }
    // Sorting by name is needed because directory_iterator yields entries in no set order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace dravin::test
