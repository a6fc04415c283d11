/*
 * Asks the shell's file associations for the executable registered for the file's extension.
 */
#include "ui/system/documentprogram.h"

#include <QFileInfo>

#include "base/system/windows/windowsapi.h"

#include <shlwapi.h>

namespace dravin {

// The program Explorer would open the file's type with.
bool desktopHasProgramFor(const QString& file) {
    const std::wstring extension = (QStringLiteral(".") + QFileInfo(file).suffix()).toStdWString();
    DWORD size = 0;
    const HRESULT found = ::AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_EXECUTABLE,
                                              extension.c_str(), nullptr, nullptr, &size);
    // With no output buffer, only the length is asked for. S_FALSE, or a success with a nonzero
    // length, means an executable is registered.
    return found == S_FALSE || (SUCCEEDED(found) && size > 0);
}

}  // namespace dravin
