/*
 * The grid turns keys that would leave its last row into a deferred request for a new record. Both
 * moveCursor and keyPressEvent go through want. want sets mWanted and queues the newRecordWanted
 * signal, so the signal runs only after the key's handling is over. keyPressEvent compares mWanted
 * before and after the base handler to tell whether moveCursor asked for a record during that key.
 */
#include "ui/modelview/entrygrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace dravin {
namespace {

// The keypad's keys count as the plain ones.
bool plain(Qt::KeyboardModifiers modifiers) {
    // Only the keypad flag is masked off, so keypad Down counts as plain but Shift with keypad
    // Down does not.
    return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool EntryGrid::takesNewRecords() const {
    return model() && editTriggers() != NoEditTriggers && isEnabled();
}

int EntryGrid::lastColumn() const {
    const QHeaderView* header = horizontalHeader();
    // Walks visual positions from right to left, so a moved column counts where it is shown. It
    // returns the logical index because model indexes carry logical columns, and -1 when every
    // section is hidden.
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            return logical;
        }
    }
    return -1;
}

QModelIndex EntryGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    // Returning an invalid index leaves the cursor where it is, while the request is queued
    // instead.
    if (takesNewRecords() && current.isValid() && current.row() == model()->rowCount() - 1 &&
        plain(modifiers)) {
        if (action == MoveDown) {
            want(current.column());
            return {};
        }
        // A new record asked for by Tab starts at the column shown first (visual position 0).
        if (action == MoveNext && current.column() == lastColumn()) {
            want(horizontalHeader()->logicalIndex(0));
            return {};
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

void EntryGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (plain(event->modifiers())) {
        if (key == Qt::Key_Insert && takesNewRecords()) {
            // With no current index, column() is -1, which is clamped to 0.
            want(std::max(currentIndex().column(), 0));
            event->accept();
            return;
        }
        // The key is replayed as a plain Tab, so moveCursor sees MoveNext and can ask for a record
        // at the last cell.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QTableView::keyPressEvent(&tab);
            event->accept();
            return;
        }
    }
    const bool wanted = mWanted;
    QTableView::keyPressEvent(event);
    if (mWanted && !wanted) {
        event->accept();  // the key was used, though the cursor stayed
    }
}

// A second request before the queued call has run is dropped and keeps the first column, so one
// key yields one signal.
void EntryGrid::want(int column) {
    if (mWanted) {
        return;
    }
    mWanted = true;
    QMetaObject::invokeMethod(
        this,
        [this, column] {
            mWanted = false;
            emit newRecordWanted(column);
        },
        Qt::QueuedConnection);
}

}  // namespace dravin
