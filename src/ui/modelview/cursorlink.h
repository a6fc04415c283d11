#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "engine/table.h"
#include "session/commandrunner.h"

class QTableView;

namespace dravin {

class TableModel;

// Keeps the current row of a table's grids and the table's cursor together. A row the
// user picks moves the cursor once the view is done with the event that picked it (the
// move posts a pending edit, which may move records about); the cursor's moves are shown
// in every grid, and scrolled into view, without calling back into the table. As a stage
// of its window's commands it settles the grids before each command and shows the cursor
// after it.
class CursorLink : public QObject, public CommandStage {
    Q_OBJECT
public:
    // The link's own moves run through the window's commands.
    CursorLink(Table& table, CommandRunner& commands, QObject* parent);

    void addGrid(QTableView* view, TableModel* model);
    // Starts the record that a grid taking new records by key asks for; run as a command,
    // so that an open editor is committed and the record left is posted first.
    void setRecordStarter(std::function<void(Table&)> start) { mStart = std::move(start); }
    // Commits the text of an open cell editor to the table, as leaving the cell would,
    // and makes a row the user picked current: what a command must see first.
    void commitEditors();
    // Closes an open cell editor and drops its text.
    void revertEditors();
    // Every grid goes to the table's current record.
    void follow();

    void before(const Command& command) override;
    void after(const Command& command, bool done) noexcept override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The grids now show the table's current record.
    void followed();

private:
    void pick(const TableModel* model, int row);
    void startRecord(size_t grid, int column);
    void moveToPicked();
    void followLater();
    bool tableSettled() const;

    Table& mTable;
    CommandRunner& mCommands;
    struct Grid {
        QTableView* view;
        TableModel* model;
        int column;  // kept across resets of the model, which forget the current cell
    };
    std::vector<Grid> mGrids;
    std::function<void(Table&)> mStart;
    Table::Bookmark mPicked = 0;
    bool mMovePending = false;
    bool mFollowPending = false;
    bool mFollowing = false;
};

}  // namespace dravin
