#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

#include "history/history.h"

class QAction;
class QWidget;

namespace dravin {

class TDravinDataT;

// The window's undo history: the core history of the study (its session's) with a
// QUndoStack that mirrors it for the menu, and the items "Αναίρεση" and "Επανάληψη" with their
// keys. A step is closed whenever a user action ends; undo and redo run as the window's commands,
// an open cell editor committed and a pending edit posted (a step) first.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    UndoHistory(History& history, TDravinDataT& data, QObject* parent);
    ~UndoHistory() override;

    QAction* undoAction() const noexcept { return mUndo; }
    QAction* redoAction() const noexcept { return mRedo; }
    QUndoStack& stack() noexcept { return mStack; }
    History& history() noexcept { return mHistory; }

    // How the window runs an undo (false) or a redo (true) as one of its commands.
    void setRunner(std::function<void(bool redo)> runner) { mRunner = std::move(runner); }
    // Ctrl+Z and the redo keys typed into a cell editor of these widgets undo the study,
    // not the editor's text.
    void watchEditorsOf(std::vector<QWidget*> grids);

    void nameStep(StepKind kind) noexcept { mHistory.nameStep(kind); }
    // What the action that just ended changed becomes the newest step.
    void closeStep();
    void clear();
    // Throw RefusedStepError, the study as it was.
    void undo();
    void redo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class SpaceWatch;
    void rebuildStack();
    void refresh();

    TDravinDataT& mData;
    History& mHistory;
    QUndoStack mStack;
    QAction* mUndo;
    QAction* mRedo;
    std::function<void(bool)> mRunner;
    std::vector<QWidget*> mGrids;
    std::unique_ptr<SpaceWatch> mSpaceWatch;
};

// For the dialogs: the history of the window `where` belongs to, if it keeps one.
UndoHistory* historyOf(QWidget* where);
// The action that just ran in `where` (named `kind`, else by what it changed) is one step.
void nameUserAction(QWidget* where, StepKind kind);
void endUserAction(QWidget* where);

}  // namespace dravin
