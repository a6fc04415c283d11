#include "base/system/filehold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dravin {

#ifdef F_OFD_SETLK
// Through an open file description of our own: closing another descriptor of the file
// (a file dialog does) would drop a process-owned lock.
std::optional<FileHold> FileHold::take(const std::filesystem::path& file, Access access,
                                       bool create) {
    const bool write = access == Access::Write;
    const int fd = ::open(file.c_str(),
                          (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    FileHold hold;
    if (fd < 0) {
        return hold;
    }
    hold.mHandle = fd;
    struct flock lock {};
    lock.l_type = write ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 1024;
    lock.l_len = 1;
    const bool answered = ::fcntl(fd, write ? F_OFD_SETLK : F_OFD_GETLK, &lock) == 0;
    const int error = errno;
    const bool heldElsewhere =
        answered ? !write && lock.l_type != F_UNLCK : error == EAGAIN || error == EACCES;
    if (heldElsewhere) {
        return std::nullopt;
    }
    // Kept open even where the file system has no such locks.
    return hold;
}
#else
std::optional<FileHold> FileHold::take(const std::filesystem::path&, Access, bool) {
    return FileHold();
}
#endif

void FileHold::release() noexcept {
    if (mHandle >= 0) {
        ::close(static_cast<int>(mHandle));
        mHandle = -1;
    }
}

}  // namespace dravin
