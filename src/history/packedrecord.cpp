/*
 * Packs a record's field values into one byte string and unpacks them again. The constructor sizes
 * the string first, then writes one tag byte per field followed by that field's payload. values()
 * walks the string tag by tag, so the fields come back in the order they went in.
 */
#include "history/packedrecord.h"

#include <cstdint>
#include <cstring>

namespace dravin {
namespace {

// kBlank is never tested by name when unpacking: the default case turns it, like any other tag not
// listed, into a default Value.
enum Tag : char { kBlank, kInteger, kReal, kText };

template <typename T>
void put(std::string& out, T v) {
    // memcpy copies the value's bytes in the machine's own order, without needing the string's
    // storage to be aligned for T.
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    out.append(raw, sizeof v);
}

template <typename T>
T take(const std::string& in, std::size_t& at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
}

}  // namespace

PackedRecord::PackedRecord(const std::vector<Value>& values) {
    std::size_t size = 0;
    for (const Value& v : values) {
        // Example: an integer, the text "ab" and a blank give 5 + 7 + 1 = 13 bytes, reserved
        // before any byte is written.
        size += 1 + (v.isInteger() ? 4
                     : v.isReal()  ? 8
                     : v.isText()  ? 4 + v.textBytes().size()
                                   : 0);
    }
    mBytes.reserve(size);
    for (const Value& v : values) {
        if (v.isInteger()) {
            mBytes.push_back(kInteger);
            put<std::int32_t>(mBytes, v.toInteger());
        } else if (v.isReal()) {
            mBytes.push_back(kReal);
            put<double>(mBytes, v.toReal());
        } else if (v.isText()) {
            mBytes.push_back(kText);
            put<std::uint32_t>(mBytes, static_cast<std::uint32_t>(v.textBytes().size()));
            mBytes += v.textBytes();
        } else {
            mBytes.push_back(kBlank);
        }
    }
}

std::vector<Value> PackedRecord::values() const {
    std::vector<Value> values;
    std::size_t at = 0;
    while (at < mBytes.size()) {
        switch (mBytes[at++]) {
            case kInteger:
                values.push_back(Value::integer(take<std::int32_t>(mBytes, at)));
                break;
            case kReal:
                values.push_back(Value::real(take<double>(mBytes, at)));
                break;
            case kText: {
                const auto length = take<std::uint32_t>(mBytes, at);
                values.push_back(Value::bytes(mBytes.substr(at, length)));
                at += length;
                break;
            }
            default:
                values.emplace_back();
        }
    }
    return values;
}

}  // namespace dravin
