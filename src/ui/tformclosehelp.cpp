/*
 * Builds the button bar shared by windows derived from TFormCloseHelp: a fixed-width panel pushed
 * to the right end of Panel2 holds OK and help buttons, plus a print button that starts hidden,
 * disabled and zero-width. OK ends the dialog as accepted, while the help button and F1 both call
 * HelpBtnClick.
 */
#include "ui/tformclosehelp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace dravin {

TFormCloseHelp::TFormCloseHelp(QWidget* owner)
    : TFormEmpty(owner),
      Panel3(new QFrame(Panel2)),
      CloseBtn(new QPushButton("OK", Panel3)),
      HelpBtn(new QPushButton("Βοήθεια", Panel3)),
      extraPRBtn(new QPushButton("Εκτ/ση", Panel3)) {
    Panel3->setObjectName("Panel3");
    CloseBtn->setObjectName("CloseBtn");
    HelpBtn->setObjectName("HelpBtn");
    extraPRBtn->setObjectName("extraPRBtn");
    auto* bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all spare width, so Panel3 sits at the right edge however wide the window
    // grows.
    bar->addStretch(1);
    bar->addWidget(Panel3);
    Panel3->setFixedWidth(174);
    // The buttons are placed by absolute geometry, not a layout; the help button ends at 88 + 75 =
    // 163, within the panel's 174.
    CloseBtn->setGeometry(10, 9, 75, 25);
    HelpBtn->setGeometry(88, 9, 75, 25);
    CloseBtn->setToolTip("κλείσιμο παράθυρου");
    HelpBtn->setToolTip("βοήθεια για το θέμα");
    extraPRBtn->setToolTip("εκτύπωση");
    extraPRBtn->setVisible(false);
    extraPRBtn->setEnabled(false);
    extraPRBtn->setFixedWidth(0);
    // Neither button becomes the default on taking focus, so Enter does not press it merely
    // because it has focus.
    CloseBtn->setAutoDefault(false);
    HelpBtn->setAutoDefault(false);
    connect(CloseBtn, &QPushButton::clicked, this, &TFormCloseHelp::CloseBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TFormCloseHelp::HelpBtnClick);
    // F1 asks for the same topic as the help button, wherever the focus is in the window.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setObjectName("HelpKey");
    connect(help, &QShortcut::activated, this, &TFormCloseHelp::HelpBtnClick);
}

void TFormCloseHelp::CloseBtnClick() {
    done(QDialog::Accepted);
}

}  // namespace dravin
