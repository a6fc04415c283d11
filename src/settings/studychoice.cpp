/*
 * Checks a study chosen in a dialog in a fixed order: the folder's UTF-8 text, then the name,
 * against what the settings file can hold, then the study's file names. The first problem found
 * becomes the one sentence that is returned or thrown.
 */
#include "settings/studychoice.h"

#include "base/errors.h"
#include "base/system/pathtext.h"
#include "settings/inifile.h"
#include "study/studyfiles.h"

namespace dravin {

std::optional<std::string> studyChoiceProblem(const std::filesystem::path& dir,
                                              const std::string& name) {
    if (const auto problem = iniValueProblem(utf8Of(dir))) {
        return "Ο κατάλογος «" + utf8Of(dir) + "» έχει " + *problem +
               ", που το αρχείο ρυθμίσεων δεν μπορεί να κρατήσει· διαλέξτε άλλον κατάλογο.";
    }
    if (const auto problem = iniValueProblem(name)) {
        return "Το όνομα μελέτης «" + name + "» έχει " + *problem +
               ", που το αρχείο ρυθμίσεων δεν μπορεί να κρατήσει· διαλέξτε άλλο όνομα.";
    }
    // Reached only when both texts can be kept, so a name problem never hides a settings problem.
    return studyNameProblem(dir, name);
}

void requireStudyChoice(const std::filesystem::path& dir, const std::string& name) {
    if (const auto problem = studyChoiceProblem(dir, name)) {
        throw IoError(*problem);
    }
}

}  // namespace dravin
