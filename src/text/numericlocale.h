#pragma once

namespace dravin {

// Number texts written or read through the C library (libxlsxwriter's cells, shapelib's
// and pxlib's fields, printf and strtod of our own) keep the decimal point whatever the
// user's system: Qt takes the C library's locale from the environment when its
// application object starts (a Greek system's has a decimal comma), so each program
// calls this once Qt has started, before any of that work.
void useCNumberTexts() noexcept;

}  // namespace dravin
