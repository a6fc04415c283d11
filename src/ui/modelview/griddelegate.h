#pragma once

#include <QStyledItemDelegate>

namespace dravin {

// The delegate of every grid: Qt's own, but for the commit that Return or Enter in a cell
// editor asks for. Qt queues that commit with a bare pointer to the editor; when the
// editor is deleted before the queue is served (a command that closes every editor, a
// table shown afresh, a dialog that ends), the commit reaches a deleted widget and the
// program dies. Here the queued commit holds a guarded pointer and lapses with the editor;
// once committed, the grid moves on to the next cell as after Tab.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace dravin
