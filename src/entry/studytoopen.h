#pragma once

#include <optional>
#include <string>

#include "study/studyfiles.h"

namespace dravin {

// The host program names the study of a marker file opened from a file manager in this
// variable, for the one call that follows; the entry point's own arguments stay unread in
// standalone use, as other hosts expect.
inline constexpr const char* kStudyToOpenVariable = "DRAVIN_OPEN_STUDY";

// True for a name ending in ".DVT", in any letter case.
bool isStudyMarkerName(const std::string& name);

// The study the host named (its marker file made absolute), taken out of the environment
// so that programs started later (a document viewer) do not see it.
std::optional<StudyLocation> takeStudyToOpen();

}  // namespace dravin
