/*
 * Sets the window font from the number stored under MAIN, FONT in the default settings, starting
 * from 0.
 */
#include "entry/loadtimesettings.h"

#include <QString>

#include "settings/inifile.h"
#include "ui/standardlook.h"

namespace dravin {

void applyLoadTimeSettings() {
    std::int32_t font = 0;
    DefaultIniExchangeInteger("MAIN", "FONT", font, false);
    setWindowFontName(QString::fromStdString(windowFontName(font)));
}

}  // namespace dravin
