/*
 * Presents a Table's records to Qt views through a list of columns and turns the table's observer
 * callbacks into model signals. The row count is mRows, plus one extra row at the end while the
 * table is in Insert state. An edit runs as an Entry command that moves the table and puts it into
 * edit before it sets the field. The table's own notifications then update the rows. mUpdating is
 * set while such a change is passed on.
 */
#include "ui/modelview/tablemodel.h"

#include <QTimer>
#include <string>

#include "base/errors.h"
#include "base/feedback.h"
#include "engine/typedvalue.h"
#include "text/cp1253.h"
#include "text/displayformat.h"
#include "text/numbertext.h"

namespace dravin {
namespace {

// Numbers are shown with a decimal point; a Greek keypad types a comma, read alike.
Value parseNumber(const QString& text, const FieldDef& f) {
    // Text that is empty or only spaces gives a blank value, which clears the field.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return Value();
    }
    bool ok = false;
    // Integer fields take only what toInt reads, so "2.0" or "2,5" is refused; other numbers go
    // through readTypedNumber.
    if (f.type == FieldType::Integer) {
        const int v = t.toInt(&ok);
        if (!ok) {
            throw RangeError("Το «" + t.toStdString() + "» δεν είναι ακέραιος αριθμός.");
        }
        return Value::integer(v);
    }
    const auto v = readTypedNumber(t.toStdString());
    if (!v) {
        throw RangeError("Το «" + t.toStdString() + "» δεν είναι αριθμός.");
    }
    return Value::real(*v);
}

}  // namespace

TableModel::TableModel(Table& table, std::vector<ColumnSpec> columns, CommandRunner& commands,
                       QObject* parent)
    : QAbstractTableModel(parent),
      mTable(table),
      mColumns(std::move(columns)),
      mCommands(commands) {
    // A closed table shows no rows; a table already inserting gets its pending row at once.
    mRows = mTable.isOpen() ? mTable.recordCount() : 0;
    mShowsPending = mTable.state() == TableState::Insert;
    mTable.addObserver(this);
}

TableModel::~TableModel() {
    mTable.removeObserver(this);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // For example, 10 records while inserting give 11 rows, and the pending row is row 10.
    return mRows + (mShowsPending ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mColumns.size());
}

int TableModel::pendingRow() const {
    return mShowsPending ? mRows : -1;
}

int TableModel::currentRow() const {
    // While inserting, the pending row is current whatever row the table stands on.
    return mShowsPending ? pendingRow() : mTable.currentRow();
}

bool TableModel::isEditedRow(int row) const {
    return mTable.isEditing() && row == currentRow();
}

Value TableModel::valueAt(int row, int column) const {
    const char* name = mColumns[static_cast<size_t>(column)].field;
    // The record being edited shows what the user typed, not yet posted.
    if (isEditedRow(row)) {
        return mTable.fieldValue(name);
    }
    // The pending row lies past recordCount and shows blank until it is edited.
    if (row >= mTable.recordCount()) {
        return Value();
    }
    // A column that is not a field of the table is read as a lookup, and otherwise shows blank.
    if (const auto idx = mTable.def().fieldIndex(name)) {
        return mTable.rowValue(row, *idx);
    }
    if (const LookupDef* l = mTable.def().lookup(name)) {
        return mTable.lookupValue(*l, row);
    }
    return Value();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || !mTable.isOpen()) {
        return {};
    }
    const ColumnSpec& c = column(index.column());
    switch (role) {
        case Qt::DisplayRole: {
            const auto idx = mTable.def().fieldIndex(c.field);
            // Columns without a field index, such as lookups, are formatted with an empty picture.
            const std::string picture = idx ? mTable.def().fields[*idx].displayFormat : "";
            return QString::fromStdString(
                formatValue(valueAt(index.row(), index.column()), picture));
        }
        case Qt::EditRole: {
            const Value v = valueAt(index.row(), index.column());
            if (v.isBlank()) {
                return QString();
            }
            if (v.isText()) {
                return QString::fromStdString(cp1253::decode(v.textBytes()));
            }
            // Fifteen significant digits give the editor the stored number rather than the display
            // picture's rounding.
            return v.isInteger() ? QString::number(v.toInteger())
                                 : QString::number(v.toReal(), 'g', 15);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue((c.centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        case Qt::BackgroundRole: {
            const QColor colour = c.background();
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        default:
            return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const ColumnSpec& c = column(section);
    if (role == Qt::DisplayRole) {
        return c.title;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue((c.titleLeft ? Qt::AlignLeft : Qt::AlignHCenter) |
                                   Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when both its column and the table allow it.
    if (index.isValid() && !column(index.column()).readOnly && !mTable.readOnly()) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // Called from inside the view's commit of its editor, where a message box's event loop
    // may delete that editor: a refusal is told once the commit is over.
    std::string refusal;
    const Command entry{column(index.column()).field, CommandKind::Entry};
    // run returns false when the command aborts. A non-abort exception is kept as text and
    // rethrown as AbortError, so the runner sees an abort, while an AbortError passes through
    // unchanged.
    const bool stored = mCommands.run(entry, [&] {
        try {
            store(index, value);
        } catch (const AbortError&) {
            throw;
        } catch (const std::exception& e) {
            refusal = e.what();
            throw AbortError();
        }
    });
    if (!refusal.empty()) {
        // The refusal is captured by value, because the local string is gone by the time the timer
        // fires.
        QTimer::singleShot(0, this, [this, refusal] { mCommands.prompter().error(refusal); });
    }
    if (!stored) {
        return false;
    }
    // The whole row is reported changed, not only the edited cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void TableModel::store(const QModelIndex& index, const QVariant& value) {
    const ColumnSpec& c = column(index.column());
    // The pending row is already in Insert state and needs no move or edit. Another row is moved
    // to first when the pending row is shown or the table stands elsewhere.
    if (index.row() != pendingRow()) {
        if (mShowsPending || index.row() != mTable.currentRow()) {
            mTable.moveTo(index.row());  // posts the edit of another record first
        }
        mTable.edit();
    }
    if (const LookupDef* l = mTable.def().lookup(c.field)) {
        // A lookup column is edited through its key: the delegate hands the key over.
        mTable.field(l->keyField)
            .setValue(value.isNull() ? Value() : Value::integer(value.toInt()));
    } else {
        Field f = mTable.field(c.field);
        if (f.def()->isText()) {
            f.setString(value.toString().toStdString());
        } else {
            const Value typed = parseNumber(value.toString(), *f.def());
            // The parsed value is checked against the field's definition before it is set.
            requireTypedValue(*f.def(), typed);
            f.setValue(typed);
        }
    }
}

void TableModel::tableAboutToReset(const Table&) {
    // mResetting makes a repeated about-to-reset call begin only one model reset, and tableReset
    // ends it.
    if (!mResetting) {
        mResetting = true;
        mUpdating = true;
        beginResetModel();
    }
}

void TableModel::tableReset(const Table&) {
    // The counts are read afresh even when no reset was begun here.
    mRows = mTable.isOpen() ? mTable.recordCount() : 0;
    mShowsPending = mTable.state() == TableState::Insert;
    if (mResetting) {
        mResetting = false;
        endResetModel();
        mUpdating = false;
    }
    emit cursorMoved(currentRow());
}

namespace {

// Marks the model busy while a change is passed to the views.
class Updating {
public:
    // The earlier value is restored on exit, so a nested Updating leaves an outer one's flag set.
    explicit Updating(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~Updating() { mFlag = mWas; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

}  // namespace

void TableModel::rowInserted(const Table&, int row) {
    Updating updating(mUpdating);
    // While a pending row is shown, the inserted record is that pending one being posted, so the
    // row is moved rather than added.
    if (mShowsPending) {
        placePending(row);
        return;
    }
    beginInsertRows({}, row, row);
    ++mRows;
    endInsertRows();
}

void TableModel::placePending(int row) {
    // The record being inserted takes its place among the others.
    const int pending = mRows;
    // For example, with 10 records and the pending row at 10 posted to row 3, the row moves from
    // 10 to 3. Posted at 10 itself, nothing moves and rowCount stays 11. If beginMoveRows refuses,
    // only the counts change.
    const bool moves = row != pending && beginMoveRows({}, pending, pending, {}, row);
    ++mRows;
    mShowsPending = false;
    if (moves) {
        endMoveRows();
    }
    rowChanged(mTable, row);
}

void TableModel::rowRemoved(const Table&, int row) {
    Updating updating(mUpdating);
    beginRemoveRows({}, row, row);
    --mRows;
    endRemoveRows();
}

void TableModel::rowMoved(const Table&, int from, int to) {
    Updating updating(mUpdating);
    moveRow(from, to);
}

void TableModel::moveRow(int from, int to) {
    // Qt counts the destination before the move.
    if (from != to && beginMoveRows({}, from, from, {}, to > from ? to + 1 : to)) {
        endMoveRows();
    }
    rowChanged(mTable, to);
}

void TableModel::rowChanged(const Table&, int row) {
    // Rows outside the model, such as -1, are ignored.
    if (row >= 0 && row < rowCount()) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void TableModel::stateChanged(const Table&) {
    Updating updating(mUpdating);
    const bool pending = mTable.state() == TableState::Insert;
    // Entering Insert appends the pending row at mRows, and leaving it removes that row; any other
    // state change only redraws the current row.
    if (pending && !mShowsPending) {
        beginInsertRows({}, mRows, mRows);
        mShowsPending = true;
        endInsertRows();
    } else if (!pending && mShowsPending) {
        beginRemoveRows({}, mRows, mRows);
        mShowsPending = false;
        endRemoveRows();
    } else if (mTable.currentRow() >= 0) {
        rowChanged(mTable, mTable.currentRow());
    }
}

void TableModel::cursorChanged(const Table&) {
    emit cursorMoved(currentRow());
}

}  // namespace dravin
