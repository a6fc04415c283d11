#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Text inside the program is UTF-8; a path keeps the system's own form (UTF-16 on
// Windows). Converting through these never passes the system's narrow code page.
namespace dravin {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Of(const std::filesystem::path& path);

}  // namespace dravin
