/*
 * Starts programs for tests on POSIX and talks to them through pipes. ChildProcess spawns a
 * program with its standard input and output on pipes, and can send its standard error to a file.
 * A test writes to the input, reads with readSome, closes the input and then waits. waitStatus
 * reaps the child and sets the stored pid to -1, and the destructor and kill check that value
 * before they signal. The free functions run a program with its output sent to files, capture the
 * output of a shell command, or run work in a forked child.
 */
#include "support/childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dravin::test {

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::filesystem::path& errorFile) {
    int in[2], out[2];
    // The child reads in[0] and writes out[1], and the parent keeps in[1] and out[0].
    if (pipe(in) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (pipe(out) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // The child keeps only its copies on descriptors 0 and 1. If it still held in[1], closing our
    // write end would not give it end of input.
    for (int fd : {in[0], in[1], out[0], out[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn takes args[0] as a path and does not search PATH. The char pointers point into
    // argv, which outlives the call.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent then closes its copies of the child's ends, on success or failure. Without this,
    // out[0] would not report end of stream once the child exits.
    mProcess = rc == 0 ? pid : -1;
    ::close(in[0]);
    ::close(out[1]);
    mIn = in[1];
    mOut = out[0];
    if (rc != 0) {
        ::close(static_cast<int>(mIn));
        ::close(static_cast<int>(mOut));
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    closeInput();
    if (mOut >= 0) {
        ::close(static_cast<int>(mOut));
    }
    // Kills the child and reaps it, so no zombie is left, whether or not the child had already
    // finished.
    if (mProcess > 0) {
        ::kill(static_cast<pid_t>(mProcess), SIGKILL);
        waitpid(static_cast<pid_t>(mProcess), nullptr, 0);
    }
}

std::size_t ChildProcess::readSome(char* buffer, std::size_t size, int timeoutMs) {
    pollfd p{static_cast<int>(mOut), POLLIN, 0};
    // Returns 0 on time-out or poll failure, and a negative timeoutMs waits with no limit. After
    // the child closes its output, read gives 0, so end of stream also returns 0.
    if (poll(&p, 1, timeoutMs) <= 0) {
        return 0;
    }
    const ssize_t n = ::read(static_cast<int>(mOut), buffer, size);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void ChildProcess::closeInput() {
    if (mIn >= 0) {
        ::close(static_cast<int>(mIn));
        mIn = -1;
    }
}

void ChildProcess::kill() {
    // Only sends the signal. The child is reaped later by waitStatus or the destructor.
    if (mProcess > 0) {
        ::kill(static_cast<pid_t>(mProcess), SIGKILL);
    }
}

std::optional<int> ChildProcess::waitStatus(int timeoutMs) {
    if (mProcess <= 0) {
        return std::nullopt;
    }
    // Polls with WNOHANG about once a millisecond until the deadline, and retries after EINTR.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(static_cast<pid_t>(mProcess), &status, WNOHANG);
        if (r == static_cast<pid_t>(mProcess)) {
            mProcess = -1;
            return status;
        }
        // On time-out or a waitpid error, the child is killed and reaped, and no status is
        // returned.
        if ((r < 0 && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            ::kill(static_cast<pid_t>(mProcess), SIGKILL);
            waitpid(static_cast<pid_t>(mProcess), nullptr, 0);
            mProcess = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ChildProcess::wait(int timeoutMs) {
    const auto status = waitStatus(timeoutMs);
    // Only a normal exit gives its code, so exit(3) gives 3. Death by a signal, including after
    // kill(), or a time-out gives -1.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::string commandOutput(const std::string& command) {
    std::string text;
    // The command runs through the shell. If popen fails, the result is empty text with no test
    // failure. A nonzero close status marks the test failed but still returns what was read.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return text;
}

std::optional<int> runProgram(std::vector<std::string> argv, const std::filesystem::path& out,
                              const std::filesystem::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool reachesBuildMachineTools() {
    return true;
}

bool canFork() {
    return true;
}

bool inForkedChild(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips exit handlers and static destructors in the child, and the result goes back
        // as exit status 0 or 1.
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    // False when fork fails (child is -1), when the child ends by a signal, or when work returned
    // false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool runApartFromLocks(const std::function<bool()>& work) {
    return inForkedChild(work);
}

std::filesystem::path ownExecutable() {
    // Resolves the /proc link to the running executable. canonical throws if that link cannot be
    // resolved.
    return std::filesystem::canonical("/proc/self/exe");
}

}  // namespace dravin::test
