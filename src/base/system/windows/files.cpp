/*
 * Windows side of the file helpers. Paths stay in UTF-16 and go to the wide API calls; narrowName
 * converts to the ANSI code page only when the conversion loses nothing, falling back to the short
 * name. readFromMemory goes through a temporary file that deletes itself. errnoOfSystemError turns
 * Win32 error codes into errno values, so callers handle both systems alike.
 */
#include "base/system/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "base/system/pathtext.h"
#include "base/system/windows/windowsapi.h"

namespace dravin::systemfiles {

std::FILE* open(const std::filesystem::path& file, const char* mode) {
    // _wfopen takes its mode as wide text too.
    return ::_wfopen(file.c_str(), windows::wide(mode).c_str());
}

std::FILE* createNew(const std::filesystem::path& file) {
    // _O_EXCL makes the open fail with EEXIST when the name is taken; _S_IREAD | _S_IWRITE leave
    // the new file writable.
    const int fd = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* out = ::_fdopen(fd, "wb");
    // The descriptor is closed when no stream can take it, so it does not stay open.
    if (out == nullptr) {
        ::_close(fd);
    }
    return out;
}

namespace {

std::optional<std::string> inCodePage(const std::wstring& text) {
    BOOL lossy = FALSE;
    // A first call with no output buffer only measures; WC_NO_BEST_FIT_CHARS makes a character the
    // code page lacks set lossy instead of turning into a lookalike.
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0, nullptr,
                                           &lossy);
    // Empty text measures 0, so an empty name also gives no value.
    if (size <= 0 || lossy) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                          narrow.data(), size, nullptr, &lossy);
    // lossy is checked again on the real conversion.
    return lossy ? std::nullopt : std::optional<std::string>(narrow);
}

}  // namespace

std::optional<std::string> narrowName(const std::filesystem::path& file) {
    if (auto name = inCodePage(file.native())) {
        return name;
    }
    // Size 0 when the file is missing or the system gives no short name.
    const DWORD size = ::GetShortPathNameW(file.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring shortName(size, L'\0');
    // The second call returns the length without the terminating null, so the resize drops it.
    shortName.resize(::GetShortPathNameW(file.c_str(), shortName.data(), size));
    return inCodePage(shortName);
}

// Windows has no stream over memory: a temporary file, gone when it closes.
std::FILE* readFromMemory(std::string_view bytes) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (::GetTempPathW(MAX_PATH + 1, folder) == 0 ||
        ::GetTempFileNameW(folder, L"drv", 0, name) == 0) {
        return nullptr;
    }
    // "w+" lets the bytes be written and read back; "D" deletes the file when it closes.
    std::FILE* file = ::_wfopen(name, L"w+bD");
    // GetTempFileNameW already created an empty file, so it is removed here.
    if (file == nullptr) {
        ::DeleteFileW(name);
        return nullptr;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        // Closing deletes the temporary file through the "D" mode.
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool flushToDisk(std::FILE* file) {
    // _commit forces the written bytes onto the disk, as fsync does on POSIX.
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

// NTFS keeps a folder's entries in its journal; MoveFileEx below writes through.
void flushFolder(const std::filesystem::path&) {}

void replace(const std::filesystem::path& source, const std::filesystem::path& target,
             std::error_code& ec) {
    // MOVEFILE_REPLACE_EXISTING swaps in one step; MOVEFILE_WRITE_THROUGH returns only once the
    // move is on disk.
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ec.clear();
    } else {
        // The Win32 code is turned into an errno value under generic_category, so it compares
        // equal to std::errc values.
        ec.assign(errnoOfSystemError(static_cast<int>(::GetLastError())), std::generic_category());
    }
}

// The read-only attribute says little of a folder: Program Files has none, yet a user
// without rights cannot write there. A file made and removed again tells.
bool mayWrite(const std::filesystem::path& fileOrFolder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(fileOrFolder, ec)) {
        // For a file, an open for writing tells; a sharing violation means another program has it
        // open, and it still counts as writable.
        const HANDLE h = ::CreateFileW(fileOrFolder.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return ::GetLastError() == ERROR_SHARING_VIOLATION;
        }
        ::CloseHandle(h);
        return true;
    }
    // Up to eight probe names, in case an earlier one exists; any error other than the name being
    // taken means no right to write.
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        const auto probe = fileOrFolder / (".dravin-write-probe-" +
                                           std::to_string(::GetCurrentProcessId()) + "-" +
                                           std::to_string(attempt));
        // FILE_FLAG_DELETE_ON_CLOSE removes the probe when its handle closes.
        const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                       nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

// NTFS takes 255 UTF-16 units a name; counted in UTF-8 bytes as Linux counts them, a
// study's names suit both systems.
std::size_t longestName(const std::filesystem::path&) {
    return 255;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well as files.
    const HANDLE h = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!known) {
        return std::nullopt;
    }
    // The volume serial and the 64-bit file index, built as high << 32 | low, identify the file
    // across renames.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

int errnoOfSystemError(int error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        // 0 means success and stays 0; any code not listed becomes EIO.
        case 0:
            return 0;
        default:
            return EIO;
    }
}

}  // namespace dravin::systemfiles
