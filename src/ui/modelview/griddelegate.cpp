#include "ui/modelview/griddelegate.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace dravin {
namespace {

// As Qt does before such a commit: a line edit's validator may mend its text, and an
// entry it still refuses stays in the editor; a spin box reads its text.
bool mendInput(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->hasAcceptableInput()) {
        if (const QValidator* validator = line->validator()) {
            QString text = line->text();
            validator->fixup(text);
            line->setText(text);
        }
        return line->hasAcceptableInput();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor); spin && !spin->keyboardTracking()) {
        spin->interpretText();
    }
    return true;
}

}  // namespace

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!mendInput(editor)) {
                return true;
            }
            // After the editor has seen the key, as Qt's own commit comes.
            QMetaObject::invokeMethod(
                this,
                [this, guarded = QPointer<QWidget>(editor)] {
                    if (guarded) {
                        emit commitData(guarded);
                        // Return moves on, as Tab does.
                        emit closeEditor(guarded, QAbstractItemDelegate::EditNextItem);
                    }
                },
                Qt::QueuedConnection);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace dravin
