// The settings file reader: the input is the whole file. Reads the names the program
// keeps, then writes one text and one number and reads them back; a write touches no
// other value.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzsupport.h"
#include "settings/inifile.h"
#include "text/cp1253.h"

namespace {

using namespace dravin;

// One settings name: the section and key handed together to every Ini call below.
struct Name {
    const char* section;
    const char* key;
};

// The program's own names, and Greek ones for the case folding.
constexpr std::array<Name, 7> kNames = {{{"MAIN", "FONT"},
                                         {"LINESPACE", "MM"},
                                         {"COMPUTE", "AUTO"},
                                         {"DIR", "NAME"},
                                         {"FONT", "NAME"},
                                         {"FILE", "NAME"},
                                         {"Ρυθμίσεις", "Όνομα"}}};

// Counts code points by counting every byte that is not a UTF-8 continuation byte (10xxxxxx); for
// example "Όνομα" is ten bytes and five characters, which is what the 2047 limit in readTexts is
// measured in.
std::size_t characters(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (const char c : utf8) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Strips only spaces and tabs, from both ends; the read-back check compares against this form of
// the written value.
std::string_view trimmed(std::string_view s) noexcept {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads every name with the fall-back "δ"; each result must be valid UTF-8 of at most 2047
// characters, or the run stops with a finding.
std::array<std::string, kNames.size()> readTexts(const std::filesystem::path& file) {
    std::array<std::string, kNames.size()> texts;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto [section, key] = kNames[i];
        texts[i] = IniReadString(file, section, key, "δ");
        if (!fuzz::isValidUtf8(texts[i]) || characters(texts[i]) > 2047) {
            fuzz::finding(
                std::string("IniReadString gave no text of at most 2047 characters for ") +
                section + "/" + key + ".");
        }
    }
    return texts;
}

// The integer and bool reads are run only to see that they return; the float read must also give a
// finite number, and the exchange with false reads into its variable.
void readNumbers(const std::filesystem::path& file, const Name& name) {
    (void)IniReadInteger(file, name.section, name.key, 7);
    (void)IniReadBool(file, name.section, name.key, true);
    if (!std::isfinite(IniReadFloat(file, name.section, name.key, 2.5f))) {
        fuzz::finding("IniReadFloat gave a number that is not finite.");
    }
    std::int32_t exchanged = -3;
    IniExchangeInteger(file, name.section, name.key, false, exchanged);
}

}  // namespace

// The static scratch directory is made once per process, and each input overwrites the same
// settings.ini in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchDir dir("inifile");
    const auto file = dir.path() / "settings.ini";
    fuzz::writeBytes(file, data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const auto before = readTexts(file);
    for (const Name& name : kNames) {
        readNumbers(file, name);
    }
    // All the reads together must leave the file's bytes exactly as written.
    if (fuzz::readWholeFile(file) != bytes) {
        fuzz::finding("Reading the settings changed the file.");
    }

    // One text write, its value from the start of the input, its name from the size.
    const std::size_t target = size % kNames.size();
    const auto [section, key] = kNames[target];
    // At most the first 40 input bytes, decoded from CP1253, become the text to write.
    const std::string value = cp1253::decode(std::string_view(bytes).substr(0, 40));
    IniWriteString(file, section, key, value);
    // Read-back is checked only for a value that encodes back to CP1253 and has no line break;
    // otherwise only the other names are checked.
    const bool writable =
        cp1253::canEncode(value) && value.find_first_of("\r\n") == std::string::npos;
    auto after = readTexts(file);
    if (writable && after[target] != trimmed(value)) {
        fuzz::finding("A text written to the settings reads back as another.");
    }
    // The target's old reading is put back so that the comparison covers only the other six names.
    after[target] = before[target];
    if (after != before) {
        fuzz::finding("Writing one setting changed another.");
    }

    // One number, on the next name.
    const auto [numberSection, numberKey] = kNames[(target + 1) % kNames.size()];
    std::int32_t number = 0;
    // The number comes from the last four bytes, or from all of them when the input is shorter;
    // then the bytes go to the low end of the zeroed number, so an input of two bytes copies just
    // those two.
    std::memcpy(&number, bytes.data() + (size >= 4 ? size - 4 : 0), std::min<std::size_t>(size, 4));
    std::int32_t written = number;
    IniExchangeInteger(file, numberSection, numberKey, true, written);
    // Starting one bit off the written number shows a read that leaves its argument untouched.
    std::int32_t read = number ^ 1;
    IniExchangeInteger(file, numberSection, numberKey, false, read);
    if (read != number) {
        fuzz::finding("A number written to the settings reads back as another.");
    }
    return 0;
}
