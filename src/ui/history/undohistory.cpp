/*
 * Mirrors the core History in a QUndoStack so the undo and redo actions can show step names and
 * enabled states. The actions, and the history keys typed in watched grid editors, go to the
 * window's runner. closeStep, undo and redo change the History first, then move the stack by one
 * or rebuild it from the History's steps; refresh then recomputes both actions. A SpaceWatch
 * observer refreshes on every state change of the spaces table, so a pending edit or insert also
 * enables undo.
 */
#include "ui/history/undohistory.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "study/tdravindatat.h"
#include "ui/history/stepcommand.h"

namespace dravin {
namespace {

// The same lists serve as the actions' shortcuts and as the keys the event filter matches in grid
// editors.
const QList<QKeySequence> kUndoKeys = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QList<QKeySequence> kRedoKeys = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};

bool editing(const Table& t) {
    return t.isOpen() && (t.state() == TableState::Edit || t.state() == TableState::Insert);
}

QString itemText(const char* word, const QString& name) {
    return name.isEmpty() ? QString::fromUtf8(word) : QString::fromUtf8(word) + ": " + name;
}

// Which of the history's keys the key event is: 1 undo, 2 redo, 0 neither.
int historyKey(const QKeyEvent& e) {
    // The keypad flag is removed so that it cannot stop an otherwise equal sequence from matching.
    const QKeySequence typed((e.modifiers() & ~Qt::KeypadModifier) | e.key());
    return kUndoKeys.contains(typed) ? 1 : kRedoKeys.contains(typed) ? 2 : 0;
}

}  // namespace

// A pending space edit is something to undo: the undo posts it and takes it back.
class UndoHistory::SpaceWatch final : public TableObserver {
public:
    explicit SpaceWatch(UndoHistory& history) : mHistory(history) {}
    void stateChanged(const Table&) override { mHistory.refresh(); }
    void tableReset(const Table&) override { mHistory.refresh(); }

private:
    UndoHistory& mHistory;
};

UndoHistory::UndoHistory(History& history, TDravinDataT& data, QObject* parent)
    : QObject(parent),
      mData(data),
      mHistory(history),
      mUndo(new QAction(this)),
      mRedo(new QAction(this)),
      mSpaceWatch(std::make_unique<SpaceWatch>(*this)) {
    setObjectName("UndoHistory");
    mUndo->setObjectName("EditUndo");
    mRedo->setObjectName("EditRedo");
    mUndo->setShortcuts(kUndoKeys);
    mRedo->setShortcuts(kRedoKeys);
    // Until setRunner is called, the actions do nothing; the runner gets false for undo and true
    // for redo.
    connect(mUndo, &QAction::triggered, this, [this] {
        if (mRunner) {
            mRunner(false);
        }
    });
    connect(mRedo, &QAction::triggered, this, [this] {
        if (mRunner) {
            mRunner(true);
        }
    });
    connect(&mStack, &QUndoStack::indexChanged, this, [this] { refresh(); });
    connect(&mStack, &QUndoStack::undoTextChanged, this, [this] { refresh(); });
    connect(&mStack, &QUndoStack::redoTextChanged, this, [this] { refresh(); });
    // Removed again in the destructor, so the table never holds the observer longer than this
    // object lives.
    mData.DravinT.addObserver(mSpaceWatch.get());
    refresh();
}

UndoHistory::~UndoHistory() {
    mData.DravinT.removeObserver(mSpaceWatch.get());
}

void UndoHistory::watchEditorsOf(std::vector<QWidget*> grids) {
    mGrids = std::move(grids);
    // The filter sits on the whole application; eventFilter then takes only keys from widgets
    // inside one of mGrids.
    qApp->installEventFilter(this);
}

bool UndoHistory::eventFilter(QObject* watched, QEvent* event) {
    // Accepting ShortcutOverride keeps the action's shortcut from firing too, so Qt delivers the
    // key as a KeyPress instead.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    auto* widget = key ? qobject_cast<QWidget*>(watched) : nullptr;
    if (!widget) {
        return false;
    }
    const int which = historyKey(*static_cast<QKeyEvent*>(event));
    const bool inGrid = which && std::any_of(mGrids.begin(), mGrids.end(), [widget](QWidget* g) {
                            return g->isAncestorOf(widget);
                        });
    if (!inGrid) {
        return false;
    }
    // The editor does not keep the key for its own undo; its key press undoes the study.
    event->accept();
    // The runner is called only on the KeyPress, so one typed key runs one undo or redo.
    if (event->type() == QEvent::KeyPress && mRunner) {
        mRunner(which == 2);
    }
    return true;
}

void UndoHistory::closeStep() {
    const History::Closed closed = mHistory.closeStep();
    // A cleared History or dropped oldest steps cannot be shown by a push, so the stack is
    // rebuilt; a newly added step is pushed as one command.
    if (closed.cleared || closed.dropped > 0) {
        rebuildStack();
    } else if (closed.added) {
        mStack.push(new StepCommand(mHistory.step(mHistory.size() - 1).kind()));
    }
    refresh();
}

// QUndoStack lets go of its oldest commands only by a count set while it is empty: the
// stack is made again from the steps the history kept.
void UndoHistory::rebuildStack() {
    mStack.clear();
    for (std::size_t i = 0; i < mHistory.size(); ++i) {
        mStack.push(new StepCommand(mHistory.step(i).kind()));
    }
    mStack.setIndex(static_cast<int>(mHistory.position()));
}

void UndoHistory::clear() {
    mHistory.clear();
    rebuildStack();
    refresh();
}

void UndoHistory::undo() {
    // Closing first makes the action that just ended its own step before anything is undone.
    closeStep();
    const bool undone = mHistory.undo();
    // For example, stack index 3 and History position 2 after the undo satisfy 3 == 2 + 1, so one
    // stack undo keeps the two aligned; in any other case the stack is rebuilt.
    if (undone && mStack.index() == static_cast<int>(mHistory.position()) + 1) {
        mStack.undo();
    } else {
        rebuildStack();
    }
    refresh();
}

void UndoHistory::redo() {
    closeStep();
    const bool redone = mHistory.redo();
    // Same check in the other direction: for example, stack index 2 and History position 3 after
    // the redo allow a single stack redo.
    if (redone && mStack.index() + 1 == static_cast<int>(mHistory.position())) {
        mStack.redo();
    } else {
        rebuildStack();
    }
    refresh();
}

void UndoHistory::refresh() {
    const Table& spaces = mData.DravinT;
    const bool pending = editing(spaces);
    QString undoName = mStack.undoText();
    // A pending edit names the undo item by insert or edit, because undo posts that edit and takes
    // it back.
    if (pending) {
        undoName = QString::fromUtf8(stepName(
            spaces.state() == TableState::Insert ? StepKind::SpaceInsert : StepKind::SpaceEdit));
    }
    mUndo->setEnabled(mStack.canUndo() || pending);
    // A disabled item shows only the bare word, with no step name.
    mUndo->setText(itemText("Αναίρεση", mUndo->isEnabled() ? undoName : QString()));
    // Posting the pending edit would be a new step, and the steps undone go with it.
    mRedo->setEnabled(mStack.canRedo() && !pending);
    mRedo->setText(itemText("Επανάληψη", mRedo->isEnabled() ? mStack.redoText() : QString()));
}

UndoHistory* historyOf(QWidget* where) {
    // Walks up from where, checking the direct children of each widget, so the nearest ancestor's
    // history is used; a null where gives null.
    for (QWidget* w = where; w; w = w->parentWidget()) {
        if (auto* h = w->findChild<UndoHistory*>(QString(), Qt::FindDirectChildrenOnly)) {
            return h;
        }
    }
    return nullptr;
}

void nameUserAction(QWidget* where, StepKind kind) {
    if (UndoHistory* h = historyOf(where)) {
        h->nameStep(kind);
    }
}

void endUserAction(QWidget* where) {
    if (UndoHistory* h = historyOf(where)) {
        h->closeStep();
    }
}

}  // namespace dravin
