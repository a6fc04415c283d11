/*
 * A stream buffer that lets through at most a set number of bytes of another one, throwing
 * ParseError with the given refusal once more arrive or, where the source's size can be measured,
 * before reading starts.
 */
#include "base/boundedinput.h"

#include <ios>

#include "base/errors.h"

namespace dravin {
namespace {

// What is left of a source that can seek; -1 when it cannot tell.
std::streamoff bytesLeft(std::streambuf& source) {
    const auto here = source.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1)) {
        return -1;
    }
    const auto end = source.pubseekoff(0, std::ios::end, std::ios::in);
    // Seeking back restores the position, so the first read still starts where the caller left the
    // source.
    source.pubseekpos(here, std::ios::in);
    return end == std::streampos(-1) ? -1 : std::streamoff(end - here);
}

}  // namespace

BoundedInput::BoundedInput(std::streambuf& source, std::uintmax_t limit, std::string refusal)
    : mSource(source), mLimit(limit), mRefusal(std::move(refusal)) {
    const std::streamoff left = bytesLeft(mSource);
    // A result of 0 or -1 (size unknown) passes here, leaving the refusal to underflow.
    if (left > 0 && static_cast<std::uintmax_t>(left) > mLimit) {
        throw ParseError(mRefusal);
    }
}

BoundedInput::int_type BoundedInput::underflow() {
    const std::streamsize got = mSource.sgetn(mBlock.data(), mBlock.size());
    if (got <= 0) {
        return traits_type::eof();
    }
    mRead += static_cast<std::uintmax_t>(got);
    // The count grows a whole block at a time: with a limit of 100, a block of 120 bytes throws
    // before any of it is handed out.
    if (mRead > mLimit) {
        throw ParseError(mRefusal);
    }
    setg(mBlock.data(), mBlock.data(), mBlock.data() + got);
    return traits_type::to_int_type(mBlock[0]);
}

}  // namespace dravin
