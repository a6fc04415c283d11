#pragma once

#include <array>
#include <cstdint>
#include <streambuf>
#include <string>

namespace dravin {

// Passes on at most `limit` bytes of another stream buffer and throws ParseError with the
// refusal given beyond them. A source that can tell its size (a file, a string) is refused
// when this is made, before a byte is read; one that cannot (a pipe, a terminal) when the
// byte after the limit arrives. Reads in blocks, so that a reader taking one character at
// a time pays no more than it does on a file.
class BoundedInput final : public std::streambuf {
public:
    BoundedInput(std::streambuf& source, std::uintmax_t limit, std::string refusal);
    BoundedInput(const BoundedInput&) = delete;
    BoundedInput& operator=(const BoundedInput&) = delete;

protected:
    int_type underflow() override;

private:
    std::streambuf& mSource;
    std::uintmax_t mLimit;
    std::string mRefusal;
    std::uintmax_t mRead = 0;
    std::array<char, 64 * 1024> mBlock;
};

}  // namespace dravin
