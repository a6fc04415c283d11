#include "entry/studytoopen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace dravin {

bool isStudyMarkerName(const std::string& name) {
    static const std::string kExtension = ".dvt";
    if (name.size() <= kExtension.size()) {
        return false;
    }
    return std::equal(kExtension.rbegin(), kExtension.rend(), name.rbegin(), [](char e, char c) {
        return e == std::tolower(static_cast<unsigned char>(c));
    });
}

std::optional<StudyLocation> takeStudyToOpen() {
    const char* value = std::getenv(kStudyToOpenVariable);
    if (!value || !*value) {
        return std::nullopt;
    }
    const fs::path marker(value);
#ifdef _WIN32
    _putenv_s(kStudyToOpenVariable, "");
#else
    ::unsetenv(kStudyToOpenVariable);
#endif
    try {
        std::error_code ec;
        return studyFromMarkerFile(fs::absolute(marker, ec));
    } catch (const std::exception&) {
        return std::nullopt;  // not a study's name: the remembered study opens
    }
}

}  // namespace dravin
