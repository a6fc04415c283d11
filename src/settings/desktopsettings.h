#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dravin {

// What the desktop window keeps in the settings file beside the run's own keys, each in a
// section of its own:
// - [RecentStudies] File1 … File8: the studies opened last, the newest first, each as the
//   path of its marker file; an empty value is no entry.
// - [Window] Left, Top, Width, Height, Maximized: the window's place and size.
// - [Columns] DBGrid1 … DBGrid5: the shares of the grid's width its columns had when the
//   user last set them, as decimals with a point whatever the system's conventions.
// Reads and writes go through the INI functions, so their rules hold: nothing is cached,
// nothing fails loudly, a value the file cannot keep is dropped.

inline constexpr int kRecentStudiesKept = 8;

std::vector<std::filesystem::path> readRecentStudies(const std::filesystem::path& ini);
void writeRecentStudies(const std::filesystem::path& ini,
                        const std::vector<std::filesystem::path>& studies);
// The list with the marker in front, named once, at most kRecentStudiesKept long.
std::vector<std::filesystem::path> withRecentStudy(std::vector<std::filesystem::path> studies,
                                                   const std::filesystem::path& marker);
std::vector<std::filesystem::path> withoutRecentStudy(std::vector<std::filesystem::path> studies,
                                                      const std::filesystem::path& marker);

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};
// Nothing when the file holds no size, or one too small to be a window's.
std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& ini);
void writeWindowPlacement(const std::filesystem::path& ini, const WindowPlacement& placement);

// The shares of one grid's columns; empty when none are kept.
std::vector<double> readColumnShares(const std::filesystem::path& ini, const std::string& grid);
// Empty shares keep none for the grid.
void writeColumnShares(const std::filesystem::path& ini, const std::string& grid,
                       const std::vector<double>& shares);

// "0.1500,0.0500": four decimals, a point, commas between.
std::string formatShares(const std::vector<double>& shares);
// The shares of such a text; empty when a part is no number from 0 to 1.
std::vector<double> parseShares(const std::string& text);

}  // namespace dravin
