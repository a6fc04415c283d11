#include "base/system/filehold.h"

#include "base/system/windows/windowsapi.h"

namespace dravin {

namespace {

constexpr DWORD kHeldByteLow = 0x40000000 + 1024;

bool lockHeldByte(HANDLE file) {
    OVERLAPPED at{};
    at.Offset = kHeldByteLow;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void unlockHeldByte(HANDLE file) {
    OVERLAPPED at{};
    at.Offset = kHeldByteLow;
    ::UnlockFileEx(file, 0, 1, 0, &at);
}

}  // namespace

// A writer locks the byte through a handle of its own; a reader locks it for a moment to
// see that no writer has it. Locks on Windows belong to the handle, so no other handle of
// the file can drop them.
std::optional<FileHold> FileHold::take(const std::filesystem::path& file, Access access,
                                       bool create) {
    const bool write = access == Access::Write;
    const HANDLE handle = ::CreateFileW(
        file.c_str(), write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    FileHold hold;
    if (handle == INVALID_HANDLE_VALUE) {
        return hold;
    }
    hold.mHandle = reinterpret_cast<std::intptr_t>(handle);
    if (!lockHeldByte(handle)) {
        if (::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING) {
            return std::nullopt;
        }
        return hold;  // a file system without locks
    }
    if (!write) {
        unlockHeldByte(handle);
    }
    return hold;
}

void FileHold::release() noexcept {
    if (mHandle != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(mHandle));
        mHandle = -1;
    }
}

}  // namespace dravin
