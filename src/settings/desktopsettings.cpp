/*
 * Reads and writes the desktop window's settings through the INI functions: the recent-study list,
 * the window placement and each grid's column shares. The recent list is a plain vector of marker
 * paths that withRecentStudy and withoutRecentStudy rebuild by value, so a caller reads it,
 * changes it and writes it back whole. Column shares pass through formatShares and parseShares,
 * which use to_chars and from_chars, so the stored text does not depend on the locale.
 */
#include "settings/desktopsettings.h"

#include <algorithm>
#include <charconv>

#include "base/system/pathtext.h"
#include "settings/inifile.h"

namespace dravin {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRecentSection = "RecentStudies";
constexpr const char* kWindowSection = "Window";
constexpr const char* kColumnsSection = "Columns";
// A stored width or height below this means there is no usable placement. A missing key reads as
// 0, so it falls under this limit too.
constexpr int kSmallestWindow = 100;

// Slots count from one in the file: index 0 is File1 and index 7 is File8.
std::string recentKey(int i) {
    return "File" + std::to_string(i + 1);
}

}  // namespace

// Empty values are skipped. A path read twice keeps only its later slot, so the list holds each
// study once, in file order.
std::vector<fs::path> readRecentStudies(const fs::path& ini) {
    std::vector<fs::path> studies;
    for (int i = 0; i < kRecentStudiesKept; ++i) {
        const std::string file = IniReadString(ini, kRecentSection, recentKey(i), "");
        if (!file.empty()) {
            studies = withoutRecentStudy(std::move(studies), pathFromUtf8(file));
            studies.push_back(pathFromUtf8(file));
        }
    }
    return studies;
}

// Writes all eight keys, with empty values past the list's end, so entries left over from a longer
// list are cleared.
void writeRecentStudies(const fs::path& ini, const std::vector<fs::path>& studies) {
    for (int i = 0; i < kRecentStudiesKept; ++i) {
        const auto at = static_cast<size_t>(i);
        IniWriteString(ini, kRecentSection, recentKey(i),
                       at < studies.size() ? utf8Of(studies[at]) : std::string());
    }
}

// An existing entry moves to the front rather than appearing twice. When the list already has
// eight entries, adding a new one drops the last.
std::vector<fs::path> withRecentStudy(std::vector<fs::path> studies, const fs::path& marker) {
    studies = withoutRecentStudy(std::move(studies), marker);
    studies.insert(studies.begin(), marker);
    if (studies.size() > static_cast<size_t>(kRecentStudiesKept)) {
        studies.resize(kRecentStudiesKept);
    }
    return studies;
}

// Compares lexically normal forms, so a/./b equals a/b, without touching the filesystem. Case and
// links are not resolved.
std::vector<fs::path> withoutRecentStudy(std::vector<fs::path> studies, const fs::path& marker) {
    const fs::path same = marker.lexically_normal();
    std::erase_if(studies, [&](const fs::path& p) { return p.lexically_normal() == same; });
    return studies;
}

// The size is checked first; left, top and maximized are read only when the size is usable.
std::optional<WindowPlacement> readWindowPlacement(const fs::path& ini) {
    WindowPlacement p;
    p.width = IniReadInteger(ini, kWindowSection, "Width", 0);
    p.height = IniReadInteger(ini, kWindowSection, "Height", 0);
    if (p.width < kSmallestWindow || p.height < kSmallestWindow) {
        return std::nullopt;
    }
    p.left = IniReadInteger(ini, kWindowSection, "Left", 0);
    p.top = IniReadInteger(ini, kWindowSection, "Top", 0);
    p.maximized = IniReadBool(ini, kWindowSection, "Maximized", false);
    return p;
}

void writeWindowPlacement(const fs::path& ini, const WindowPlacement& p) {
    IniWriteInteger(ini, kWindowSection, "Left", p.left);
    IniWriteInteger(ini, kWindowSection, "Top", p.top);
    IniWriteInteger(ini, kWindowSection, "Width", p.width);
    IniWriteInteger(ini, kWindowSection, "Height", p.height);
    IniWriteBool(ini, kWindowSection, "Maximized", p.maximized);
}

std::vector<double> readColumnShares(const fs::path& ini, const std::string& grid) {
    return parseShares(IniReadString(ini, kColumnsSection, grid, ""));
}

void writeColumnShares(const fs::path& ini, const std::string& grid,
                       const std::vector<double>& shares) {
    IniWriteString(ini, kColumnsSection, grid, formatShares(shares));
}

// Each share gets four fixed decimals, so 0.15 gives 0.1500.
std::string formatShares(const std::vector<double>& shares) {
    std::string text;
    for (const double share : shares) {
        char buffer[32];
        // to_chars keeps the point whatever LC_NUMERIC says.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, share,
                                       std::chars_format::fixed, 4).ptr;
        text += (text.empty() ? "" : ",") + std::string(buffer, end);
    }
    return text;
}

// Each part must be a fixed-notation number from 0 to 1, followed by a comma or the end. Any bad
// part, an empty part or a trailing comma empties the whole result. For example, "0.1500,0.0500"
// gives 0.15 and 0.05, while "0.5," and "1.5" give nothing.
std::vector<double> parseShares(const std::string& text) {
    std::vector<double> shares;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        double share = 0;
        const auto [next, error] = std::from_chars(at, end, share, std::chars_format::fixed);
        // The negated range test also refuses a NaN.
        if (error != std::errc() || !(share >= 0 && share <= 1) ||
            (next != end && *next != ',')) {
            return {};
        }
        shares.push_back(share);
        at = next == end ? end : next + 1;
        if (next != end && at == end) {
            return {};  // a trailing comma
        }
    }
    return shares;
}

}  // namespace dravin
