#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace dravin {

class TDravinDataT;

// The exchange file: one UTF-8 JSON document with the five tables of a study
// ("floors", "kinds", "owners", "spaces", "general"), each record an object keyed
// by the stored field names in table order, blank as null.

// Writes the open working set.
void exportStudyJson(TDravinDataT& data, std::ostream& out);

// The largest study the exchange file is made for, and the most one of its space records
// takes as the program writes it (31 fields, every number at its longest, 24 characters,
// and the text as \u escapes: about 1,330 bytes), rounded up.
inline constexpr std::uintmax_t kExchangeStudySpaces = 100'000;
inline constexpr std::uintmax_t kExchangeSpaceRecordBytes = 2'000;

// What a document may cost to read. Beyond these no study can be, and the file is refused
// before it is read whole; the nesting of the format (the study, a part's list, a record)
// is fixed.
struct ExchangeLimits {
    // 200 MB.
    std::uintmax_t megabytes = kExchangeStudySpaces * kExchangeSpaceRecordBytes / 1'000'000;
    // The records of all parts together: the largest study's spaces, as many owners, and
    // as many again for floors, kinds and total rows, of which a study has far fewer.
    std::size_t records = 3 * kExchangeStudySpaces;
};

// Replaces the five tables of the open working set by the document's records.
// The whole document is checked before any table is touched; throws ParseError
// or EngineError naming the first fault. The document is read as it comes, never
// held whole; a file or stream beyond the limits is refused as soon as that shows.
void loadStudyJson(TDravinDataT& data, std::istream& in, const ExchangeLimits& limits = {});

// The space table as the grids show it: every declared field in order, lookups
// resolved, numbers in their display formats; one header line of field names.
void exportSpacesCsv(TDravinDataT& data, std::ostream& out);

// The same as tab-separated lines for a terminal: one record a line, total rows included.
void printSpaces(TDravinDataT& data, std::ostream& out);

}  // namespace dravin
