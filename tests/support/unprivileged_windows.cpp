#include "support/unprivileged.h"

#include <gtest/gtest.h>

// Windows has no switch to another user without a password, no user who writes past file
// permissions, and no mount namespaces: a test that needs one skips.
namespace dravin::test {

void asUnprivilegedUser(const std::function<void()>&, const std::vector<std::filesystem::path>&) {
    GTEST_SKIP() << "file permissions that deny the owner reading or writing are POSIX's";
}

bool hasSuperUserRights() {
    return false;
}

bool ownMountNamespace() {
    return false;
}

ReadOnlyBind::ReadOnlyBind(const std::filesystem::path& dir) : mDir(dir) {
    mReason = "Windows has no bind mounts";
}

ReadOnlyBind::~ReadOnlyBind() = default;

ScratchMount::ScratchMount(const std::filesystem::path& dir, const char* size)
    : mDir(dir), mSize(size) {
    mReason = "Windows has no mount namespaces";
}

ScratchMount::~ScratchMount() = default;

std::optional<std::string> ScratchMount::setReadOnly(bool) {
    return mReason;
}

std::optional<std::filesystem::path> fullDevice() {
    return std::nullopt;
}

}  // namespace dravin::test
