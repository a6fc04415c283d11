#pragma once

#include "session/commandrunner.h"

class QWidget;

namespace dravin {

// Ends a step of the undo history whenever a user action that went through the runner
// ends, in the history of the window `where` belongs to. A command's pending edit, posted
// before it starts, is a step of its own. Actions run within an action are part of it.
class HistoryStage final : public CommandStage {
public:
    HistoryStage(const CommandRunner& runner, QWidget* where) noexcept
        : mRunner(runner), mWhere(where) {}

    void before(const Command& command) override;
    void after(const Command& command, bool done) noexcept override;

private:
    const CommandRunner& mRunner;
    QWidget* mWhere;
};

}  // namespace dravin
