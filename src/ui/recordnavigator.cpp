/*
 * Builds the navigator's buttons from the kButtons table and sends every click through the
 * window's command runner. When the command runs, it calls the matching Table member on the table
 * set at that moment, or for delete goes through removeRecord. A button's name from kButtons is
 * also its object name and its command's name. showEditButtons and setButtonSize therefore find
 * each button again by that name through button().
 */
#include "ui/recordnavigator.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <functional>

#include "base/feedback.h"
#include "engine/table.h"
#include "session/commandrunner.h"

namespace dravin {
namespace {

// One entry per button, in the order they are laid out from left to right.
struct ButtonSpec {
    const char* name;
    const char* glyph;
    const char* hint;
    void (Table::*operation)();  // none: the navigator's own
    bool moves;                  // shown without the edit buttons
};

const ButtonSpec kButtons[] = {
    {"nbFirst", "|◀", "πρώτη εγγραφή", &Table::first, true},
    {"nbPrior", "◀", "προηγούμενη εγγραφή", &Table::prior, true},
    {"nbNext", "▶", "επόμενη εγγραφή", &Table::next, true},
    {"nbLast", "▶|", "τελευταία εγγραφή", &Table::last, true},
    {"nbInsert", "+", "παραμβολή εγγραφής", &Table::insert, false},
    {"nbDelete", "−", "διαγραφή εγγραφής", nullptr, false},
    {"nbEdit", "▲", "αλλαγή εγγραφής", &Table::edit, false},
    {"nbPost", "✓", "καταχώρηση αλλαγών", &Table::post, false},
    {"nbCancel", "✗", "ακύρωση αλλαγών", &Table::cancel, false},
};

}  // namespace

RecordNavigator::RecordNavigator(CommandRunner& commands, QWidget* parent)
    : QFrame(parent), mCommands(commands) {
    setObjectName("DBNavigator1");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ButtonSpec& b : kButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.name);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(b.hint);
        row->addWidget(button);
        // The text of an open cell editor belongs to the record, except for cancel.
        const Command command{
            b.name, b.operation == &Table::cancel ? CommandKind::Cancel : CommandKind::Navigator};
        // The member pointer is copied into each lambda, but mTable is read only when the command
        // runs. setTable can therefore be called after construction or changed later.
        connect(button, &QToolButton::clicked, this, [this, command, op = b.operation] {
            mCommands.run(command, [this, op] {
                // With no table set, the command still goes through the runner but does nothing
                // itself.
                if (!mTable) {
                    return;
                }
                if (op) {
                    // std::invoke, not (mTable->*op)(): GCC 12's vptr check misreads the
                    // latter inside a lambda and reports a valid navigator.
                    std::invoke(op, *mTable);
                } else {
                    removeRecord();
                }
            });
        });
    }
}

void RecordNavigator::removeRecord() {
    // An empty question text skips both checks, so remove() is then called even on an empty table.
    // With a question set, an empty table returns without asking, and any answer but Yes keeps the
    // record.
    if (!mDeleteQuestion.empty() &&
        (mTable->isEmpty() ||
         mCommands.prompter().confirm(mDeleteQuestion, false) != Prompter::Answer::Yes)) {
        return;
    }
    mTable->remove();
}

void RecordNavigator::showEditButtons(bool shown) {
    for (const ButtonSpec& b : kButtons) {
        // Move buttons stay visible either way: shown=false hides the five edit buttons from
        // insert to cancel.
        button(b.name)->setVisible(shown || b.moves);
    }
}

void RecordNavigator::setButtonSize(const QSize& size) {
    for (const ButtonSpec& b : kButtons) {
        button(b.name)->setFixedSize(size);
    }
}

QToolButton* RecordNavigator::button(const char* name) const {
    // Searches every descendant by object name and gives null for an unknown name.
    return findChild<QToolButton*>(name);
}

}  // namespace dravin
