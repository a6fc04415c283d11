#pragma once

#include <string>
#include <vector>

#include "text/value.h"

namespace dravin {

// A record image kept by the history in few bytes: per field one tag byte, then four
// bytes of a whole number, eight of a real one, or the length and bytes of a text.
class PackedRecord {
public:
    PackedRecord() = default;  // no record
    explicit PackedRecord(const std::vector<Value>& values);

    bool empty() const noexcept { return mBytes.empty(); }
    std::vector<Value> values() const;
    std::size_t bytes() const noexcept { return mBytes.capacity(); }
    bool operator==(const PackedRecord&) const = default;

private:
    std::string mBytes;
};

}  // namespace dravin
