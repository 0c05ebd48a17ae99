#pragma once

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace pelmora::test {

// A program of the build started by a test under Wine, with its standard
// output and error caught, on a console of its own so that Ctrl+C reaches
// it alone.
class ProgramRun {
public:
    // `program` is a file beside the test's own executable.
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    // Sends the program Ctrl+C; false when its console would not take it.
    bool Interrupt() const;
    // Waits for the end, at most waitMs; returns the exit code, or -1 when
    // the program had to be ended.
    int Wait(DWORD waitMs);

    const std::string& Out() const { return out_; }
    const std::string& Err() const { return err_; }

private:
    PROCESS_INFORMATION process_{};
    std::string out_;
    std::string err_;
    std::thread outReader_;
    std::thread errReader_;
};

// Runs the program to its end (at most waitMs).
struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         DWORD waitMs = 20000);

} // namespace pelmora::test
