/*
 * Runs test code without super-user rights and makes private mounts on POSIX. asUnprivilegedUser
 * gives the paths to nobody, forks, drops to that user in the child and turns the child's exit
 * status into a test result. ownMountNamespace enters a private mount namespace once per process.
 * ReadOnlyBind and ScratchMount call it before mounting and undo their mount with a lazy unmount
 * at scope end.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

namespace dravin::test {
namespace {

struct User {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

User unprivilegedUser() {
    User user;
    if (const passwd* pw = getpwnam("nobody")) {
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
    }
    return user;
}

void handOver(const std::filesystem::path& path, const User& user) {
    // lchown changes a symbolic link itself rather than its target, so a link inside the tree
    // changes its own owner only.
    if (::lchown(path.c_str(), user.uid, user.gid) != 0) {
        ADD_FAILURE() << "cannot hand " << path << " over: " << std::strerror(errno);
    }
    std::error_code ec;
    // symlink_status keeps a link to a directory from being descended into.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            ::lchown(entry.path().c_str(), user.uid, user.gid);
        }
    }
}

}  // namespace

bool hasSuperUserRights() {
    return ::geteuid() == 0;
}

void asUnprivilegedUser(const std::function<void()>& body,
                        const std::vector<std::filesystem::path>& handedOver) {
    if (!hasSuperUserRights()) {
        body();
        return;
    }
    const User user = unprivilegedUser();
    for (const auto& path : handedOver) {
        handOver(path, user);
    }
    // Buffered output is flushed before fork so the child does not write the parent's pending text
    // a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        // The groups and group id are changed first, because once setuid drops root the process
        // may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
            std::fprintf(stderr, "cannot become user %u: %s\n", unsigned(user.uid),
                         std::strerror(errno));
            std::fflush(nullptr);
            ::_exit(2);
        }
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected exception: " << e.what();
        }
        // _exit skips the exit handlers and test teardown the child shares with the parent. The
        // child prints its own failures, and the parent learns of them only through exit code 1.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it, so status comes from the child's actual end.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as user " << user.uid << " failed (status " << status << ")";
}

bool ownMountNamespace() {
    // The static runs the lambda once per process, so later calls return the first answer without
    // unsharing again.
    static const bool entered = [] {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWNS) != 0) {
            // Without the right to a plain mount namespace, a new user namespace grants it, with
            // the calling user mapped to user 0 inside.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return false;
            }
            // setgroups has to be denied before gid_map can be written by a user without rights.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Making every mount private stops mounts made here from propagating to the rest of the
        // machine.
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return entered;
}

ReadOnlyBind::ReadOnlyBind(const std::filesystem::path& dir) : mDir(dir) {
    if (!ownMountNamespace()) {
        mReason = "no mount namespace can be made here";
        return;
    }
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        mReason = std::string("no bind mount can be made here: ") + std::strerror(errno);
        return;
    }
    // A bind mount ignores MS_RDONLY when first made, so read-only takes a second remount. If that
    // fails, the bind is detached again.
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        mReason =
            std::string("a bind mount cannot be made read-only here: ") + std::strerror(errno);
        umount2(dir.c_str(), MNT_DETACH);
        return;
    }
    mActive = true;
}

ReadOnlyBind::~ReadOnlyBind() {
    if (mActive) {
        umount2(mDir.c_str(), MNT_DETACH);
    }
}

ScratchMount::ScratchMount(const std::filesystem::path& dir, const char* size)
    : mDir(dir), mSize(size) {
    if (!ownMountNamespace()) {
        mReason = "no mount namespace can be made here";
        return;
    }
    const std::string options = "size=" + mSize;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        mReason = std::string("no file system can be mounted here: ") + std::strerror(errno);
        return;
    }
    mActive = true;
}

ScratchMount::~ScratchMount() {
    if (mActive) {
        umount2(mDir.c_str(), MNT_DETACH);
    }
}

std::optional<std::string> ScratchMount::setReadOnly(bool readOnly) {
    const std::string options = "size=" + mSize;
    // The remount repeats the size option so the tmpfs keeps the size it was made with.
    if (mount(nullptr, mDir.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
              options.c_str()) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> fullDevice() {
    return "/dev/full";
}

}  // namespace dravin::test
