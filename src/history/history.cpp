/*
 * Keeps an undo and redo list of change steps for the open study within a byte limit. A
 * ChangeCapture gathers edits to the study's tables, and closeStep turns them into a step. undo
 * and redo replay steps with capture paused, and a change of study or lost writes empties the
 * list. Steps before mDone can be undone; those from mDone on can be redone.
 */
#include "history/history.h"

#include "study/tdravindatat.h"

namespace dravin {

namespace {

std::vector<Table*> capturedTables(TDravinDataT& data, std::size_t byteLimit) {
    // A zero limit captures no tables, so take finds nothing and no step is ever added.
    if (byteLimit == 0) {
        return {};
    }
    return {&data.FloorT,   &data.XorosT,  &data.OwnersT, &data.DravinT,
            &data.GenDataT, &data.FloorTo, &data.XorosTo};
}

}  // namespace

History::History(TDravinDataT& data, std::size_t byteLimit)
    : mData(data),
      mCapture(capturedTables(data, byteLimit)),
      mByteLimit(byteLimit),
      mStudyDir(data.studyDirectory()),
      mStudyName(data.studyName()) {}

bool History::studyChanged() const {
    return mData.studyName() != mStudyName || mData.studyDirectory() != mStudyDir;
}

void History::followStudy() {
    if (studyChanged()) {
        clear();
        mStudyDir = mData.studyDirectory();
        mStudyName = mData.studyName();
    }
}

void History::clear() {
    mCapture.discard();
    mSteps.clear();
    mDone = 0;
    mBytes = 0;
    mPendingKind.reset();
}

History::Closed History::closeStep() {
    Closed closed;
    // What opening a study wrote is no step of the new one, and lost writes make what
    // was captured unreliable.
    if (studyChanged() || mCapture.lostWrites()) {
        closed.cleared = !mSteps.empty();
        clear();
        mStudyDir = mData.studyDirectory();
        mStudyName = mData.studyName();
        return closed;
    }
    const auto kind = mPendingKind;
    mPendingKind.reset();
    const std::vector<TableChanges> changes = mCapture.take();
    if (changes.empty()) {
        return closed;
    }
    // A new step drops every redoable step.
    while (mSteps.size() > mDone) {
        mBytes -= mSteps.back().bytes();
        mSteps.pop_back();
    }
    ChangeStep step(kind ? *kind : kindOfChanges(mData, changes), changes);
    // A step bigger than the whole limit is not kept, and the older steps go with it.
    if (step.bytes() > mByteLimit) {
        closed.cleared = !mSteps.empty();
        clear();
        return closed;
    }
    mBytes += step.bytes();
    mSteps.push_back(std::move(step));
    // Oldest steps go first until the total fits: with a limit of 100, steps of 40 and 30 and a
    // new 50 drop the 40, leaving 80.
    while (mBytes > mByteLimit) {
        mBytes -= mSteps.front().bytes();
        mSteps.pop_front();
        ++closed.dropped;
    }
    mDone = mSteps.size();
    closed.added = true;
    return closed;
}

std::string History::undoName() const {
    return canUndo() ? mSteps[mDone - 1].name() : std::string();
}

std::string History::redoName() const {
    return canRedo() ? mSteps[mDone].name() : std::string();
}

bool History::undo() {
    followStudy();
    if (!canUndo()) {
        return false;
    }
    {
        // Pausing keeps the step's own writes out of the capture, so replaying makes no new step.
        ChangeCapture::Pause pause(mCapture);
        mSteps[mDone - 1].apply(ChangeStep::Direction::Undo);
    }
    --mDone;
    // Reached only when apply returned; a refused step throws and leaves mDone as it was.
    mData.DataChanged = true;
    return true;
}

bool History::redo() {
    followStudy();
    if (!canRedo()) {
        return false;
    }
    {
        ChangeCapture::Pause pause(mCapture);
        mSteps[mDone].apply(ChangeStep::Direction::Redo);
    }
    ++mDone;
    mData.DataChanged = true;
    return true;
}

}  // namespace dravin
