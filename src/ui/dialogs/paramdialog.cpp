#include "ui/dialogs/paramdialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "base/errors.h"
#include "study/tdravindatat.h"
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

const QColor kLockedGrid(255, 255, 225);

}  // namespace

ParamDialog::ParamDialog(QWidget* owner, TDravinDataT& data, const ParamDialogSpec& spec)
    : TFormLockCloseHelpLow(owner),
      DBGrid1(new QTableView(Panel1)),
      mData(data),
      mSpec(spec),
      mCommands(prompter()) {
    mCommands.addStage(mHistoryStage);
    DBGrid1->setObjectName("DBGrid1");
    applyGridLook(DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    watchWidth(DBGrid1->viewport(), [this](int w) { applyColumnWidths(w); });
    auto* content = new QVBoxLayout(Panel1);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(DBGrid1);
    buildNavigator();
    // Close, lock and help from left to right; the print button lies behind help.
    Panel3->setFixedWidth(253);
    CloseBtn->setGeometry(10, 9, 75, 25);
    LockBtn->setGeometry(88, 9, 75, 25);
    HelpBtn->setGeometry(166, 9, 75, 25);
    PrintBtn->setGeometry(HelpBtn->geometry());
    PrintBtn->lower();
    PrintBtn->hide();
    resize(560, 360);
    paintGrid();
}

// The table stays open with its read-only state when the dialog goes; the dialog only
// lets go of it.

void ParamDialog::buildNavigator() {
    DBNavigator1 = new RecordNavigator(mCommands, Panel2);
    DBNavigator1->layout()->setContentsMargins(10, 11, 0, 11);
    DBNavigator1->setButtonSize(QSize(25, 25));
    if (auto* bar = qobject_cast<QHBoxLayout*>(Panel2->layout())) {
        bar->insertWidget(0, DBNavigator1);
    }
    DBNavigator1->showEditButtons(false);
}

QToolButton* ParamDialog::navigatorButton(const char* name) const {
    return DBNavigator1->button(name);
}

void ParamDialog::paintGrid() {
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Base, Locked ? kLockedGrid : QColor(Qt::white));
    DBGrid1->setPalette(p);
}

void ParamDialog::SelectTable(bool study) {
    DBNavigator1->showEditButtons(false);
    Table& table = mData.*(study ? mSpec.study : mSpec.master);
    if (mLink) {
        releaseTable();
    }
    table.close();
    Table1 = &table;
    DBNavigator1->setTable(Table1);
    std::vector<ColumnSpec> columns;
    for (const ParamDialogSpec::Column& c : mSpec.columns) {
        columns.push_back({c.field, QString::fromUtf8(c.title), c.percent / 100.0});
    }
    mModel = new TableModel(table, std::move(columns), mCommands, this);
    DBGrid1->setModel(mModel);
    mLink = new CursorLink(table, mCommands, this);
    mLink->addGrid(DBGrid1, mModel);
    mCommands.addStage(*mLink);
    CaptionSuffix = study ? " (Οικοδομής)" : " (Προγράμματος)";
    table.setReadOnly(true);
    table.open();
    paintGrid();
    applyColumnWidths(DBGrid1->viewport()->width());
}

void ParamDialog::FormShow() {
    setWindowTitle(QString::fromUtf8(mSpec.caption) + CaptionSuffix);
    applyColumnWidths(DBGrid1->viewport()->width());
}

void ParamDialog::FormResize() {
    applyColumnWidths(DBGrid1->viewport()->width());
}

// A table chosen again: the former one's model and link stop at once and go once the
// event that chose is done.
void ParamDialog::releaseTable() {
    mCommands.removeStage(*mLink);
    DBGrid1->removeEventFilter(mLink);
    DBGrid1->setModel(nullptr);
    mModel->disconnect();
    mLink->deleteLater();
    mModel->deleteLater();
}

void ParamDialog::applyColumnWidths(int clientWidth) {
    if (mModel) {
        applyColumnShares(*DBGrid1, mModel->columns(), clientWidth, true);
    }
}

void ParamDialog::HelpBtnClick() {
    HelpSystem::ShowHelpTopic(mSpec.helpTopic);
}

bool ParamDialog::settleEdit(const char* command) {
    return mCommands.run({command, CommandKind::Navigator}, [this] {
        if (Table1 && Table1->isOpen() && Table1->isEditing()) {
            Table1->post();
        }
    });
}

void ParamDialog::LockBtnClick() {
    // Closing the table for the new lock would throw away a typed but unposted value.
    if (!settleEdit("LockBtn")) {
        LockBtn->setChecked(!Locked);
        return;
    }
    // An installed copy's master tables belong to another user: no question, one answer.
    if (Locked && Table1 == &(mData.*mSpec.master) && !Table1->fileWritable()) {
        LockBtn->setChecked(false);
        reportError(QString::fromUtf8(kMastersReadOnlyMessage));
        return;
    }
    TFormLockCloseHelpLow::LockBtnClick();
    if (!applyTableLock() && !Locked) {
        // Another program holds the table: here it can only be read.
        TFormLockCloseHelpLow::LockBtnClick();
        applyTableLock();
    }
}

bool ParamDialog::applyTableLock() {
    DBNavigator1->showEditButtons(!Locked);
    paintGrid();
    if (!Table1) {
        return true;
    }
    Table1->close();
    Table1->setReadOnly(Locked);
    return mCommands.run({"LockBtn", CommandKind::Entry}, [this] { Table1->open(); });
}

void ParamDialog::done(int result) {
    // An edit left pending would outlive the only view of it, to be posted or lost by
    // whatever touches the table next.
    if (!settleEdit("CloseBtn")) {
        return;
    }
    TFormLockCloseHelpLow::done(result);
}

}  // namespace dravin
