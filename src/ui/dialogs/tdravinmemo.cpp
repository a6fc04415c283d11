/*
 * Edits the record's Notes1 text in a plain-text box. The stored text uses CR LF line ends and the
 * box uses LF, so shownText converts on load and storedText converts on save. mLoaded keeps the
 * shown form, letting storeEdits write only when the text has changed. addLine appends a line
 * after the current text.
 */
#include "ui/dialogs/tdravinmemo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/errors.h"
#include "base/feedback.h"
#include "study/tdravindatat.h"
#include "ui/helpsystem.h"

namespace dravin {

namespace {

QString shownText(const std::string& stored) {
    QString text = QString::fromStdString(stored);
    // CR LF is replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb"; a lone CR left after
    // that also becomes LF.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

std::string storedText(QString shown) {
    // Every LF becomes CR LF, so "a\nb" is stored as "a\r\nb".
    shown.replace('\n', "\r\n");
    return shown.toStdString();
}

}  // namespace

TDravinMemo::TDravinMemo(TDravinDataT& data, Prompter& prompter, QWidget* owner)
    : GeneralDataDialog(data, prompter, owner), DBMemo1(new QPlainTextEdit(Panel1)) {
    setObjectName("TDravinMemo");
    resize(560, 320);
    mGenData.open();
    mGenData.edit();
    setWindowTitle("Σημειώσεις");
    CloseBtn->setText("Επ/φή");
    HelpBtn->setText("Βοήθεια");
    DBMemo1->setObjectName("DBMemo1");
    // Tab moves focus instead of inserting a tab character.
    DBMemo1->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBMemo1);
    mLoaded = shownText(mGenData.field("Notes1").asString());
    DBMemo1->setPlainText(mLoaded);
}

TDravinMemo::~TDravinMemo() {
    saveOnRelease();  // released without having been closed
}

void TDravinMemo::addLine(const QString& line) {
    QString text = DBMemo1->toPlainText();
    // A newline is added only when the text is non-empty and lacks one: addLine("x") on "a" gives
    // "a\nx\n", and on "" gives "x\n".
    if (!text.isEmpty() && !text.endsWith('\n')) {
        text += '\n';
    }
    DBMemo1->setPlainText(text + line + '\n');
}

void TDravinMemo::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("InData_06");
}

void TDravinMemo::storeEdits() {
    const QString text = DBMemo1->toPlainText();
    if (text != mLoaded) {
        mGenData.field("Notes1").setString(storedText(text));
        // Updating mLoaded makes a second storeEdits with no further typing write nothing.
        mLoaded = text;
    }
}

}  // namespace dravin
