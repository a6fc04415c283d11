/*
 * Turns the errno of a failed write into a Greek reason for the user. A full disk or a read-only
 * file or folder is named plainly, and any other errno gets the system's generic message.
 */
#include "engine/writefailure.h"

#include <cerrno>
#include <system_error>

namespace dravin {

bool isDiskFull(int error) noexcept {
#ifdef EDQUOT
    return error == ENOSPC || error == EDQUOT;
#else
    return error == ENOSPC;  // no disk quotas
#endif
}

bool isReadOnly(int error) noexcept {
    return error == EROFS || error == EACCES || error == EPERM;
}

std::string writeFailureReason(int error) {
    if (isDiskFull(error)) {
        return "ο δίσκος είναι γεμάτος";
    }
    if (isReadOnly(error)) {
        return "το αρχείο ή ο φάκελός του είναι μόνο για ανάγνωση";
    }
    return std::generic_category().message(error);
}

}  // namespace dravin
