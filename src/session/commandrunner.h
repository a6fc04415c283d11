#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace dravin {

class Prompter;

// What a window settles before a command starts and shows after it ends.
enum class CommandKind {
    // A menu item or button over the records: an open cell editor is committed and a
    // pending edit posted first; the grids follow the cursor after.
    Command,
    // A navigator button, or a command that settles the pending edit itself: an open cell
    // editor is committed first; the grids follow the cursor after.
    Navigator,
    // The navigator's cancel: the text of an open cell editor is dropped first.
    Cancel,
    // A value or a row the user gave inside a view, or a step of a command under way:
    // nothing is settled around it.
    Entry,
};

struct Command {
    // The control, menu item or field that gives it ("nbNext", "OpenFile", "AreaClear");
    // valid while the command runs: a stage that keeps it keeps a copy.
    std::string_view name;
    CommandKind kind = CommandKind::Command;
};

// Code that runs around every command of a runner: a window's grids, a record of changes.
class CommandStage {
public:
    virtual ~CommandStage() = default;
    // Inside the command's error handling: what it throws ends the command unrun and is
    // shown as the command's own error.
    virtual void before(const Command& command) = 0;
    // Whatever the command did; done is false when it failed or was declined.
    virtual void after(const Command& command, bool done) noexcept = 0;
};

// The one place the desktop's commands and its dialogs' actions pass through. It runs
// the stages' preparation, the command, and the stages' completion (the last stage added
// first), and shows what the command throws through the prompter as its sentence; a
// declined command (AbortError) ends silently. Nothing escapes into the event loop, so
// the window stays usable.
class CommandRunner {
public:
    explicit CommandRunner(Prompter& prompter) noexcept : mPrompter(prompter) {}
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // The runner does not own its stages; a stage is removed before it goes.
    void addStage(CommandStage& stage);
    void removeStage(CommandStage& stage) noexcept;

    // True when the command ran to its end.
    bool run(const Command& command, const std::function<void()>& body);

    // The commands under way: 1 inside a command the user gave, more for one run within it.
    int depth() const noexcept { return mDepth; }
    Prompter& prompter() const noexcept { return mPrompter; }

private:
    Prompter& mPrompter;
    std::vector<CommandStage*> mStages;
    int mDepth = 0;
};

}  // namespace dravin
