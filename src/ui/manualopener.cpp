/*
 * Finds the manual files in the DOC folder of the program directory and opens one through a
 * replaceable DocumentOpener. A missing file, or a failed open, is reported through the prompter.
 */
#include "ui/manualopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/feedback.h"
#include "base/system/pathtext.h"
#include "settings/programdirectory.h"
#include "ui/system/documentprogram.h"

namespace dravin {
namespace {

bool desktopOpens(const QString& file) {
    // When the desktop has no program for the file, openUrl is never called and the result is
    // false.
    return desktopHasProgramFor(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

DocumentOpener& opener() {
    // This function-local static starts as desktopOpens; setDocumentOpener assigns into it, and an
    // empty function restores desktopOpens.
    static DocumentOpener o = desktopOpens;
    return o;
}

}  // namespace

QString manualPath(const char* fileName) {
    const QString dir = QString::fromStdString(utf8Of(programDirectory()));
    return QDir(dir).filePath(QString("DOC/") + fileName);
}

void setDocumentOpener(DocumentOpener o) {
    opener() = o ? std::move(o) : DocumentOpener(desktopOpens);
}

void openManual(const QString& file, Prompter& prompter) {
    // Native separators are used only in the message text; the check and the opener get the path
    // as given.
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile()) {
        prompter.inform(("Το βιβλίο του προγράμματος " + shown + " δεν βρέθηκε.").toStdString());
    } else if (!opener()(file)) {
        prompter.inform(("Δεν υπάρχει σε αυτόν τον υπολογιστή πρόγραμμα που να ανοίγει το αρχείο " +
                         shown + ".")
                            .toStdString());
    }
}

}  // namespace dravin
