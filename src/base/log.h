#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dravin::log {

// A trace of what the user was not told: errors dropped while another is reported (the
// catch (...) of clean-ups and destructors) and, beside them, every error the user sees.
// One line an event, appended to dravin.log in the user's data folder, which is kept
// below kByteLimit by moving it to dravin.log.1 (the older one going). Writing never
// throws and never stops the program: a log that cannot be written is left out.

inline constexpr std::uintmax_t kByteLimit = 1024 * 1024;

// dravin.log in the user's data folder (base/userdata.h); empty when none is known.
std::filesystem::path defaultFile();
// Another file for the rest of the process (tests); empty turns the log off.
void setFile(const std::filesystem::path& file);
std::filesystem::path file();

// "2026-12-13 12:05:27 [4711] place: text"
void write(std::string_view place, std::string_view text) noexcept;
// For a catch (...) that drops what it caught: names the exception being handled, with
// the file's and the function's name (__func__).
void dropped(const char* file, const char* function) noexcept;

}  // namespace dravin::log
