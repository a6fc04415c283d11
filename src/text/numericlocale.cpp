/*
 * Sets the C library's numeric locale to "C" for point-decimal number texts.
 */
#include "text/numericlocale.h"

#include <clocale>

namespace dravin {

void useCNumberTexts() noexcept {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace dravin
