#pragma once

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace dravin {

inline const char* kStudyFilter = "Αρχεία Κατανομής Χιλιοστών (*.DVT)";
inline const char* kWorkbookFilter = "Βιβλία Excel (*.xlsx)";

// The file dialogs of the study commands. The desktop shows Qt's dialogs; tests
// answer them from a script.
class FileChooser {
public:
    enum class Kind { Open, Save };
    struct Request {
        Kind kind;
        QString objectName;  // "OpenDialog1" or "SaveDialog1"
        QString title;
        QString directory;
        bool mustExist;  // the file and its directory must exist
        QString filter = kStudyFilter;
        QString defaultSuffix = QStringLiteral("DVT");
        // A study is saved as its marker; another file asks before it is replaced.
        bool confirmOverwrite = false;
        // The accept button's text where the dialog's own would mislead; empty keeps it.
        QString acceptLabel = {};
    };
    virtual ~FileChooser() = default;
    // The chosen file, or nothing when the user cancels.
    virtual std::optional<QString> choose(QWidget* parent, const Request& request) = 0;
};

// Qt's file dialog; for studies with the filter "Αρχεία Κατανομής Χιλιοστών (*.DVT)".
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> choose(QWidget* parent, const Request& request) override;
};

}  // namespace dravin
