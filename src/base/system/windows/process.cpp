#include "base/system/process.h"

#include "base/system/windows/windowsapi.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <shellapi.h>
#include <stdlib.h>

namespace dravin::systemprocess {

int id() {
    return static_cast<int>(::GetCurrentProcessId());
}

std::tm localTime(std::time_t when) {
    std::tm local{};
    ::localtime_s(&local, &when);
    return local;
}

namespace {

std::optional<std::wstring> wideEnvironment(const std::wstring& name) {
    const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}

}  // namespace

std::optional<std::string> environment(const char* name) {
    const auto value = wideEnvironment(windows::wide(name));
    return value ? std::optional<std::string>(windows::utf8(*value)) : std::nullopt;
}

// Through the C library as well as the system: a child started with _wspawn or
// CreateProcess takes the system's block, getenv reads the library's copy.
void setEnvironment(const char* name, const std::string& value) {
    ::_wputenv_s(windows::wide(name).c_str(), windows::wide(value).c_str());
    ::SetEnvironmentVariableW(windows::wide(name).c_str(), windows::wide(value).c_str());
}

void unsetEnvironment(const char* name) {
    ::_wputenv_s(windows::wide(name).c_str(), L"");
    ::SetEnvironmentVariableW(windows::wide(name).c_str(), nullptr);
}

// argv holds the arguments in the ANSI code page: a Greek name outside it would be lost.
std::vector<std::string> arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide != nullptr && i < count; ++i) {
        args.push_back(windows::utf8(wide[i]));
    }
    ::LocalFree(wide);
    return args;
}

void useStandardStreamsAsTheyAre() {
    ::SetConsoleOutputCP(CP_UTF8);
    // The C library's text mode would make every line end a CR LF.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::filesystem::path executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::filesystem::path userDataRoot() {
    const auto appData = wideEnvironment(L"APPDATA");
    return appData ? std::filesystem::path(*appData) : std::filesystem::path();
}

}  // namespace dravin::systemprocess
