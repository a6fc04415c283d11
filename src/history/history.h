#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "history/changecapture.h"
#include "history/changestep.h"

namespace dravin {

class TDravinDataT;

// The undo history of the open study: the steps of the user's actions in order, the ones
// undone kept for redo until a new step comes. Captures what the study's tables and the
// master tables write; the desktop closes a step when an action ends. Memory is bounded
// by bytes: the oldest steps go first, and a step larger than the bound is not kept.
// Opening or creating another study clears it.
class History {
public:
    static constexpr std::size_t kDefaultByteLimit = 64u * 1024 * 1024;

    // A limit of 0 keeps nothing and hears no write: for runs that are never undone.
    explicit History(TDravinDataT& data, std::size_t byteLimit = kDefaultByteLimit);

    // The step being captured is of this kind (else it is told by what it changed).
    void nameStep(StepKind kind) noexcept { mPendingKind = kind; }

    // What closing a step did to the list of steps.
    struct Closed {
        bool added = false;       // a new newest step
        bool cleared = false;     // every step went (another study, lost writes)
        std::size_t dropped = 0;  // oldest steps let go for the memory bound
    };
    // Ends the step being captured: when it changed anything it becomes the newest step,
    // and the steps undone before it go.
    Closed closeStep();

    bool canUndo() const noexcept { return mDone > 0; }
    bool canRedo() const noexcept { return mDone < mSteps.size(); }
    // The names of the steps an undo and a redo would apply, empty when none.
    std::string undoName() const;
    std::string redoName() const;
    // Apply the newest done step's images before, or the oldest undone step's images after;
    // false when there is none. Refuses with RefusedStepError, the study as it was. Sets
    // DataChanged, as a post does.
    bool undo();
    bool redo();
    void clear();

    std::size_t size() const noexcept { return mSteps.size(); }
    std::size_t position() const noexcept { return mDone; }
    const ChangeStep& step(std::size_t i) const { return mSteps[i]; }
    std::size_t bytes() const noexcept { return mBytes; }
    std::size_t byteLimit() const noexcept { return mByteLimit; }

private:
    // True when the data module stands on another study than the steps were made in.
    bool studyChanged() const;
    void followStudy();

    TDravinDataT& mData;
    ChangeCapture mCapture;
    std::size_t mByteLimit;
    std::deque<ChangeStep> mSteps;
    std::size_t mDone = 0;
    std::size_t mBytes = 0;
    std::optional<StepKind> mPendingKind;
    std::filesystem::path mStudyDir;
    std::string mStudyName;
};

}  // namespace dravin
