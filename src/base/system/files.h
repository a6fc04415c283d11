#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// What files need of the operating system beyond the standard library.
namespace dravin::systemfiles {

// Opens as std::fopen does, with the path in the system's own form.
std::FILE* open(const std::filesystem::path& file, const char* mode);

// A new file opened for writing in binary, or null with errno set (EEXIST when the name
// is taken).
std::FILE* createNew(const std::filesystem::path& file);

// The name of an existing file for a library that opens files by a narrow name through
// the C library (the workbook's zip writer): where that passes the system's code page, the
// name in it, or else the short name the system keeps; none when neither can name it.
std::optional<std::string> narrowName(const std::filesystem::path& file);

// A file open for reading over the bytes, for a library that reads only FILE streams;
// null when none can be made. The bytes must outlive it.
std::FILE* readFromMemory(std::string_view bytes);

// Forces what was written to the open file onto the disk.
bool flushToDisk(std::FILE* file);

// Forces a folder's entries (names, renames, removals) onto the disk where the system
// keeps them apart from the files.
void flushFolder(const std::filesystem::path& folder);

// Puts source in target's place in one step, the old target gone, and onto the disk.
void replace(const std::filesystem::path& source, const std::filesystem::path& target,
             std::error_code& ec);

// Whether this user may change the file, or make files in the folder.
bool mayWrite(const std::filesystem::path& fileOrFolder);

// The longest file name the folder's file system takes, in the bytes of its UTF-8 form.
std::size_t longestName(const std::filesystem::path& folder);

// Which file a name leads to: the same identity means the same file, even renamed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const std::filesystem::path& file);

// An error number of the system's own (SQLite's, say) as the C library's errno.
int errnoOfSystemError(int error);

}  // namespace dravin::systemfiles
