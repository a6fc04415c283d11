/*
 * Keeps the study's general-data record from being left half-edited: done closes only after the
 * edits are stored and posted, and saveOnRelease, called from a concrete dialog's destructor,
 * saves an open edit or cancels it when saving fails.
 */
#include "ui/dialogs/generaldatadialog.h"

#include "base/feedback.h"
#include "study/tdravindatat.h"

namespace dravin {

GeneralDataDialog::GeneralDataDialog(TDravinDataT& data, Prompter& prompter, QWidget* owner)
    : TFormCloseHelp(owner), mGenData(data.GenDataT), mCommands(prompter) {}

void GeneralDataDialog::done(int result) {
    if (save()) {
        TFormCloseHelp::done(result);
    }
}

void GeneralDataDialog::saveOnRelease() noexcept {
    if (!mGenData.isEditing()) {
        return;
    }
    if (!save()) {
        try {
            mGenData.cancel();  // not left in edit mode for the next command
        } catch (const std::exception&) {
        }
    }
}

bool GeneralDataDialog::save() {
    // Edit, store and post run as one "CloseBtn" command; a throw from any of them makes the
    // result false.
    return mCommands.run({"CloseBtn"}, [this] {
        mGenData.edit();
        storeEdits();
        mGenData.post();
    });
}

}  // namespace dravin
