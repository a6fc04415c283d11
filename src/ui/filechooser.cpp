/*
 * Builds one Qt file dialog from the Request, runs it modally and returns the first selected path,
 * or nothing when the dialog is cancelled or returns no selection.
 */
#include "ui/filechooser.h"

#include <QFileDialog>

namespace dravin {

std::optional<QString> DialogFileChooser::choose(QWidget* parent, const Request& request) {
    QFileDialog dialog(parent, request.title, request.directory, request.filter);
    dialog.setObjectName(request.objectName);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.acceptLabel.isEmpty()) {
        dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
    }
    if (request.kind == Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The option is the inverse of the request's flag: with confirmOverwrite false, the dialog
        // replaces an existing file without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // An open request with mustExist false also accepts a name that does not exist yet.
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

}  // namespace dravin
