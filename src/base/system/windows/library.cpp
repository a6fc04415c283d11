/*
 * Loads a shared library on Windows from a wide path, turns a failed load into the system's own
 * message text, and looks up exported symbols. The module handle goes out as an opaque pointer,
 * and symbol() casts it back.
 */
#include "base/system/library.h"

#include "base/system/windows/windowsapi.h"

namespace dravin::systemlibrary {

std::string fileName(const std::string& name) {
    return name + ".dll";
}

void* load(const std::filesystem::path& file, std::string& error) {
    // Never freed: the library stays to the process's end, as on the other systems.
    HMODULE library = ::LoadLibraryExW(file.c_str(), nullptr,
                                       LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        wchar_t* text = nullptr;
        const DWORD code = ::GetLastError();
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                             FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        // The text comes from the system's message table for the code read just above; if there is
        // none, a fallback text carries the numeric code.
        error = text ? windows::utf8(text) : "σφάλμα " + std::to_string(code);
        ::LocalFree(text);
        // System messages end in CR LF; trimming them keeps the error to one line.
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) {
            error.pop_back();
        }
    }
    return reinterpret_cast<void*>(library);
}

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace dravin::systemlibrary
