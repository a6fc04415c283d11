#pragma once

#include <QUndoCommand>

#include "history/stepkind.h"

namespace dravin {

// One step of the window's history on its undo stack, named for its kind. Every kind is
// put back the same way, from the records the step kept, so one class serves them all.
// Steps never merge, so id() keeps its default (-1).
// The history applies a step before the stack moves (a refused step must leave the stack
// where it is, which undo() cannot report), so undo() and redo() have nothing left to do.
class StepCommand final : public QUndoCommand {
public:
    explicit StepCommand(StepKind kind);

    StepKind kind() const noexcept { return mKind; }
    void undo() override {}
    void redo() override {}

private:
    StepKind mKind;
};

}  // namespace dravin
