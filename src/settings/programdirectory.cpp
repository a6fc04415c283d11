#include "settings/programdirectory.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace dravin {

fs::path executablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : path;
#endif
}

fs::path programDirectory(const char* argv0) {
    fs::path exe = executablePath();
    if (exe.empty() && argv0 && *argv0) {
        std::error_code ec;
        exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    }
    return exe.parent_path();
}

}  // namespace dravin
