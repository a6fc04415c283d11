#pragma once

#include "study/filetrash.h"

namespace dravin {

// The desktop's trash through Qt: the freedesktop.org trash on Linux, the recycle bin on
// Windows.
class QtFileTrash final : public FileTrash {
public:
    std::optional<std::filesystem::path> moveToTrash(const std::filesystem::path& file) override;
    bool putBack(const std::filesystem::path& inTrash,
                 const std::filesystem::path& original) override;
};

}  // namespace dravin
