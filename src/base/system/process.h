#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the program needs of its own process beyond the standard library. Texts are UTF-8.
namespace dravin::systemprocess {

int id();

std::tm localTime(std::time_t when);

std::optional<std::string> environment(const char* name);
void setEnvironment(const char* name, const std::string& value);
void unsetEnvironment(const char* name);

// The command line's arguments as the user typed them, the program's name first; argv
// where the system gives them in UTF-8 already.
std::vector<std::string> arguments(int argc, char** argv);

// The standard streams carry the program's bytes as they are: UTF-8 text reaches the
// console as such, and a file written to standard output keeps its line ends.
void useStandardStreamsAsTheyAre();

// The running executable with every symbolic link resolved, empty where the system does
// not say.
std::filesystem::path executablePath();

// Where a user's own data lives: %APPDATA% on Windows, XDG_DATA_HOME or ~/.local/share
// elsewhere; empty when the environment names none.
std::filesystem::path userDataRoot();

}  // namespace dravin::systemprocess
