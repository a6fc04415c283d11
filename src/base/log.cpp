/*
 * Appends one-line, timestamped events to a log file chosen once per process, by default in the
 * user's data folder. Before each write it moves a file of kByteLimit or more to ".1". Every step
 * swallows its own failures, so write and dropped can be called from destructors and catch blocks.
 */
#include "base/log.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <system_error>

#include "base/system/files.h"
#include "base/system/process.h"
#include "base/userdata.h"

namespace dravin::log {
namespace {

std::optional<std::filesystem::path>& chosenFile() {
    // An empty optional means no file chosen yet; an empty path inside it means logging is off.
    static std::optional<std::filesystem::path> file;
    return file;
}

std::string stamp() {
    const std::tm local = systemprocess::localTime(std::time(nullptr));
    char text[32];
    // strftime with digits only: the user's locale does not reach it.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A line break inside a message would split the event.
std::string oneLine(std::string_view view) {
    std::string text(view);
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

void rotateIfFull(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file (ec set) or one under the limit is appended to as it is; at 1 MiB or more it
    // is renamed, replacing any existing ".1".
    if (ec || size < kByteLimit) {
        return;
    }
    std::filesystem::path older = path;
    older += ".1";
    // A failed rename is ignored and the file keeps growing.
    std::filesystem::rename(path, older, ec);
}

}  // namespace

std::filesystem::path defaultFile() {
    const std::filesystem::path dir = userDataDirectory();
    return dir.empty() ? dir : dir / "dravin.log";
}

void setFile(const std::filesystem::path& file) {
    chosenFile() = file;
}

std::filesystem::path file() {
    if (!chosenFile()) {
        chosenFile() = defaultFile();
    }
    return *chosenFile();
}

void write(std::string_view place, std::string_view text) noexcept {
    try {
        const std::filesystem::path path = file();
        if (path.empty()) {
            return;
        }
        std::error_code ec;
        // A folder that cannot be made is ignored; the open below then fails and nothing is
        // written.
        std::filesystem::create_directories(path.parent_path(), ec);
        rotateIfFull(path);
        const std::string line = stamp() + " [" + std::to_string(systemprocess::id()) + "] " +
                                 std::string(place) + ": " + oneLine(text) + "\n";
        // Opened and closed for every event, in binary append mode, so no handle stays open and
        // the line ends in a bare "\n".
        std::FILE* out = systemfiles::open(path, "ab");
        if (out) {
            std::fwrite(line.data(), 1, line.size(), out);
            std::fclose(out);
        }
    } catch (...) {
        // A log that cannot be written is left out.
    }
}

void dropped(const char* file, const char* function) noexcept {
    std::string what = "an error that was not the one reported";
    try {
        // Rethrowing lets the catches below learn the type of the exception in flight; with none,
        // the default text stays.
        if (const std::exception_ptr current = std::current_exception()) {
            std::rethrow_exception(current);
        }
    } catch (const std::exception& e) {
        what = std::string("dropped: ") + e.what();
    } catch (...) {
        what = "dropped: an error without a message";
    }
    // The file and function names joined by a space make up the place.
    write(std::string(file) + " " + function, what);
}

}  // namespace dravin::log
