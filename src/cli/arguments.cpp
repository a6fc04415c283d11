/*
 * Splits a command's words into flags, value options and positional words, refusing unknown,
 * repeated or valueless options with a UsageError. The accessors then read the parsed maps, and
 * the path variants convert the UTF-8 text through pathFromUtf8.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "base/system/pathtext.h"

namespace dravin::cli {

Arguments::Arguments(const std::vector<std::string>& words,
                     const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A word that is exactly "--", or a short one such as "-x", fails this test and is kept as
        // a positional word.
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            const std::string name = w.substr(2);
            if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                if (!mFlags.insert(name).second) {
                    throw UsageError("η επιλογή " + w + " δόθηκε δύο φορές");
                }
                continue;
            }
            if (std::find(valueOptions.begin(), valueOptions.end(), name) == valueOptions.end()) {
                throw UsageError("άγνωστη επιλογή " + w);
            }
            // The value is the next word whatever it looks like, so "--study --x" takes "--x" as
            // the study's name.
            if (i + 1 >= words.size()) {
                throw UsageError("η επιλογή " + w + " θέλει τιμή");
            }
            if (!mOptions.emplace(name, words[++i]).second) {
                throw UsageError("η επιλογή " + w + " δόθηκε δύο φορές");
            }
        } else {
            mPositional.push_back(w);
        }
    }
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    const auto it = mOptions.find(name);
    if (it == mOptions.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string Arguments::required(const std::string& name) const {
    auto v = option(name);
    // A present but empty value, such as --study "", counts as missing.
    if (!v || v->empty()) {
        throw UsageError("χρειάζεται η επιλογή --" + name);
    }
    return *v;
}

std::optional<std::filesystem::path> Arguments::pathOption(const std::string& name) const {
    const auto v = option(name);
    return v ? std::optional<std::filesystem::path>(pathFromUtf8(*v)) : std::nullopt;
}

std::filesystem::path Arguments::requiredPath(const std::string& name) const {
    return pathFromUtf8(required(name));
}

// The count must match exactly, so too many words fail as well as too few.
void Arguments::expectPositional(size_t count, const std::string& usage) const {
    if (mPositional.size() != count) {
        throw UsageError("αναμενόταν " + usage);
    }
}

}  // namespace dravin::cli
