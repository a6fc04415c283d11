#include "ui/qtfiletrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/system/pathtext.h"

namespace dravin {
namespace {

QString toQt(const std::filesystem::path& p) {
    return QString::fromStdString(utf8Of(p));
}

}  // namespace

std::optional<std::filesystem::path> QtFileTrash::moveToTrash(const std::filesystem::path& file) {
    // Qt makes the trash inside the user's data folder but not that folder itself, which a
    // new account may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // Where no trash folder can be made, Qt 6.4 still "trashes" into the folders "files"
    // and "info" of the working directory and reports success: such a move is undone.
    const QDir here;
    const bool hadFiles = here.exists(QStringLiteral("files"));
    const bool hadInfo = here.exists(QStringLiteral("info"));
    QString inTrash;
    if (!QFile::moveToTrash(toQt(file), &inTrash)) {
        return std::nullopt;
    }
    if (QDir::isRelativePath(inTrash)) {
        putBack(pathFromUtf8(QFileInfo(inTrash).absoluteFilePath().toStdString()), file);
        if (!hadFiles) {
            here.rmdir(QStringLiteral("files"));
        }
        if (!hadInfo) {
            here.rmdir(QStringLiteral("info"));
        }
        return std::nullopt;
    }
    return pathFromUtf8(inTrash.toStdString());
}

bool QtFileTrash::putBack(const std::filesystem::path& inTrash,
                          const std::filesystem::path& original) {
    if (!QFile::rename(toQt(inTrash), toQt(original))) {
        return false;
    }
    // A freedesktop.org trash keeps a note beside its "files" folder that would outlive the
    // file it describes.
    const QFileInfo moved(toQt(inTrash));
    QDir trash = moved.dir();
    if (trash.dirName() == QLatin1String("files") && trash.cdUp()) {
        QFile::remove(trash.filePath(QStringLiteral("info/%1.trashinfo").arg(moved.fileName())));
    }
    return true;
}

}  // namespace dravin
