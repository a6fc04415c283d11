/*
 * Windows versions of the child-process helpers. ChildProcess starts a program with
 * CreateProcessW, feeds its standard input and reads its standard output through anonymous pipes.
 * The free functions run a program with output sent to files, capture a command's output through
 * cmd.exe, or report that forking is not available. Handles are kept as std::intptr_t, with -1
 * meaning none, and closeHandle resets them to -1, so closing twice does nothing. After any wait,
 * waitStatus closes the process handle, so later calls return no status.
 */
#include "support/childprocess.h"

#include "base/system/windows/windowsapi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "base/system/pathtext.h"

namespace dravin::test {
namespace {

HANDLE handle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

void closeHandle(std::intptr_t& h) {
    if (h != -1) {
        ::CloseHandle(handle(h));
        h = -1;
    }
}

// One argument as the C library of the child splits its command line back.
std::wstring quoted(const std::wstring& arg) {
    // An argument with no space, tab or quote passes unchanged. An empty argument becomes "" so
    // that it still counts as an argument.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes stay literal unless a quote follows them. Before a quote they are doubled
        // and one more escapes the quote, so x"y becomes "x\"y".
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

std::wstring commandLineOf(const std::vector<std::string>& argv) {
    std::wstring commandLine;
    for (const auto& a : argv) {
        // Each argument is converted from UTF-8, quoted as needed and joined to the others by
        // single spaces.
        commandLine += (commandLine.empty() ? L"" : L" ") + quoted(pathFromUtf8(a).wstring());
    }
    return commandLine;
}

// Starts argv with the standard handles given, which the child inherits.
bool start(const std::vector<std::string>& argv, HANDLE in, HANDLE out, HANDLE err,
           PROCESS_INFORMATION& info) {
    // CreateProcessW may write into the command line, so it is kept in a mutable wstring.
    std::wstring commandLine = commandLineOf(argv);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    const std::wstring program = pathFromUtf8(argv[0]).wstring();
    // Giving the program as the application name means PATH is not searched. Inheriting handles
    // passes the three standard handles to the child, and with them any other inheritable handle.
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &info)) {
        return false;
    }
    ::CloseHandle(info.hThread);
    return true;
}

HANDLE createInherited(const std::filesystem::path& file) {
    // Inheritable, so the handle can become a child's standard handle. The file is created or
    // truncated and shared for reading and writing. Returns INVALID_HANDLE_VALUE on failure.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::filesystem::path& errorFile) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childIn = nullptr, ourIn = nullptr, ourOut = nullptr, childOut = nullptr;
    // Both pipes are created inheritable, and our ends are then made non-inheritable. The child
    // then holds only its own ends, so closing ourIn gives it end of input.
    if (!::CreatePipe(&childIn, &ourIn, &inherited, 0)) {
        throw std::runtime_error("pipe failed");
    }
    if (!::CreatePipe(&ourOut, &childOut, &inherited, 0)) {
        ::CloseHandle(childIn);
        ::CloseHandle(ourIn);
        throw std::runtime_error("pipe failed");
    }
    ::SetHandleInformation(ourIn, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(ourOut, HANDLE_FLAG_INHERIT, 0);
    // Standard error defaults to ours. If the error file cannot be created, it stays ours and no
    // failure is reported.
    HANDLE childErr = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE errorHandle = nullptr;
    if (!errorFile.empty()) {
        errorHandle = createInherited(errorFile);
        if (errorHandle != INVALID_HANDLE_VALUE) {
            childErr = errorHandle;
        }
    }
    PROCESS_INFORMATION info{};
    // Once started, the child has its own copies of its ends, so the parent closes its handles to
    // them and to the error file. Otherwise reading ourOut would not see end of stream when the
    // child exits.
    const bool started = start(argv, childIn, childOut, childErr, info);
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    if (errorHandle != nullptr && errorHandle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(errorHandle);
    }
    mIn = reinterpret_cast<std::intptr_t>(ourIn);
    mOut = reinterpret_cast<std::intptr_t>(ourOut);
    if (!started) {
        closeHandle(mIn);
        closeHandle(mOut);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    // The process handle is stored only after a successful start. On failure, both pipe ends are
    // closed before the throw.
    mProcess = reinterpret_cast<std::intptr_t>(info.hProcess);
}

ChildProcess::~ChildProcess() {
    closeInput();
    closeHandle(mOut);
    // Terminates the process with exit code 1 and waits for it to end before closing its handle.
    if (mProcess != -1) {
        ::TerminateProcess(handle(mProcess), 1);
        ::WaitForSingleObject(handle(mProcess), INFINITE);
        closeHandle(mProcess);
    }
}

// Anonymous pipes cannot be waited on: look whether bytes are there until the time-out.
std::size_t ChildProcess::readSome(char* buffer, std::size_t size, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(handle(mOut), nullptr, 0, nullptr, &available, nullptr)) {
            return 0;  // the child closed its end
        }
        if (available > 0) {
            DWORD n = 0;
            // Reading no more than is available keeps ReadFile from blocking. For example, size
            // 4096 with 10 bytes waiting reads 10.
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, available));
            return ::ReadFile(handle(mOut), buffer, wanted, &n, nullptr) ? n : 0;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ChildProcess::closeInput() {
    closeHandle(mIn);
}

void ChildProcess::kill() {
    if (mProcess != -1) {
        // mKilled stays true once any termination succeeds. kill does not wait for the process.
        mKilled = ::TerminateProcess(handle(mProcess), 1) || mKilled;
    }
}

std::optional<int> ChildProcess::waitStatus(int timeoutMs) {
    if (mProcess == -1) {
        return std::nullopt;
    }
    std::optional<int> status;
    // On time-out, the process is terminated and waited for, and no status is returned.
    if (::WaitForSingleObject(handle(mProcess), static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
        DWORD code = 0;
        ::GetExitCodeProcess(handle(mProcess), &code);
        // The exit code is returned as it is, not as an encoded wait status.
        status = static_cast<int>(code);
    } else {
        ::TerminateProcess(handle(mProcess), 1);
        ::WaitForSingleObject(handle(mProcess), INFINITE);
    }
    closeHandle(mProcess);
    return status;
}

int ChildProcess::wait(int timeoutMs) {
    const auto status = waitStatus(timeoutMs);
    // A terminated process reports exit code 1, which cannot be told apart from a real exit 1, so
    // a kill gives -1.
    return status && !mKilled ? *status : -1;
}

// cmd.exe runs the command; programs of the Linux side, which some tests read their
// output with, are not found there.
std::string commandOutput(const std::string& command) {
    std::string text;
    // The UTF-8 command is converted for _wpopen. Binary mode passes line ends through unchanged.
    if (FILE* pipe = ::_wpopen(pathFromUtf8(command).c_str(), L"rb")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        EXPECT_EQ(::_pclose(pipe), 0) << command;
    }
    return text;
}

// A lock on Windows belongs to the handle that took it: closing another one of the same
// file keeps it.
bool runApartFromLocks(const std::function<bool()>& work) {
    // work runs in this process, so this process's locks stay in force while it runs.
    return work();
}

std::optional<int> runProgram(std::vector<std::string> argv, const std::filesystem::path& out,
                              const std::filesystem::path& err) {
    const HANDLE outHandle = createInherited(out);
    const HANDLE errHandle = createInherited(err);
    PROCESS_INFORMATION info{};
    // Both files must open before the start. Standard input is this process's own.
    const bool started = outHandle != INVALID_HANDLE_VALUE && errHandle != INVALID_HANDLE_VALUE &&
                         start(argv, ::GetStdHandle(STD_INPUT_HANDLE), outHandle, errHandle, info);
    for (const HANDLE h : {outHandle, errHandle}) {
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
        }
    }
    if (!started) {
        return std::nullopt;
    }
    ::WaitForSingleObject(info.hProcess, INFINITE);
    // Waits without limit, and the exit code is returned as it is. start has already closed the
    // thread handle.
    DWORD code = 0;
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

bool reachesBuildMachineTools() {
    return false;
}

bool canFork() {
    return false;
}

// Forking is not available, so work is not run and the result is false.
bool inForkedChild(const std::function<bool()>&) {
    return false;
}

std::filesystem::path ownExecutable() {
    std::wstring buffer(32768, L'\0');
    // GetModuleFileNameW returns the number of characters copied, which trims the buffer. On
    // failure it returns 0, and the path is empty.
    buffer.resize(::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return std::filesystem::path(buffer);
}

}  // namespace dravin::test
