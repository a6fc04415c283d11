/*
 * POSIX side of the file helpers: paths are already narrow bytes, so most calls go straight to the
 * C library or POSIX.
 */
#include "base/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace dravin::systemfiles {

std::FILE* open(const std::filesystem::path& file, const char* mode) {
    return std::fopen(file.c_str(), mode);
}

std::FILE* createNew(const std::filesystem::path& file) {
    // The "x" mode makes fopen fail with EEXIST when the name is taken.
    return std::fopen(file.c_str(), "wbx");
}

std::optional<std::string> narrowName(const std::filesystem::path& file) {
    return file.string();
}

std::FILE* readFromMemory(std::string_view bytes) {
    // fmemopen reads the caller's bytes in place without copying them, which is why they must
    // outlive the stream.
    return ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

bool flushToDisk(std::FILE* file) {
    // fflush moves the stdio buffer into the kernel; fsync then forces it onto the disk.
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

void flushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void replace(const std::filesystem::path& source, const std::filesystem::path& target,
             std::error_code& ec) {
    std::filesystem::rename(source, target, ec);
    if (!ec) {
        // rename replaces the target in one step; syncing the folder makes the new entry durable.
        // A bare file name has no parent, so "." is synced.
        flushFolder(target.has_parent_path() ? target.parent_path() : ".");
    }
}

bool mayWrite(const std::filesystem::path& fileOrFolder) {
    return ::access(fileOrFolder.c_str(), W_OK) == 0;
}

std::size_t longestName(const std::filesystem::path& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when it cannot tell, and NAME_MAX is used then.
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    // Device and inode numbers together name a file, whatever its name.
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int errnoOfSystemError(int error) {
    // On POSIX the system's error numbers are errno values already.
    return error;
}

}  // namespace dravin::systemfiles
