#pragma once

#include <istream>
#include <span>
#include <vector>

#include "study/exchangefile.h"
#include "text/value.h"

namespace dravin {

class Table;

// The document's mark and the version of its form.
inline constexpr const char* kExchangeFormat = "dravin-study";
inline constexpr int kExchangeVersion = 1;

// One part of the exchange file: its key and the table its records are for.
struct ExchangePart {
    const char* key;
    Table* table;
};

// Reads the exchange file's document as it comes, keeping each part's records in stored
// field order and never the document. What makes the text unreadable or too costly to read
// (JSON syntax, a member named twice, nesting deeper than the format's, the limits) is
// refused where it stands; what is wrong with the content once the text is whole, first
// the study (format, version, parts) and then each part in the order given. Returns each
// part's records checked as a post would check them. Throws ParseError naming the first
// fault.
std::vector<std::vector<std::vector<Value>>> readExchangeDocument(
    std::istream& in, std::span<const ExchangePart> parts, const ExchangeLimits& limits);

}  // namespace dravin
