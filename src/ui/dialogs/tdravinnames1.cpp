/*
 * Edits nine text fields of the general-data record, Name1 to Name9, in three groups: the
 * building, the engineering office and the date. The constructor opens the record for editing and
 * limits each edit to its field's defined size. It chains the tab order in list order across the
 * groups. storeEdits writes back only the fields whose text differs from what is stored.
 */
#include "ui/dialogs/tdravinnames1.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/errors.h"
#include "base/feedback.h"
#include "study/tdravindatat.h"
#include "ui/helpsystem.h"

namespace dravin {

namespace {

// Pairs a record field name with its label; the order of kNames fixes the index, so edits[i]
// always belongs to kNames[i].
struct NameSpec {
    const char* field;
    const char* label;
};

// Name10 is edited nowhere.
constexpr std::array<NameSpec, 9> kNames = {{
    {"Name1", "Οικοδομή "},
    {"Name2", "Ιδιοκτησία"},
    {"Name3", "Οδός"},
    {"Name4", "Πόλη"},
    {"Name5", "Τεχνικό Γραφείο"},
    {"Name6", "Διεύθυνση"},
    {"Name7", "Πόλη"},
    {"Name8", "Τηλέφωνα"},
    {"Name9", "Ημερομηνία"},
}};

// First edit of each group: the building, the engineering office, the date.
constexpr std::array<size_t, 3> kGroupStarts = {0, 4, 8};

}  // namespace

TDravinNames1::TDravinNames1(TDravinDataT& data, Prompter& prompter, QWidget* owner)
    : GeneralDataDialog(data, prompter, owner) {
    setObjectName("TDravinNames1");
    resize(520, 360);
    mGenData.open();
    mGenData.edit();
    setWindowTitle("Ονομασίες");
    CloseBtn->setText("Επ/φή");
    HelpBtn->setText("Βοήθεια");

    auto* column = new QVBoxLayout(Panel1);
    QFormLayout* group = nullptr;
    for (size_t i = 0; i < kNames.size(); ++i) {
        // A new form starts at each index in kGroupStarts, and 0 is one of them, so group is never
        // null when a row is added. Indexes 0 to 3 form the first group, 4 to 7 the second, and 8
        // alone the third.
        if (std::find(kGroupStarts.begin(), kGroupStarts.end(), i) != kGroupStarts.end()) {
            group = new QFormLayout;
            column->addLayout(group);
            column->addSpacing(8);
        }
        auto* edit = new QLineEdit(Panel1);
        edit->setObjectName(QString("DBEdit%1").arg(i + 1));
        const Field f = mGenData.field(kNames[i].field);
        // Typing past the field's defined size is refused by the edit itself.
        edit->setMaxLength(f.def()->size);
        edit->setText(QString::fromStdString(f.asString()));
        auto* label = new QLabel(kNames[i].label, Panel1);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setBuddy(edit);
        group->addRow(label, edit);
        edits[i] = edit;
        // Each edit follows the previous one, so Tab runs down the whole list across the group
        // boundaries.
        if (i > 0) {
            setTabOrder(edits[i - 1], edit);
        }
    }
    column->addStretch(1);
}

TDravinNames1::~TDravinNames1() {
    saveOnRelease();  // released without having been closed
}

void TDravinNames1::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("Properties_09");
}

void TDravinNames1::storeEdits() {
    for (size_t i = 0; i < kNames.size(); ++i) {
        Field f = mGenData.field(kNames[i].field);
        const std::string text = edits[i]->text().toStdString();
        // Comparing first leaves untouched fields unwritten.
        if (text != f.asString()) {
            f.setString(text);
        }
    }
}

}  // namespace dravin
