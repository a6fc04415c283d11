#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace dravin {

// A file an output is written to, as the user is asked for it.
struct SaveRequest {
    QString objectName;  // of the dialog
    QString title;
    QString proposed;  // folder and name offered
    QString filter;
    QString suffix;  // without the dot
};

// Asks for the file; nothing when the user cancels. The desktop shows Qt's dialog; the
// main window routes the question through its own file dialogs.
using SaveAsker = std::function<std::optional<QString>(QWidget* parent, const SaveRequest&)>;

// Qt's save dialog, asking before a file is replaced.
std::optional<QString> askWithDialog(QWidget* parent, const SaveRequest& request);

// The file with ".suffix" added unless its name already ends so (letter case aside).
QString withSuffix(const QString& file, const QString& suffix);

// Where outputs are offered at first: the user's documents folder, else the home folder.
QString documentsFolder();

}  // namespace dravin
