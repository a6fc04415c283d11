#pragma once

#include <optional>
#include <string_view>

namespace dravin {

// Orders code page 1253 text the way a Greek reader expects: letters by their base
// letter regardless of case and accent (digits first, then Latin, then Greek in
// alphabetical order, final sigma as sigma), ties broken by accent, then case, then bytes.
// Returns <0, 0 or >0; 0 only for identical bytes.
int compareGreek(std::string_view a, std::string_view b) noexcept;

// Searches a name by words typed, in code page 1253: found when every typed word begins
// a word of the name, regardless of case and accent ("β ορ" finds "Β΄ Όροφος"); words are
// runs of letters and digits. The rank, lower for a better match, is the place in the
// name of the first word that the first typed word begins: "υπογ" finds "Υπόγειο" (0)
// before "Β' Υπόγειο" (1). An empty search finds every name at rank 0.
std::optional<int> wordSearchRank(std::string_view typed, std::string_view name) noexcept;

}  // namespace dravin
