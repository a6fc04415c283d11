#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace dravin {

// Asks which of the printed tables goes to the PDF file: the layouts of the print menu by
// their captions.
class PdfExportDialog : public QDialog {
    Q_OBJECT
public:
    PdfExportDialog(const QStringList& layouts, int current, QWidget* parent = nullptr);
    int chosen() const;

private:
    QComboBox* mLayouts;
};

}  // namespace dravin
