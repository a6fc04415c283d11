/*
 * Shows and edits the owners table: seven edits for the current owner beside a read-only grid of
 * names and IDs, with a record navigator in Panel2. Every table change runs through mCommands,
 * whose stages are this dialog, the cursor link and the history stage. Typing in an edit runs an
 * entry command that puts the table in edit mode and stores that field. showRecord refills the
 * edits after cursor moves, resets, data changes and the end of the outermost command. The flags
 * mShowing, mWriting and mInCommand keep these two directions from feeding each other.
 */
#include "ui/dialogs/tdravinowners.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <cmath>

#include "base/errors.h"
#include "base/feedback.h"
#include "study/tdravindatat.h"
#include "text/displayformat.h"
#include "ui/helpsystem.h"
#include "ui/history/undohistory.h"
#include "ui/modelview/columnwidth.h"
#include "ui/modelview/cursorlink.h"
#include "ui/modelview/gridlook.h"
#include "ui/modelview/resizewatch.h"
#include "ui/modelview/tablemodel.h"
#include "ui/recordnavigator.h"

namespace dravin {

namespace {

// row and column place the label and edit pair in the grid layout, and fullWidth lets the edit
// span three layout columns to the right edge.
struct EditSpec {
    const char* field;
    const char* label;
    int row;
    int column;  // 0 left, 1 right
    bool fullWidth;
};

// Tab order follows this list.
constexpr std::array<EditSpec, 7> kEdits = {{
    {"Name", "Ονομ/πώνυμο", 0, 0, false},
    {"ID", "Αριθμός ID", 0, 1, false},
    {"Address", "Διεύθυνση", 1, 0, true},
    {"AFM", "Α.Φ.Μ.", 2, 0, false},
    {"DOY", "Δ.Ο.Υ.", 2, 1, false},
    {"Tel1", "Τηλέφωνο-1", 3, 0, false},
    {"Tel2", "Τηλέφωνο-2", 3, 1, false},
}};

// Shares of the grid width for the Name and ID columns; the model and both width helpers use these
// same constants.
constexpr double kNameShare = 0.75;
constexpr double kIdShare = 0.25;

}  // namespace

TDravinOwners::TDravinOwners(TDravinDataT& data, Prompter& prompter, QWidget* owner)
    : TFormCloseHelp(owner),
      DBGrid1(new QTableView(Panel1)),
      mOwners(data.OwnersT),
      mCommands(prompter),
      mModel(nullptr) {
    setObjectName("TDravinOwners");
    resize(680, 230);
    mOwners.open();

    auto* upper = new QHBoxLayout(Panel1);
    auto* form = new QGridLayout;
    upper->addLayout(form, 1);
    upper->addWidget(DBGrid1);
    for (size_t i = 0; i < kEdits.size(); ++i) {
        const EditSpec& s = kEdits[i];
        auto* label = new QLabel(Panel1);
        label->setObjectName(QString("Label%1").arg(i + 1));
        auto* edit = new QLineEdit(Panel1);
        edit->setObjectName(QString("DBEdit%1").arg(i + 1));
        label->setBuddy(edit);
        const FieldDef* def = mOwners.field(s.field).def();
        // Integer fields take an optional minus and up to nine digits; other fields are limited to
        // their defined size.
        if (def->type == FieldType::Integer) {
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}"), edit));
        } else {
            edit->setMaxLength(def->size);
        }
        // Example: ID at row 0, column 1 puts its label at (0,2) and its edit at (0,3); Address
        // spans layout columns 1 to 3 of row 1.
        const int column = s.column * 2;
        form->addWidget(label, s.row, column);
        form->addWidget(edit, s.row, column + 1, 1, s.fullWidth ? 3 : 1);
        edits[i] = edit;
        // textEdited fires only for user typing, not for setText, so refills by showRecord do not
        // start an entry.
        connect(edit, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { fieldEdited(static_cast<int>(i), text); });
        if (i > 0) {
            setTabOrder(edits[i - 1], edit);
        }
    }
    // The row below the last edits takes the spare height, keeping the edits at the top.
    form->setRowStretch(static_cast<int>(kEdits.back().row) + 1, 1);

    mModel = new TableModel(
        mOwners,
        {ColumnSpec{"Name", "Ονομασία", kNameShare, true, ColumnSpec::Look::Normal, false, false},
         ColumnSpec{"ID", "ID", kIdShare, true}},
        mCommands, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(mModel);
    // The grid only selects whole rows, one at a time; values change through the edits.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    applyGridLook(DBGrid1);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a fixed width and no horizontal scroll bar, the column widths are recomputed from the
    // viewport width whenever it changes.
    DBGrid1->setFixedWidth(260);
    watchWidth(DBGrid1->viewport(), [this](int w) { applyColumnWidths(w); });
    setTabOrder(edits.back(), DBGrid1);

    // The edits show the current owner whenever the table has changed or moved.
    mLink = new CursorLink(mOwners, mCommands, this);
    mLink->addGrid(DBGrid1, mModel);
    mCommands.addStage(*this);
    mCommands.addStage(*mLink);
    mCommands.addStage(mHistoryStage);
    connect(mLink, &CursorLink::followed, this, &TDravinOwners::showRecord);
    connect(mModel, &TableModel::cursorMoved, this, &TDravinOwners::showRecord);
    connect(mModel, &QAbstractItemModel::modelReset, this, &TDravinOwners::showRecord);
    connect(mModel, &QAbstractItemModel::dataChanged, this, &TDravinOwners::showRecord);

    // Panel2's layout is cast to a QHBoxLayout, and the navigator goes first in it.
    auto* navigator = new RecordNavigator(mCommands, Panel2);
    navigator->layout()->setContentsMargins(10, 0, 0, 0);
    navigator->setTable(&mOwners);
    navigator->setDeleteQuestion("Διαγραφή εγγραφής;");
    static_cast<QHBoxLayout*>(Panel2->layout())->insertWidget(0, navigator);

    // The labels get their texts, the link follows the table's cursor, and the edits are filled
    // once.
    FormShow();
    mLink->follow();
    showRecord();
}

int TDravinOwners::nameColumnWidth(int w) noexcept {
    return columnWidth(w, kNameShare);
}

int TDravinOwners::idColumnWidth(int w) noexcept {
    return columnWidth(w, kIdShare, true);
}

void TDravinOwners::applyColumnWidths(int w) {
    applyColumnShares(*DBGrid1, mModel->columns(), w, true);
}

void TDravinOwners::FormShow() {
    setWindowTitle("Ονόματα Ιδιοκτητών");
    for (size_t i = 0; i < kEdits.size(); ++i) {
        // Relies on the labels named Label1 to Label7 in the constructor, in kEdits order.
        findChild<QLabel*>(QString("Label%1").arg(i + 1))->setText(kEdits[i].label);
    }
}

void TDravinOwners::FormResize() {
    applyColumnWidths(DBGrid1->viewport()->width());
}

void TDravinOwners::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("InData_02");
}

void TDravinOwners::showRecord() {
    // While an edit's own value is being stored, or while a command is changing the table,
    // refilling waits; after() calls this again at the end of the outermost command.
    if (mWriting || mInCommand) {
        return;
    }
    mShowing = true;
    // A record is shown when the open table has rows or a new one is being inserted; otherwise
    // every edit is emptied.
    const bool any =
        mOwners.isOpen() && (!mOwners.isEmpty() || mOwners.state() == TableState::Insert);
    for (size_t i = 0; i < kEdits.size(); ++i) {
        QString text;
        if (any) {
            const Field f = mOwners.field(kEdits[i].field);
            text = QString::fromStdString(formatValue(f.value(), f.def()->displayFormat));
        }
        // Only changed texts are set, so an edit whose text already matches keeps its caret.
        if (edits[i]->text() != text) {
            edits[i]->setText(text);
        }
    }
    mShowing = false;
}

void TDravinOwners::fieldEdited(int i, const QString& text) {
    // Text set by showRecord is not written back.
    if (mShowing) {
        return;
    }
    // Typing starts editing the current owner (or the first one of an empty list).
    mWriting = true;
    const Command entry{kEdits[static_cast<size_t>(i)].field, CommandKind::Entry};
    // run reports whether the command went through; when it did not, the edits are refilled from
    // the record, dropping the refused text.
    const bool ok = mCommands.run(entry, [this, i, &text] {
        mOwners.edit();
        Field f = mOwners.field(kEdits[static_cast<size_t>(i)].field);
        if (text.isEmpty()) {
            f.clear();
        } else if (f.def()->type == FieldType::Integer) {
            // Empty text is cleared above, but a lone "-" passes the validator and toInt turns it
            // into 0.
            f.setInteger(text.toInt());
        } else {
            f.setString(text.toStdString());
        }
    });
    mWriting = false;
    if (!ok) {
        showRecord();
    }
}

void TDravinOwners::before(const Command&) {
    mInCommand = true;
}

void TDravinOwners::after(const Command&, bool) noexcept {
    // Only the outermost command, at depth 1, ends the wait, so nested commands do not refill the
    // edits partway through.
    if (mCommands.depth() == 1) {
        mInCommand = false;
        showRecord();
    }
}

}  // namespace dravin
