#pragma once

namespace dravin {

// The fonts the program folder ships (fonts/ beside the executable) join the system's,
// and stand in for the families the tables and windows name where the system lacks them
// (a fresh Windows under Wine has no Arial). Without such a folder nothing changes: on
// Linux fontconfig gives the stand-ins. Once Qt's application object exists.
void useShippedFonts();

}  // namespace dravin
