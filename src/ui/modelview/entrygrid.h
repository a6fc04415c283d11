#pragma once

#include <QTableView>

namespace dravin {

// A grid typed into as a spreadsheet: moving down from its last row or on from its last
// cell asks for a new record, and so does Insert; Return outside an editor moves on as
// Tab does. The request comes once the key is done with, so that whoever makes the
// record can settle what the key left open first.
class EntryGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    // The new record is to be entered from this column on.
    void newRecordWanted(int column);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool takesNewRecords() const;
    int lastColumn() const;
    void want(int column);

    bool mWanted = false;
};

}  // namespace dravin
