#include "ui/qtfiletrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dravin {
namespace {

QString toQt(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

}  // namespace

std::optional<std::filesystem::path> QtFileTrash::moveToTrash(const std::filesystem::path& file) {
    QString inTrash;
    if (!QFile::moveToTrash(toQt(file), &inTrash)) {
        return std::nullopt;
    }
    return std::filesystem::path(inTrash.toStdString());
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
