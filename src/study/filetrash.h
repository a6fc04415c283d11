#pragma once

#include <filesystem>
#include <optional>

namespace dravin {

// The system's trash, where a deleted study goes so that it can be got back. The desktop
// gives Qt's; the study layer only moves files through it.
class FileTrash {
public:
    virtual ~FileTrash() = default;
    // Moves the file into the trash: its place there, or nothing when the trash could not
    // take it (none on that disk, no right to write it).
    virtual std::optional<std::filesystem::path> moveToTrash(const std::filesystem::path& file) = 0;
    // Returns a file moveToTrash moved to where it was; false when it could not.
    virtual bool putBack(const std::filesystem::path& inTrash,
                         const std::filesystem::path& original) = 0;
};

}  // namespace dravin
