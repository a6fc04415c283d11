#include "session/commandrunner.h"

#include <algorithm>
#include <exception>

#include "base/errors.h"
#include "base/feedback.h"
#include "base/log.h"

namespace dravin {

void CommandRunner::addStage(CommandStage& stage) {
    mStages.push_back(&stage);
}

void CommandRunner::removeStage(CommandStage& stage) noexcept {
    std::erase(mStages, &stage);
}

bool CommandRunner::run(const Command& command, const std::function<void()>& body) {
    // A stage may come or go within the command; this one's stages stay as they were.
    const std::vector<CommandStage*> stages = mStages;
    size_t prepared = 0;
    ++mDepth;
    bool done = false;
    try {
        for (; prepared < stages.size(); ++prepared) {
            stages[prepared]->before(command);
        }
        body();
        done = true;
    } catch (const AbortError&) {
        // The user was told already, or declined.
    } catch (const std::exception& e) {
        log::write(command.name, e.what());
        mPrompter.error(e.what());
    }
    // Every stage that began its preparation completes, the one that failed included.
    const size_t begun = std::min(prepared + 1, stages.size());
    for (size_t i = begun; i-- > 0;) {
        stages[i]->after(command, done);
    }
    --mDepth;
    return done;
}

}  // namespace dravin
