#pragma once

#include <QString>
#include <functional>

namespace dravin {

class Prompter;

// The program's manual: the PDF and the editable copy (OpenDocument text, which word
// processors open) in the DOC folder of the program directory.
inline constexpr const char* kManualPdf = "winDravinBook.pdf";
inline constexpr const char* kManualEditable = "winDravinBook.odt";

QString manualPath(const char* fileName);

// Hands a file to the program the desktop associates with its type; false when there is
// none. Tests put their own in place; an empty one restores the desktop's.
using DocumentOpener = std::function<bool(const QString& file)>;
void setDocumentOpener(DocumentOpener opener);

// Opens the manual file; a missing file, or a desktop without a program for it, is told in
// one sentence.
void openManual(const QString& file, Prompter& prompter);

}  // namespace dravin
