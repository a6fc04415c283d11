#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>

namespace dravin {

// The sign that a program has a file open for writing, beside the locks SQLite takes: a
// byte SQLite never locks (its locks sit on the 512 bytes from 1 GiB), held through a
// handle of our own that lives as long as the file is open. Another program's hold stays
// even when this program closes other handles of the same file.
class FileHold {
public:
    enum class Access { Read, Write };

    // Takes the hold (Write) or looks that nobody has it (Read). Returns no value when
    // another program holds the file; an empty hold when the file is not there yet or the
    // file system has no such locks.
    static std::optional<FileHold> take(const std::filesystem::path& file, Access access,
                                        bool create);

    FileHold() = default;
    FileHold(FileHold&& other) noexcept;
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold();

private:
    void release() noexcept;
    // A file descriptor, or a Windows HANDLE.
    std::intptr_t mHandle = -1;
};

}  // namespace dravin
