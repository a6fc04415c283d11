#pragma once

#include <QFrame>
#include <string>

class QToolButton;

namespace dravin {

class CommandRunner;
class Table;

// The row of record buttons over a table (first, prior, next, last, insert, delete, edit,
// post, cancel), named as the tests and the help know them. Each button runs as a
// command of its window, which settles the grids around it.
class RecordNavigator : public QFrame {
    Q_OBJECT
public:
    RecordNavigator(CommandRunner& commands, QWidget* parent);

    // The table the buttons work on; none, and they do nothing.
    void setTable(Table* table) noexcept { mTable = table; }
    // Asked before a record is deleted; an empty text deletes without a question.
    void setDeleteQuestion(std::string question) { mDeleteQuestion = std::move(question); }
    // Only the moves (first to last) are shown unless the edit buttons are too.
    void showEditButtons(bool shown);
    void setButtonSize(const QSize& size);
    QToolButton* button(const char* name) const;

private:
    void removeRecord();

    CommandRunner& mCommands;
    Table* mTable = nullptr;
    std::string mDeleteQuestion;
};

}  // namespace dravin
