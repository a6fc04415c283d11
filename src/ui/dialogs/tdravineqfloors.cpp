/*
 * Copies the spaces of one floor onto another through the study session, one copy per press of
 * BitBtn1. Both spin boxes hold floors from kMinFloor to kMaxFloor, and the button reads their
 * texts through floorOf before running repeatFloor as a command of mCommands. On done, each
 * cleanup step is its own command. DravinT is reloaded at its first record, the disabled controls
 * of FloorT, XorosT and DravinT are re-enabled, and every override cursor is removed.
 */
#include "ui/dialogs/tdravineqfloors.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "base/feedback.h"
#include "session/studysession.h"
#include "study/tdravindatat.h"
#include "ui/helpsystem.h"

namespace dravin {

TDravinEqFloors::TDravinEqFloors(StudySession& session, Prompter& prompter, QWidget* owner)
    : TFormCloseHelp(owner),
      Label1(new QLabel("Αρχικός όροφος", Panel1)),
      SpinEdit1(new QSpinBox(Panel1)),
      Label2(new QLabel("Ιδιος όροφος", Panel1)),
      SpinEdit2(new QSpinBox(Panel1)),
      BitBtn1(new QPushButton("Επανάληψη ορόφου", Panel1)),
      mSession(session),
      mData(session.data()),
      mCommands(prompter) {
    setObjectName("TDravinEqFloors");
    // The history stage is added before any command can run, so every copy passes through it.
    mCommands.addStage(mHistoryStage);
    resize(330, 190);
    setWindowTitle("Επανάληψη χώρων ορόφου");
    CloseBtn->setText("Επ/φή");
    HelpBtn->setText("Βοήθεια");
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit2->setObjectName("SpinEdit2");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    // Both spins start at floor 0, inside -3..20; CorrectToNearestValue turns an out-of-range
    // entry into the nearest end rather than the last valid value.
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2}) {
        spin->setRange(kMinFloor, kMaxFloor);
        spin->setValue(0);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }
    Label1->setBuddy(SpinEdit1);
    Label2->setBuddy(SpinEdit2);
    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(SpinEdit2, 1, 1);
    grid->addWidget(BitBtn1, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TDravinEqFloors::BitBtn1Click);
}

// Example: " 25" trims to 25 and clamps to 20, "-5" clamps to -3, and "abc" fails toInt and gives
// -3.
int TDravinEqFloors::floorOf(const QString& text) noexcept {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, kMinFloor, kMaxFloor) : kMinFloor;
}

void TDravinEqFloors::BitBtn1Click() {
    // Going through floorOf keeps both floors in range even for text the spin box has not
    // corrected yet.
    const int source = floorOf(SpinEdit1->text());
    const int target = floorOf(SpinEdit2->text());
    // Copying a floor onto itself does nothing and runs no command.
    if (source == target) {
        return;
    }
    // The copies made, also before a refused one, are one step; a refusal of the entry
    // rules has been told already.
    mCommands.run({"BitBtn1"}, [&] { mSession.repeatFloor(source, target); });
}

// The base class finishes first; each cleanup below runs as a separate command, so one that fails
// does not stop the others.
void TDravinEqFloors::done(int result) {
    TFormCloseHelp::done(result);
    // Whichever way the dialog is left, the grid shows the copies from the first record,
    // with every view live again and the normal cursor.
    mCommands.run({"CloseBtn"}, [this] {
        Table& spaces = mData.DravinT;
        // A closed DravinT is left closed; only an open one is reloaded.
        if (spaces.isOpen()) {
            spaces.close();
            spaces.open();
            spaces.first();
        }
    });
    // Each table's views come back, whatever another's did.
    for (Table* t : {&mData.FloorT, &mData.XorosT, &mData.DravinT}) {
        mCommands.run({"CloseBtn"}, [t] {
            // The loop undoes every outstanding disable, not just one.
            while (t->controlsDisabled()) {
                t->enableControls();
            }
        });
    }
    // Qt stacks override cursors, so each one is restored until none is left.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void TDravinEqFloors::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("InData_11");
}

}  // namespace dravin
