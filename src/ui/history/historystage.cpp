#include "ui/history/historystage.h"

#include "base/log.h"
#include "ui/history/undohistory.h"

namespace dravin {

void HistoryStage::before(const Command& command) {
    if (command.kind == CommandKind::Command && mRunner.depth() == 1) {
        endUserAction(mWhere);
    }
}

void HistoryStage::after(const Command&, bool) noexcept {
    if (mRunner.depth() != 1) {
        return;
    }
    try {
        endUserAction(mWhere);
    } catch (...) {
        // Out of memory for the step: the history forgets what it cannot keep.
        log::dropped("historystage", __func__);
        if (UndoHistory* history = historyOf(mWhere)) {
            history->clear();
        }
    }
}

}  // namespace dravin
