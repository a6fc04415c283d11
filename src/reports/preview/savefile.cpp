/*
 * Serves the preview's save buttons. It provides the default save dialog, the rule for adding an
 * extension, and the folder offered first.
 */
#include "reports/preview/savefile.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace dravin {

std::optional<QString> askWithDialog(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.title, request.proposed, request.filter);
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.suffix);
    // Cancelling, or accepting without a selected file, both give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

QString withSuffix(const QString& file, const QString& suffix) {
    const QString ending = QLatin1Char('.') + suffix;
    return file.endsWith(ending, Qt::CaseInsensitive) ? file : file + ending;
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A location that is empty or does not exist on disk falls back to the home folder.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace dravin
