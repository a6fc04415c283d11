/*
 * Keeps the single PrintSettings object, which is made on the first call to instance.
 */
#include "reports/printsettings.h"

namespace dravin {

PrintSettings& PrintSettings::instance() {
    static PrintSettings settings;
    return settings;
}

}  // namespace dravin
