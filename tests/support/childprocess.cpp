/*
 * Reads the child's output a line at a time, keeping bytes past the last newline in mPending for
 * the next call.
 */
#include "support/childprocess.h"

#include <chrono>

namespace dravin::test {

std::optional<std::string> ChildProcess::readLine(int timeoutMs) {
    // One deadline covers the whole call, so several partial reads share timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto eol = mPending.find('\n'); eol != std::string::npos) {
            std::string line = mPending.substr(0, eol);
            mPending.erase(0, eol + 1);
            // A child's text output on Windows ends its lines with "\r\n".
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        char buf[512];
        // Past the deadline nothing is read; a 0 ends the call with nothing and leaves any partial
        // line in mPending.
        const std::size_t n =
            left.count() <= 0 ? 0 : readSome(buf, sizeof buf, static_cast<int>(left.count()));
        if (n == 0) {
            return std::nullopt;
        }
        mPending.append(buf, n);
    }
}

}  // namespace dravin::test
