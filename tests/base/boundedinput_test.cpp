// A stream buffer that passes on at most its limit: a source of exactly the limit is read
// whole, one byte more is refused; a source that can tell its size before a byte is taken,
// one that cannot when the byte past the limit arrives, across its blocks.

#include "base/boundedinput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "base/errors.h"

namespace dravin {
namespace {

// A source that cannot seek, as a pipe.
class PipeLike final : public std::streambuf {
public:
    explicit PipeLike(std::string text) : mText(std::move(text)) {
        setg(mText.data(), mText.data(), mText.data() + mText.size());
    }

private:
    std::string mText;
};

struct BoundCase {
    const char* name;
    bool seekable;
    std::size_t size;
    std::size_t limit;
    bool refused;
};

std::ostream& operator<<(std::ostream& os, const BoundCase& c) {
    return os << c.name;
}

class BoundedInputTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundedInputTest, PassesAtMostItsLimit) {
    const BoundCase& c = GetParam();
    const std::string text(c.size, 'x');
    std::unique_ptr<std::streambuf> source;
    if (c.seekable) {
        source = std::make_unique<std::stringbuf>(text, std::ios::in);
    } else {
        source = std::make_unique<PipeLike>(text);
    }
    std::string read;
    const auto readAll = [&] {
        BoundedInput bounded(*source, c.limit, "Πάρα πολλά.");
        for (int ch; (ch = bounded.sbumpc()) != EOF;) {
            read += static_cast<char>(ch);
        }
    };
    if (!c.refused) {
        EXPECT_NO_THROW(readAll());
        EXPECT_EQ(read, text);
        return;
    }
    EXPECT_THROW(readAll(), ParseError);
    if (c.seekable) {
        EXPECT_EQ(source->in_avail(), static_cast<std::streamsize>(c.size));  // nothing taken
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BoundedInputTest,
    ::testing::Values(BoundCase{"FileAtTheLimit", true, 200'000, 200'000, false},
                      BoundCase{"FileOneByteOver", true, 200'001, 200'000, true},
                      BoundCase{"PipeAtTheLimit", false, 200'000, 200'000, false},
                      BoundCase{"PipeOneByteOver", false, 200'001, 200'000, true},
                      BoundCase{"PipeOverInItsFirstBlock", false, 11, 10, true},
                      BoundCase{"EmptyPipe", false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravin
