/*
 * Asks xdg-mime for the default handler of the file's MIME type. Where xdg-mime is missing,
 * whether xdg-open exists decides alone.
 */
#include "ui/system/documentprogram.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace dravin {

// The association xdg-open would follow, where the desktop keeps one.
bool desktopHasProgramFor(const QString& file) {
    const QString query = QStandardPaths::findExecutable("xdg-mime");
    if (query.isEmpty()) {
        return !QStandardPaths::findExecutable("xdg-open").isEmpty();
    }
    QProcess process;
    process.start(query, {"query", "default", QMimeDatabase().mimeTypeForFile(file).name()});
    // A query that does not finish within 5000 ms, or that fails, answers true and leaves the
    // outcome to the open itself.
    if (process.waitForFinished(5000) && process.exitCode() == 0) {
        return !process.readAllStandardOutput().trimmed().isEmpty();
    }
    return true;
}

}  // namespace dravin
