/*
 * Each undo stack entry shows the UTF-8 name of its step kind.
 */
#include "ui/history/stepcommand.h"

#include <QString>

namespace dravin {

StepCommand::StepCommand(StepKind kind)
    : QUndoCommand(QString::fromUtf8(stepName(kind))), mKind(kind) {}

}  // namespace dravin
