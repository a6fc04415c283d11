#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tabledef.h"
#include "support/paradoxwriter.h"
#include "text/value.h"

namespace dravin::test {

// Code page 1253 text of the UTF-8 text.
Value greek(const std::string& utf8);

// A study with every field filled in: Greek text in every text field, blank and zero
// numbers, notes of many lines (one longer than a memo block), owners with equal names,
// and `spaces` spaces.
StudyRows sampleStudy(int spaces = 12);

// The five tables' definitions, in the order floor, kind, owner, space, general data.
std::vector<TableDef> studyDefs();

}  // namespace dravin::test
