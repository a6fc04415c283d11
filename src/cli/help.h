#pragma once

#include <string>
#include <vector>

namespace dravin::cli {

// A term of a help text (an argument, an option with its value) and what it means.
struct HelpEntry {
    std::string term;
    std::string text;
};

// What "dravin-cli COMMAND --help" says of a command.
struct CommandHelp {
    std::string synopsis;  // the command line after "dravin-cli "
    std::string summary;
    std::vector<HelpEntry> arguments;
    std::vector<HelpEntry> options;
    std::vector<std::string> examples;  // command lines after "dravin-cli "
};

// The help as the terminal shows it: usage line, summary, arguments, options and examples,
// the texts wrapped to 79 columns.
std::string formatHelp(const CommandHelp& help);

// The text wrapped to lines of at most width characters after the indent; the first line
// goes on where the caller's line stands.
std::string wrapText(const std::string& text, size_t indent, size_t width = 79);

}  // namespace dravin::cli
