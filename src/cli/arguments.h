#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravin::cli {

// The command line of one command: "--name value" options and positional words.
class Arguments {
public:
    // Options that take a value are listed, and those that stand alone (flags); anything
    // else starting with "--" is refused.
    Arguments(const std::vector<std::string>& words, const std::vector<std::string>& valueOptions,
              const std::vector<std::string>& flags = {});

    std::optional<std::string> option(const std::string& name) const;
    std::string required(const std::string& name) const;
    // Options that name a file or folder, as the system spells it.
    std::optional<std::filesystem::path> pathOption(const std::string& name) const;
    std::filesystem::path requiredPath(const std::string& name) const;
    bool flag(const std::string& name) const { return mFlags.count(name) != 0; }
    const std::vector<std::string>& positional() const noexcept { return mPositional; }
    void expectPositional(size_t count, const std::string& usage) const;

private:
    std::map<std::string, std::string> mOptions;
    std::set<std::string> mFlags;
    std::vector<std::string> mPositional;
};

// A wrong command line; the tool prints it with the usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dravin::cli
