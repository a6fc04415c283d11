#pragma once

#include <QString>

namespace dravin {

// Whether the desktop has a program that opens the file, asked before handing it over:
// Qt hands a file to the desktop and learns little of the outcome.
bool desktopHasProgramFor(const QString& file);

}  // namespace dravin
