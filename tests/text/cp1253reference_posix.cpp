/*
 * Wraps an iconv descriptor from CP1253 to UTF-8 that decodes one byte per call.
 */
#include <iconv.h>

#include "cp1253reference.h"

namespace dravin::test {
namespace {

const auto kNone = reinterpret_cast<iconv_t>(-1);

}  // namespace

SystemCp1253::SystemCp1253() : mConverter(iconv_open("UTF-8", "CP1253")) {}

SystemCp1253::~SystemCp1253() {
    if (mConverter != kNone) {
        iconv_close(mConverter);
    }
}

bool SystemCp1253::available() const {
    return mConverter != kNone;
}

std::optional<std::string> SystemCp1253::decode(unsigned char byte) {
    // Resetting the conversion state first keeps one call's leftovers out of the next byte's
    // result.
    iconv(mConverter, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    // A byte iconv cannot convert gives nothing. Otherwise outPtr has moved past exactly the bytes
    // written.
    if (iconv(mConverter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, outPtr);
}

}  // namespace dravin::test
