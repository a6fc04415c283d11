#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/tempdir.h"

namespace dravin::test {

// No mkdtemp here: a random name, tried until one is free.
std::filesystem::path makeTemporaryDirectory() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = base / ("dravin-test-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) {
            return dir;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

std::filesystem::path longPathForm(const std::filesystem::path& path) {
    return L"\\\\?\\" + std::filesystem::absolute(path).make_preferred().wstring();
}

}  // namespace dravin::test
