/*
 * Shows the given layout captions in a combo box with OK and Cancel. The caller runs the dialog
 * and then reads chosen(), whose index follows the order of the list it passed in.
 */
#include "ui/dialogs/pdfexportdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace dravin {

PdfExportDialog::PdfExportDialog(const QStringList& layouts, int current, QWidget* parent)
    : QDialog(parent), mLayouts(new QComboBox(this)) {
    setObjectName("PdfExportDialog");
    setWindowTitle(QStringLiteral("Εξαγωγή σε PDF"));
    mLayouts->setObjectName("LayoutBox");
    mLayouts->addItems(layouts);
    mLayouts->setCurrentIndex(current);
    auto* label = new QLabel(QStringLiteral("Διάταξη του πίνακα:"), this);
    label->setBuddy(mLayouts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mLayouts);
    layout->addWidget(buttons);
    // Focus starts in the combo box, so the arrow keys change the choice at once.
    mLayouts->setFocus();
}

int PdfExportDialog::chosen() const {
    // With an empty list the combo box has no current item and this is -1.
    return mLayouts->currentIndex();
}

}  // namespace dravin
