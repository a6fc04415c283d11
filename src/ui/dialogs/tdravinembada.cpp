/*
 * Edits three numeric fields of the general-data record: the plot area, the building's total
 * per-mille and the future per-mille. The constructor opens the record for editing and builds one
 * right-aligned line edit per entry of kNumbers, each filled with its field's value formatted by
 * kPicture. storeEdits walks the same list and writes back only the edits whose text differs from
 * that formatted value. It clears fields whose edit was emptied and throws RangeError for text
 * that does not read as a number.
 */
#include "ui/dialogs/tdravinembada.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "base/errors.h"
#include "base/feedback.h"
#include "engine/typedvalue.h"
#include "study/tdravindatat.h"
#include "text/displayformat.h"
#include "text/numbertext.h"
#include "ui/helpsystem.h"

namespace dravin {

namespace {

// Pairs a record field name with the label shown beside its edit; the order of kNumbers fixes the
// index, so edits[i] always belongs to kNumbers[i].
struct NumberSpec {
    const char* field;
    const char* label;
};

constexpr std::array<NumberSpec, 3> kNumbers = {{
    {"AreaOikopedo", "Ολικό Εμβαδόν Οικοπέδου τ.μ"},
    {"DravinTotal", "Σύνολο Χιλιοστών κτιρίου ο/οο"},
    {"Dravinmelontika", "Χιλιοστά Μελλοντικών ο/οο"},
}};

// Used both to fill the edits and, in storeEdits, to recognise an untouched edit, so the two
// comparisons only agree while they share this one picture.
constexpr const char* kPicture = "####0.000";

QString shown(const Field& f) {
    return QString::fromStdString(formatValue(f.value(), kPicture));
}

}  // namespace

TDravinEmbada::TDravinEmbada(TDravinDataT& data, Prompter& prompter, QWidget* owner)
    : GeneralDataDialog(data, prompter, owner), Note(new QLabel(Panel1)) {
    setObjectName("TDravinEmbada");
    resize(430, 240);
    mGenData.open();
    mGenData.edit();
    setWindowTitle("Οικόπεδο-Μελλοντικά");
    CloseBtn->setText("Επ/φή");
    HelpBtn->setText("Βοήθεια");

    auto* column = new QVBoxLayout(Panel1);
    auto* form = new QFormLayout;
    column->addLayout(form);
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        auto* edit = new QLineEdit(Panel1);
        edit->setObjectName(QString("DBEdit%1").arg(i + 1));
        edit->setAlignment(Qt::AlignRight);
        // Allows an optional minus, up to nine digits and up to six decimals after a point or a
        // comma: "-12,5" passes, "1e3" does not. The pattern also matches "" and a lone "-", so
        // storeEdits must still check the parse.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}([.,]\\d{0,6})?"), edit));
        edit->setText(shown(mGenData.field(kNumbers[i].field)));
        auto* label = new QLabel(kNumbers[i].label, Panel1);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setBuddy(edit);
        form->addRow(label, edit);
        edits[i] = edit;
    }
    // Plot area, future per-mille, then the building's total.
    setTabOrder(edits[0], edits[2]);
    setTabOrder(edits[2], edits[1]);
    Note->setObjectName("Label4");
    Note->setWordWrap(true);
    Note->setText(
        "(προσοχή τα χιλιοστά μελλοντικών που καθορίζετε θα χρησιμοποιηθούν στα Μελλοντικά. "
        "Σε αυτή την περίπτωση ότι καθορίζετε σαν εμβαδόν Μελλοντικών δεν θα "
        "χρησιμοποιηθεί.");
    column->addWidget(Note);
    column->addStretch(1);
}

TDravinEmbada::~TDravinEmbada() {
    saveOnRelease();  // released without having been closed
}

void TDravinEmbada::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("InData_03");
}

// Fields are stored in kNumbers order, so when a later edit throws RangeError the fields before it
// have already been written.
void TDravinEmbada::storeEdits() {
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        Field f = mGenData.field(kNumbers[i].field);
        const QString text = edits[i]->text().trimmed();
        // An untouched value keeps its stored precision.
        if (text == shown(f)) {
            continue;
        }
        // An emptied edit clears the field rather than storing zero.
        if (text.isEmpty()) {
            f.clear();
            continue;
        }
        const auto v = readTypedNumber(text.toStdString());
        if (!v) {
            throw RangeError("Το «" + edits[i]->text().toStdString() +
                             "» δεν είναι έγκυρος αριθμός.");
        }
        // The parsed number is checked against the field's definition before setFloat stores it.
        requireTypedValue(*f.def(), Value::real(*v));
        f.setFloat(*v);
    }
}

}  // namespace dravin
