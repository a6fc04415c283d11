/*
 * Lets the user choose between preset line distances for the printed booklet and an own distance
 * in millimetres typed into Edit1. LoadSpacing sets the radio buttons and edit from stored values.
 * ReadSpacing reads them back, and Edit1 is enabled only while RadioButton2 is checked.
 */
#include "ui/dialogs/tdravinlinespace.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "text/numbertext.h"

namespace dravin {

TDravinLineSpace::TDravinLineSpace(QWidget* owner, Prompter& prompter)
    : TFormCloseHelp(owner),
      RadioButton1(new QRadioButton("Χρήση προκαθορισμένων αποστάσεων", Panel1)),
      RadioButton2(new QRadioButton("Καθορισμός της απόστασης  σε mm ", Panel1)),
      Edit1(new QLineEdit(Panel1)),
      mPrompter(prompter) {
    setObjectName("TDravinLineSpace");
    setWindowTitle("Απόσταση γραμμών τεύχους");
    resize(324, 172);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2->setObjectName("RadioButton2");
    Edit1->setObjectName("Edit1");
    RadioButton1->setGeometry(16, 22, 277, 17);
    RadioButton2->setGeometry(16, 58, 213, 17);
    Edit1->setGeometry(242, 56, 59, 21);
    CloseBtn->setText("Επ/φή");
    HelpBtn->setText("Βοήθεια");
    // Both toggled signals go to the same slot; the direct call just after sets Edit1's state
    // before any toggle has happened.
    connect(RadioButton1, &QRadioButton::toggled, this, &TDravinLineSpace::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TDravinLineSpace::RadioButton1Click);
    RadioButton1Click();
}

void TDravinLineSpace::RadioButton1Click() {
    Edit1->setEnabled(RadioButton2->isChecked());
}

void TDravinLineSpace::LoadSpacing(bool use, float distance) {
    (use ? RadioButton2 : RadioButton1)->setChecked(true);
    // Width 6 with two decimals: 3.5 shows as "  3.50".
    Edit1->setText(QString::asprintf("%6.2f", static_cast<double>(distance)));
    // Kept so ReadSpacing can hand the last loaded distance to ParseNumberText along with the
    // edit's text.
    mDistance = distance;
}

void TDravinLineSpace::ReadSpacing(bool& use, float& distance) {
    // use is true whenever RadioButton1 is not checked.
    use = !RadioButton1->isChecked();
    distance = static_cast<float>(
        ParseNumberText(Edit1->text().toStdString(), static_cast<double>(mDistance), mPrompter));
}

}  // namespace dravin
