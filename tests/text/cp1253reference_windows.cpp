#include "base/system/windows/windowsapi.h"

#include "cp1253reference.h"

namespace dravin::test {

SystemCp1253::SystemCp1253() = default;
SystemCp1253::~SystemCp1253() = default;

bool SystemCp1253::available() const {
    return ::IsValidCodePage(1253) != 0;
}

// Windows gives the bytes the code page leaves undefined a character all the same: the C1
// control of the same number, or one of the private use area.
std::optional<std::string> SystemCp1253::decode(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide[2] = {};
    if (::MultiByteToWideChar(1253, MB_ERR_INVALID_CHARS, &in, 1, wide, 2) != 1 ||
        (byte >= 0x80 && byte <= 0x9F && wide[0] == byte) ||
        (wide[0] >= 0xE000 && wide[0] <= 0xF8FF)) {
        return std::nullopt;
    }
    char out[8] = {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, 1, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<std::size_t>(n));
}

}  // namespace dravin::test
