/*
 * Wraps one study's data with an import helper and an edit history built over it, and routes
 * opening, saving, deleting and editing through them. Opening converts older tables first, then
 * opens, and tells the user about remade tables through the prompter. mOpenedNew records whether
 * the last open created the study, so that discardNew can delete only such a study. Each editing
 * operation names its history step before changing the data.
 */
#include "session/studysession.h"

#include <system_error>

#include "base/errors.h"
#include "base/feedback.h"
#include "base/system/pathtext.h"
#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/floorrepetition.h"
#include "history/history.h"
#include "import/berokimport.h"
#include "import/paradox/paradoxconversion.h"
#include "study/studyfiles.h"
#include "study/tdravindatat.h"

namespace dravin {

// The history gets the default byte limit only when undo is Undo::Kept, and a limit of 0
// otherwise.
StudySession::StudySession(Prompter& prompter, Undo undo)
    : mPrompter(prompter),
      mData(std::make_unique<TDravinDataT>()),
      mBerok(std::make_unique<BerokImport>(*mData)),
      mHistory(
          std::make_unique<History>(*mData, undo == Undo::Kept ? History::kDefaultByteLimit : 0)) {
    installEntryRules(*mData, mPrompter);
}

StudySession::~StudySession() = default;

bool StudySession::openMasters(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // The error_code overload does not throw, so an unreadable path counts as missing and the call
    // returns false.
    if (!std::filesystem::is_directory(dataDir, ec)) {
        return false;
    }
    convertOlderMastersOnOpen(dataDir, mPrompter, mData->progress());
    mData->OpenParameterTables(dataDir);
    return true;
}

void StudySession::convertOlderStudy(const std::filesystem::path& dir, const std::string& name) {
    convertOlderStudyOnOpen(dir, name, mPrompter, mData->progress());
}

void StudySession::open(const std::filesystem::path& dir, const std::string& name) {
    mOpenedNew = false;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        throw IoError("Ο κατάλογος " + utf8Of(dir) + " δεν υπάρχει.");
    }
    const bool existed = studyExists(dir, name);
    convertOlderStudy(dir, name);
    mData->OpenStudyWithMarker(dir, name);
    mOpenedNew = !existed;
    if (const std::string notice = mData->remadeTablesNotice(); !notice.empty()) {
        mPrompter.inform(notice);
    }
}

void StudySession::discardNew() noexcept {
    // Clearing the flag first means a second call does nothing.
    if (!mOpenedNew) {
        return;
    }
    mOpenedNew = false;
    mData->DiscardNewStudy(mData->studyDirectory(), mData->studyName());
}

void StudySession::saveAs(const std::filesystem::path& dir, const std::string& name) {
    mData->SaveStudyAs(mData->studyDirectory(), mData->studyName(), dir, name);
}

bool StudySession::remove(const std::filesystem::path& dir, const std::string& name) {
    // The study now open is refused with a notice, not an exception.
    if (mData->isCurrentStudy(dir, name)) {
        mPrompter.inform(kStudyInUseMessage);
        return false;
    }
    mData->DeleteStudy(dir, name);
    return true;
}

bool StudySession::moveToTrash(const std::filesystem::path& dir, const std::string& name,
                               FileTrash& trash) {
    if (mData->isCurrentStudy(dir, name)) {
        mPrompter.inform(kStudyInUseMessage);
        return false;
    }
    const std::string question = "Να μεταφερθεί η μελέτη «" + name + "» (φάκελος " + utf8Of(dir) +
                                 ") στα απορρίμματα του συστήματος; Από εκεί μπορεί να ανακτηθεί.";
    // The default answer is No, and any answer other than Yes leaves the study in place.
    if (mPrompter.confirm(question, false) != Prompter::Answer::Yes) {
        return false;
    }
    mData->TrashStudy(dir, name, trash);
    return true;
}

void StudySession::initParameters() {
    mHistory->nameStep(StepKind::ParameterInit);
    mData->InitFloorParameters();
    mData->InitXorosParameters();
}

void StudySession::openSiblingTable(const std::filesystem::path& dir) {
    mBerok->OpenBerokTable(dir);
}

void StudySession::importSpaces() {
    mHistory->nameStep(StepKind::Import);
    mBerok->ImportBerokSpaces();
}

void StudySession::repeatFloor(int source, int target) {
    mHistory->nameStep(StepKind::FloorRepetition);
    RepeatFloor(*mData, source, target);
}

void StudySession::compute() {
    mHistory->nameStep(StepKind::Computation);
    ComputeAll(*mData, mData->progress());
}

bool StudySession::computationDue(bool autoCompute) const noexcept {
    return autoCompute && mData->DataChanged;
}

// Returns whether data is still marked changed. For example, with autoCompute false and edits
// pending, nothing is computed and the call returns true.
bool StudySession::computeBeforeOutput(bool autoCompute) {
    if (computationDue(autoCompute)) {
        compute();
    }
    return mData->DataChanged;
}

}  // namespace dravin
