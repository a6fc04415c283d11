/*
 * POSIX process helpers: the process id, local time, environment access, arguments taken as given,
 * and the executable's and user data's paths.
 */
#include "base/system/process.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace dravin::systemprocess {

int id() {
    return static_cast<int>(::getpid());
}

std::tm localTime(std::time_t when) {
    // localtime_r fills the caller's struct rather than a shared static one.
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironment(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void unsetEnvironment(const char* name) {
    ::unsetenv(name);
}

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void useStandardStreamsAsTheyAre() {}

std::filesystem::path executablePath() {
    std::error_code ec;
    // Where /proc/self/exe cannot be read, ec is set and an empty path returned.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
}

std::filesystem::path userDataRoot() {
    // An empty XDG_DATA_HOME counts as unset; then HOME/.local/share, and with neither an empty
    // path.
    if (const auto data = environment("XDG_DATA_HOME"); data && !data->empty()) {
        return *data;
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share";
    }
    return {};
}

}  // namespace dravin::systemprocess
