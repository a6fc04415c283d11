#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dravin::test {

// Another program run by a test: its standard input and output are pipes, and every
// wait on it ends after a time-out, so a stuck child fails the test instead of hanging.
// Its standard error goes to errorFile when one is given, else where the test's goes.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> argv,
                          const std::filesystem::path& errorFile = {});
    ~ChildProcess();  // kills the child if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the child writes, without its end; nothing at end of output or
    // after the time-out.
    std::optional<std::string> readLine(int timeoutMs = 20000);
    void closeInput();
    void kill();
    // The status waitpid() gives (on Windows the exit code), or nothing when the child did
    // not end in time (it is killed then).
    std::optional<int> waitStatus(int timeoutMs = 20000);
    // The exit code, or -1 when the child was killed or did not end in time.
    int wait(int timeoutMs = 20000);

private:
    // Up to size bytes of the child's output, waiting at most timeoutMs; 0 at its end or
    // after the time-out.
    std::size_t readSome(char* buffer, std::size_t size, int timeoutMs);

    // A process id and file descriptors, or Windows HANDLEs.
    std::intptr_t mProcess = -1;
    std::intptr_t mIn = -1;
    std::intptr_t mOut = -1;
    bool mKilled = false;
    std::string mPending;
};

// Runs the program (argv[0]) to its end with its standard output and error written to the
// files (created anew); its exit code, -1 when it was killed, nothing when it cannot start.
std::optional<int> runProgram(std::vector<std::string> argv, const std::filesystem::path& out,
                              const std::filesystem::path& err);

// Standard output of a shell command line, which must succeed.
std::string commandOutput(const std::string& command);

// Whether commandOutput() reaches the build machine's tools (python3, pdftotext): a test
// built for Windows runs under Wine, where a Linux program cannot be started.
bool reachesBuildMachineTools();
#define DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS()    \
    if (!::dravin::test::reachesBuildMachineTools()) \
    GTEST_SKIP() << "the build machine's tools (python3, pdftotext) cannot be started here"

// Whether inForkedChild() can run anything: Windows has no fork.
bool canFork();

// Runs work in a forked child, which may also end as if killed (_exit), and tells whether
// it succeeded; false where the system cannot fork.
bool inForkedChild(const std::function<bool()>& work);

// Runs work where the files it opens and closes cannot drop this process's locks on them,
// and tells whether it succeeded: in a forked child where a lock belongs to the process
// (POSIX), here where it belongs to the handle that took it (Windows).
bool runApartFromLocks(const std::function<bool()>& work);

// The running test program's own executable.
std::filesystem::path ownExecutable();

}  // namespace dravin::test
