/*
 * Reads little-endian 16- and 32-bit words and single bytes from a byte view at an offset, with no
 * bounds checks: word reads at and at+1, longWord reads at through at+3.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravin::paradox {

// Little-endian words of Paradox files; the caller has checked the bounds.
inline std::uint16_t word(std::string_view b, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

inline std::uint32_t longWord(std::string_view b, std::size_t at) noexcept {
    // Low word first: bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(word(b, at)) | static_cast<std::uint32_t>(word(b, at + 2))
                                                         << 16;
}

inline unsigned byteAt(std::string_view b, std::size_t at) noexcept {
    return static_cast<unsigned char>(b[at]);
}

}  // namespace dravin::paradox
