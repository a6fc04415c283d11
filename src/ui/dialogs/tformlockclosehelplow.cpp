/*
 * Base window with a lock: a checkable LockBtn and a PrintBtn are placed in Panel3 next to
 * HelpBtn. While Locked is set, ApplyLockState disables line edits, text boxes, combo boxes and
 * buttons, and makes table widgets read-only. It skips widgets inside Panel2 and the parts of
 * compound controls. LockBtnClick asks before unlocking and locks again without asking.
 * PrintBtnClick shows the window unlocked with white plain frames, prints a grab of it scaled to
 * the page, and then restores the palettes and the lock.
 */
#include "ui/dialogs/tformlockclosehelplow.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <vector>

#include "ui/qtprompter.h"

namespace dravin {
namespace {

// Base is the background role of text fields and item views, which is how locked fields take the
// button face colour.
void setBase(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);  // every colour group: disabled controls too
    w->setPalette(p);
}

// Parts of a compound control (the edit inside a combo box or a grid's cell editor)
// follow their control.
bool partOfCompound(const QWidget* w) {
    // Every ancestor is checked, so an editor nested at any depth under a combo box, spin box or
    // item view counts.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p)) {
            return true;
        }
    }
    return false;
}

bool within(const QWidget* w, const QWidget* ancestor) {
    return ancestor->isAncestorOf(w);
}

}  // namespace

const char* const TFormLockCloseHelpLow::kUnlockQuestion =
    "Προσοχή!, Μόνιμες αλλαγές σε τιμές παραμέτρων του προγράμματος,\r"
    "συμβουλευτείτε το βιβλίο οδηγιών ή τη βοήθεια.\r"
    "Θέλετε να ενεργοποιήσετε τη δυνατότητα αλλαγών ;";

TFormLockCloseHelpLow::TFormLockCloseHelpLow(QWidget* owner)
    : TFormCloseHelp(owner),
      LockBtn(new QPushButton("Κλειστό", Panel3)),
      PrintBtn(new QPushButton("Εκτ/ση", Panel3)),
      mPrompter(this) {
    LockBtn->setObjectName("LockBtn");
    PrintBtn->setObjectName("PrintBtn");
    LockBtn->setToolTip("κλείδωμα αλλαγών τιμών");
    PrintBtn->setToolTip("εκτύπωση");
    // Starts unchecked, matching the Locked = true set at the end of the constructor.
    LockBtn->setCheckable(true);
    LockBtn->setChecked(false);
    LockBtn->setAutoDefault(false);
    PrintBtn->setAutoDefault(false);
    // Takes CloseBtn's font family and size, not bold.
    QFont font = LockBtn->font();
    font.setFamily(CloseBtn->font().family());
    font.setPointSizeF(CloseBtn->font().pointSizeF());
    font.setBold(false);
    LockBtn->setFont(font);
    Panel3->setFixedWidth(331);
    LockBtn->setGeometry(88, 9, 75, 25);
    HelpBtn->setGeometry(166, 9, 75, 25);
    PrintBtn->setGeometry(244, 9, 75, 25);
    connect(LockBtn, &QPushButton::clicked, this, [this] { LockBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    // Every window opens locked.
    Locked = true;
    ApplyLockState();
}

void TFormLockCloseHelpLow::ShowUnlocked() {
    Locked = false;
    ApplyLockState();
}

void TFormLockCloseHelpLow::ShowLocked() {
    Locked = true;
    ApplyLockState();
}

Prompter::Answer TFormLockCloseHelpLow::askUnlock() {
    // When mPrompter is routed, it asks the question and gives the answer; otherwise a message box
    // is shown here.
    if (mPrompter.routed()) {
        return mPrompter.confirm(kUnlockQuestion, true);
    }
    QMessageBox box(QMessageBox::Warning, programName(), messageText(kUnlockQuestion),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // No is the default, so pressing Enter keeps the lock.
    box.setDefaultButton(QMessageBox::No);
    // Over the upper left of the window, away from the grid's first rows.
    const QRect frame = frameGeometry();
    // For a frame at (100,50) sized 800×600, the box goes to (200,200).
    box.move(frame.left() + frame.width() / 8, frame.top() + frame.height() / 4);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        return Prompter::Answer::Yes;
    }
    // Any result other than Yes or Cancel counts as No.
    return answer == QMessageBox::Cancel ? Prompter::Answer::Cancel : Prompter::Answer::No;
}

void TFormLockCloseHelpLow::reportError(const QString& text) {
    mPrompter.error(text.toStdString());
}

void TFormLockCloseHelpLow::LockBtnClick() {
    if (Locked) {
        // Only Yes unlocks; No and Cancel keep the window locked.
        Locked = askUnlock() != Prompter::Answer::Yes;
    } else {
        Locked = true;
    }
    // The checked state is set from Locked rather than left as the click toggled it, so a refused
    // unlock shows unchecked again.
    LockBtn->setChecked(!Locked);
    LockBtn->setText(Locked ? "Κλειστό" : "Ανοιχτό");
    ApplyLockState();
}

void TFormLockCloseHelpLow::ApplyLockState() {
    const QColor face = palette().color(QPalette::Button);
    // Locked fields take the button face colour, and unlocked ones white.
    const QColor field = Locked ? face : QColor(Qt::white);
    for (QWidget* w : findChildren<QWidget*>()) {
        // The button bar stays usable: the lock must not lock itself out.
        if (within(w, Panel2) || partOfCompound(w)) {
            continue;
        }
        // Table widgets stay enabled so they can still scroll; while locked they select whole rows
        // and cannot be edited.
        if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            grid->setSelectionBehavior(Locked ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
            grid->setEditTriggers(Locked ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::AllEditTriggers);
            setBase(grid, field);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                   qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            w->setEnabled(!Locked);
            setBase(w, field);
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                   qobject_cast<QRadioButton*>(w) || qobject_cast<QGroupBox*>(w)) {
            w->setEnabled(!Locked);
        }
    }
}

void TFormLockCloseHelpLow::PrintBtnClick() {
    // With no printer available, nothing in the window is changed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        reportError("Δεν υπάρχει διαθέσιμος εκτυπωτής· το παράθυρο δεν τυπώθηκε.");
        return;
    }
    const bool wasLocked = Locked;
    // The print shows the fields unlocked, with white backgrounds and without the Panel2 bar.
    ShowUnlocked();
    Panel2->hide();
    // The panels print white; their own palettes come back afterwards.
    std::vector<std::pair<QFrame*, QPalette>> panels;
    for (QFrame* f : findChildren<QFrame*>()) {
        // Only plain QFrame objects match; subclasses such as labels or views have other
        // meta-objects and keep their colours.
        if (f->metaObject() == &QFrame::staticMetaObject) {
            panels.emplace_back(f, f->palette());
            QPalette p = f->palette();
            p.setColor(QPalette::Window, Qt::white);
            f->setPalette(p);
            f->setAutoFillBackground(true);
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        printImage(printer);
    }
    // Each frame gets back the palette saved before printing.
    for (auto& [frame, palette] : panels) {
        frame->setPalette(palette);
    }
    Panel2->show();
    // The lock comes back as it was, so the lock button keeps telling the truth.
    Locked = wasLocked;
    ApplyLockState();
}

void TFormLockCloseHelpLow::printImage(QPrinter& printer) {
    // The grab happens after the print dialog has closed, while the window is still in its print
    // state.
    const QPixmap image = grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        reportError("Η εκτύπωση δεν μπόρεσε να ξεκινήσει· το παράθυρο δεν τυπώθηκε.");
        return;
    }
    const QRect page = painter.viewport();
    QSize size = image.size();
    // The image is fitted to the page with its shape kept: 660×400 on a 4800×6800 page becomes
    // 4800×2909.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
}

}  // namespace dravin
