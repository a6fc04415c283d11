#include "ui/manualopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "base/feedback.h"
#include "base/system/pathtext.h"
#include "settings/programdirectory.h"

namespace dravin {
namespace {

// Qt hands the file to xdg-open and learns nothing of its outcome, so the association is
// asked first where the desktop keeps one.
bool desktopHasProgramFor(const QString& file) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString query = QStandardPaths::findExecutable("xdg-mime");
    if (query.isEmpty()) {
        return !QStandardPaths::findExecutable("xdg-open").isEmpty();
    }
    QProcess process;
    process.start(query, {"query", "default", QMimeDatabase().mimeTypeForFile(file).name()});
    if (process.waitForFinished(5000) && process.exitCode() == 0) {
        return !process.readAllStandardOutput().trimmed().isEmpty();
    }
#else
    Q_UNUSED(file);
#endif
    return true;
}

bool desktopOpens(const QString& file) {
    return desktopHasProgramFor(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

DocumentOpener& opener() {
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
