/*
 * Starts a program from the test's folder as a child process on a console of its own, with its
 * standard output and error drawn through two pipes, one reader thread each, into out_ and err_.
 * Wait ends the child, ending it by force after the deadline, then joins the readers, so Out and
 * Err are complete only once Wait has returned. The destructor calls Wait(0), so no child outlives
 * its ProgramRun. Interrupt raises Ctrl+C on the child's console, and RunProgram bundles start,
 * wait and both texts.
 */
#include "program_run.h"

#include <filesystem>
#include <stdexcept>

#include "core/base/windows/wide_text.h"

namespace pelmora::test {
namespace {

std::filesystem::path BesideThisProgram(const std::string& program)
{
    // MAX_PATH wide characters, then cut to the length GetModuleFileNameW reports for this
    // executable's own path.
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / WideFromUtf8(program);
}

// Quoted the way CommandLineToArgvW reads it back; none of our arguments
// holds a quote.
std::wstring CommandLine(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments)
{
    // Program and arguments each go in double quotes so that spaces inside them stay within one
    // argument.
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string& argument : arguments) {
        line += L" \"" + WideFromUtf8(argument) + L"\"";
    }
    return line;
}

// A pipe whose write end the child inherits; the read end is returned.
HANDLE ChildOutput(HANDLE* childEnd)
{
    // bInheritHandle TRUE makes both new ends inheritable; the read end is then cleared just
    // below, so only the write end passes to the child.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    if (!::CreatePipe(&read, childEnd, &inherit, 0)) {
        throw std::runtime_error("CreatePipe");
    }
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return read;
}

void ReadAll(HANDLE pipe, std::string* into)
{
    char buffer[4096];
    DWORD got = 0;
    // The loop ends when ReadFile fails, as it does once every copy of the write end is closed, or
    // when it returns no bytes.
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        into->append(buffer, got);
    }
    ::CloseHandle(pipe);
}

} // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments)
{
    HANDLE outWrite = nullptr;
    HANDLE errWrite = nullptr;
    HANDLE outRead = ChildOutput(&outWrite);
    HANDLE errRead = ChildOutput(&errWrite);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard input stays the test's own; only output and error are caught.
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring line = CommandLine(BesideThisProgram(program), arguments);
    // Inheriting handles hands the child the two pipe write ends, and CREATE_NEW_CONSOLE keeps
    // Interrupt's Ctrl+C off the test's console. The parent's copies of the write ends are closed
    // right after, whether or not the start worked, or the readers would never see end of file.
    const BOOL started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                         nullptr, &startup, &process_);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (!started) {
        ::CloseHandle(outRead);
        ::CloseHandle(errRead);
        throw std::runtime_error("cannot start " + program);
    }
    // Each reader owns its read end and closes it when done; they start only after a successful
    // start, so a throw leaves no thread behind.
    outReader_ = std::thread(ReadAll, outRead, &out_);
    errReader_ = std::thread(ReadAll, errRead, &err_);
}

ProgramRun::~ProgramRun()
{
    // Ends a child still running at once and joins the readers before the handles are closed.
    Wait(0);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

bool ProgramRun::Interrupt() const
{
    // Ctrl+C to every process of the program's console, this one attached
    // for the moment and deaf to it.
    ::FreeConsole();
    // Detached from its own console, the test attaches to the child's;
    // SetConsoleCtrlHandler(nullptr, TRUE) makes the test ignore the Ctrl+C it is about to raise,
    // and group 0 sends it to every process on that console.
    if (!::AttachConsole(process_.dwProcessId)) {
        return false;
    }
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    const bool sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
    ::FreeConsole();
    return sent;
}

int ProgramRun::Wait(DWORD waitMs)
{
    int status = -1;
    // Past the deadline the child is ended with code 255 and awaited, and status stays -1.
    if (::WaitForSingleObject(process_.hProcess, waitMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        ::GetExitCodeProcess(process_.hProcess, &code);
        status = static_cast<int>(code);
    } else {
        ::TerminateProcess(process_.hProcess, 255);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    // Both readers were started together, so one check covers both; after the join neither is
    // joinable, so a second Wait, as from the destructor, skips this.
    if (outReader_.joinable()) {
        outReader_.join();
        errReader_.join();
    }
    return status;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         DWORD waitMs)
{
    ProgramRun run(program, arguments);
    const int status = run.Wait(waitMs);
    // Out and Err are copied here, before run is destroyed; its destructor's Wait(0) then returns
    // at once, the child having ended.
    return {status, run.Out(), run.Err()};
}

} // namespace pelmora::test
