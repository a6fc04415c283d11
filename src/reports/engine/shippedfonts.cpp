/*
 * Registers the .ttf files in the fonts folder beside the executable with Qt, once per process.
 * When at least one file registers, each designed family the system lacks is mapped to a
 * metric-compatible Liberation family.
 */
#include "reports/engine/shippedfonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include "base/system/pathtext.h"
#include "base/system/process.h"

namespace dravin {

void useShippedFonts() {
    // A function-local static runs its initialiser only once, so later calls do nothing.
    static const bool done = [] {
        const auto folder = systemprocess::executablePath().parent_path() / "fonts";
        const QDir fonts(QString::fromStdString(utf8Of(folder)));
        bool added = false;
        for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            // The call comes before "|| added", so every file is registered even after one has
            // succeeded.
            added = QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0 || added;
        }
        // With nothing registered, no substitutions are made.
        if (!added) {
            return true;
        }
        // Metric-compatible stand-ins: the same text takes the same room.
        static const char* const kStandIns[][2] = {{"Arial", "Liberation Sans"},
                                                   {"Courier New", "Liberation Mono"},
                                                   {"Times New Roman", "Liberation Serif"}};
        const QStringList families = QFontDatabase::families();
        for (const auto& [designed, standIn] : kStandIns) {
            // A substitution is added only when the family is absent from the font database,
            // compared without regard to letter case.
            if (!families.contains(QLatin1String(designed), Qt::CaseInsensitive)) {
                QFont::insertSubstitution(QLatin1String(designed), QLatin1String(standIn));
            }
        }
        return true;
    }();
    (void)done;
}

}  // namespace dravin
