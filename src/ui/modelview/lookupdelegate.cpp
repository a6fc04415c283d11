#include "ui/modelview/lookupdelegate.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <optional>
#include <string>

#include "engine/table.h"
#include "text/cp1253.h"
#include "text/greekcollation.h"

namespace dravin {
namespace {

// The typed words in the code page of the names; none for text it cannot hold, which
// matches no name.
std::optional<std::string> searchWords(const QString& typed) {
    const std::string utf8 = typed.toStdString();
    return cp1253::canEncode(utf8) ? std::optional(cp1253::encode(utf8)) : std::nullopt;
}

std::optional<int> rankOf(const std::optional<std::string>& words, const QString& name) {
    return words ? wordSearchRank(*words, cp1253::encode(name.toStdString())) : std::nullopt;
}

// The names of a list that every word typed begins a word of, regardless of case and
// accent ("β ορ" keeps "Β' Όροφος"), the best matches first and otherwise in list order.
class WordSearchModel final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void search(const QString& typed) {
        mTyped = searchWords(typed);
        invalidate();
        sort(0);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return rankOf(mTyped, sourceModel()->index(row, 0, parent).data().toString()).has_value();
    }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const auto l = rankOf(mTyped, left.data().toString()).value_or(0);
        const auto r = rankOf(mTyped, right.data().toString()).value_or(0);
        return l != r ? l < r : left.row() < right.row();
    }

private:
    std::optional<std::string> mTyped;
};

// The list's row of a name the search shows.
int listRow(const QCompleter* completer, const WordSearchModel* search, const QModelIndex& shown) {
    QModelIndex index = shown;
    if (index.model() == completer->completionModel()) {
        index = static_cast<QAbstractProxyModel*>(completer->completionModel())->mapToSource(index);
    }
    return search->mapToSource(index).row();
}

// The keys that end an entry, pressed while the names found are shown and none is picked:
// the completer would hand them to the field alone, past the grid, and the entry would
// need a second press. They go to the editor, as when no list is shown.
class EndKeysToEditor final : public QObject {
public:
    EndKeysToEditor(QWidget* editor, QWidget* popup) : QObject(popup), mEditor(editor) {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Asked of the type only for a key: the popup's last events come while it is being
        // destroyed, when it is no item view any more.
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* popup = qobject_cast<QAbstractItemView*>(watched);
        if (!popup || popup->currentIndex().isValid()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                popup->hide();
                if (!mEditor) {
                    return true;
                }
                QCoreApplication::postEvent(
                    mEditor, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers()));
                return true;
            default:
                return false;
        }
    }

private:
    QPointer<QWidget> mEditor;
};

// Typing in the field searches the list by words and shows the names found; Return
// takes the one picked there, else the first.
void searchByWords(QComboBox* combo) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* search = new WordSearchModel(combo);
    search->setSourceModel(combo->model());
    auto* completer = new QCompleter(search, combo);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(combo->maxVisibleItems());
    combo->setCompleter(completer);
    new EndKeysToEditor(combo, completer->popup());
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), combo,
                     [combo, completer, search](const QModelIndex& shown) {
                         const int row = listRow(completer, search, shown);
                         if (row >= 0) {
                             combo->setCurrentIndex(row);
                         }
                     });
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [combo, completer, search](const QString& typed) {
                         search->search(typed);
                         if (search->rowCount() == 0) {
                             completer->popup()->hide();
                             return;
                         }
                         // Nothing highlighted: a highlighted name would replace the typing.
                         completer->complete();
                     });
}

// The list's row the field's text stands for: the current name, else the best name the
// words typed find, first in the search's order; -1 for none, and for a field left empty.
int chosenRow(const QComboBox* combo) {
    const QString typed = combo->currentText();
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == typed) {
        return combo->currentIndex();
    }
    auto* search = dynamic_cast<WordSearchModel*>(
        combo->findChild<QSortFilterProxyModel*>(QString(), Qt::FindDirectChildrenOnly));
    if (typed.trimmed().isEmpty() || !search) {
        return -1;
    }
    search->search(typed);
    return search->rowCount() > 0 ? search->mapToSource(search->index(0, 0)).row() : -1;
}

}  // namespace

LookupDelegate::LookupDelegate(Table& source, const char* keyField, const char* nameField,
                               int visibleRows, QObject* parent)
    : GridDelegate(parent),
      mSource(source),
      mKeyField(keyField),
      mNameField(nameField),
      mVisibleRows(visibleRows) {}

QWidget* LookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(mVisibleRows);
    // Styles that open a plain list over the field ignore the number of visible rows;
    // this list drops below it and keeps to that number.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (!mSource.isOpen()) {
        return combo;
    }
    const int key = *mSource.def().fieldIndex(mKeyField);
    const int name = *mSource.def().fieldIndex(mNameField);
    for (int row = 0; row < mSource.recordCount(); ++row) {
        const Value k = mSource.rowValue(row, key);
        if (k.isBlank()) {
            continue;
        }
        combo->addItem(
            QString::fromStdString(cp1253::decode(mSource.rowValue(row, name).textBytes())),
            QVariant(k.toInteger()));
    }
    searchByWords(combo);
    return combo;
}

void LookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
    combo->lineEdit()->selectAll();  // what is typed searches afresh
}

void LookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const int chosen = chosenRow(combo);
    if (chosen < 0) {
        return;  // nothing found: the record keeps what it had
    }
    const QVariant key = combo->itemData(chosen);
    const int keyIndex = *mSource.def().fieldIndex(mKeyField);
    const int row = mSource.locate(keyIndex, Value::integer(key.toInt()));
    if (row >= 0) {
        try {
            mSource.moveTo(row);
        } catch (const std::exception&) {
            // Only where the list stands; the key below is what counts.
        }
    }
    model->setData(index, key, Qt::EditRole);
}

}  // namespace dravin
