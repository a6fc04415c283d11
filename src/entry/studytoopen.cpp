/*
 * Recognises study marker file names and reads the study a host names through an environment
 * variable, unsetting the variable before the marker is read.
 */
#include "entry/studytoopen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "base/system/pathtext.h"
#include "base/system/process.h"

namespace fs = std::filesystem;

namespace dravin {

bool isStudyMarkerName(const std::string& name) {
    static const std::string kExtension = ".dvt";
    if (name.size() <= kExtension.size()) {
        return false;
    }
    // Compares from the end and lowers each name character, so "A.DVT" and "a.dvt" both match.
    return std::equal(kExtension.rbegin(), kExtension.rend(), name.rbegin(), [](char e, char c) {
        return e == std::tolower(static_cast<unsigned char>(c));
    });
}

std::optional<StudyLocation> takeStudyToOpen() {
    const auto value = systemprocess::environment(kStudyToOpenVariable);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const fs::path marker = pathFromUtf8(*value);
    // The variable is unset even when the marker then proves unreadable, so later calls do not see
    // it.
    systemprocess::unsetEnvironment(kStudyToOpenVariable);
    try {
        std::error_code ec;
        return studyFromMarkerFile(fs::absolute(marker, ec));
    } catch (const std::exception&) {
        return std::nullopt;  // not a study's name: the remembered study opens
    }
}

}  // namespace dravin
