/*
 * Lays out a command's help for the terminal. formatHelp builds the usage line, the wrapped
 * summary, the argument and option lists and the examples, and it always adds a -h/--help entry to
 * the options. entries gives each term a 24-column gutter and passes its description to wrapText,
 * which breaks between words at 79 columns, counting characters with shownLength.
 */
#include "cli/help.h"

#include <sstream>

namespace dravin::cli {
namespace {

constexpr size_t kTermWidth = 24;

// Characters, not bytes: a Greek word counts as many as it shows.
size_t shownLength(const std::string& text) {
    size_t n = 0;
    for (const char c : text) {
        // A byte of the form 10xxxxxx continues a UTF-8 character, so only lead bytes count: "αβ"
        // is 4 bytes and gives 2.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

std::string entries(const char* heading, const std::vector<HelpEntry>& list) {
    if (list.empty()) {
        return {};
    }
    std::string text = std::string("\n") + heading + ":\n";
    for (const HelpEntry& e : list) {
        std::string line = "  " + e.term;
        // The term needs one space before its text. A 24-character line such as "  " plus a
        // 22-character term gives 25 > 24, so the description starts on the next line at column
        // 24.
        if (shownLength(line) + 1 > kTermWidth) {
            line += "\n" + std::string(kTermWidth, ' ');
        } else {
            line += std::string(kTermWidth - shownLength(line), ' ');
        }
        text += line + wrapText(e.text, kTermWidth) + "\n";
    }
    return text;
}

}  // namespace

std::string wrapText(const std::string& text, size_t indent, size_t width) {
    std::istringstream words(text);
    std::string out;
    size_t column = indent;
    bool first = true;
    for (std::string word; words >> word;) {
        const size_t length = shownLength(word);
        // The first word never wraps. A later one wraps when it and its space would pass width:
        // with column 75 and a 4-character word, 75+1+4 = 80 > 79, so it starts a new line.
        if (!first && column + 1 + length > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += length;
        first = false;
    }
    return out;
}

std::string formatHelp(const CommandHelp& help) {
    std::string text =
        "χρήση: dravin-cli " + help.synopsis + "\n\n" + wrapText(help.summary, 0) + "\n";
    text += entries("ορίσματα", help.arguments);
    std::vector<HelpEntry> options = help.options;
    options.push_back({"-h, --help", "δείχνει αυτή τη βοήθεια"});
    text += entries("επιλογές", options);
    // With no examples the singular heading still prints, with nothing under it.
    text += help.examples.size() > 1 ? "\nπαραδείγματα:\n" : "\nπαράδειγμα:\n";
    for (const std::string& example : help.examples) {
        text += "  dravin-cli " + example + "\n";
    }
    return text;
}

}  // namespace dravin::cli
