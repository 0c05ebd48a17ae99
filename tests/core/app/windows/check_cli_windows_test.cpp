// pelmora-check.exe run as a separate process under Wine, in the private
// network of tools/wine-netns, against loopback peers of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/monitor/engine/windows/loopback_peer.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::RunProgram;

// The bare file name; ProgramRun looks the program up beside the test's own executable, not on the
// search path.
const std::string kProgram = "pelmora-check.exe";

// Log lines start with the time of day in the locale's form (up to the
// first ". ", "6:15:08 PM" under Wine); the rest is compared exactly.
std::string WithoutTimes(const std::string& output)
{
    std::string result;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // Each piece keeps its newline, so the pieces join back to the whole output; a last line
        // without one runs to the end of the text.
        end = end == std::string::npos ? output.size() : end + 1;
        std::string line = output.substr(start, end - start);
        const std::size_t stop = line.find(". ");
        if (stop != std::string::npos && line.find_first_not_of("0123456789: AMP") == stop) {
            line = "T" + line.substr(stop);
        }
        result += line;
        start = end;
    }
    return result;
}

class CheckCliWindows : public ::testing::Test {
protected:
    // The host lines are pasted straight before [CheckParams], so the caller must end each Item
    // line with "\n"; the file is rewritten at the same path on every call.
    std::string Config(const std::string& hosts)
    {
        const auto file = dir_ / "Pelmora.ini";
        test::WriteFile(file, "[HostList]\n" + hosts + "[CheckParams]\nCheckPeriod=0\n");
        return file.string();
    }

    test::TempDir dir_;
};

TEST_F(CheckCliWindows, OneCycleReportsWhatAnswersAndExitsOneWhenAnyHostIsDown)
{
    const test::LoopbackPeer web;
    const test::LoopbackPeer proxy("HTTP/1.1 200 OK\r\n\r\n");
    const std::string web80 = "http://127.0.0.1:" + std::to_string(web.Port()) + "/status";
    // Item0 and Item1 answer, Item2 is a loopback port refusing connections, Item3 asks for a name
    // through the peer that answers 200, and Item4 gets no answer.
    const std::string config =
        Config("Item0=127.0.0.1\nItem1=" + web80 +
               "\nItem2=http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) +
               "/\nItem3=http://web.example/ 127.0.0.1:" + std::to_string(proxy.Port()) +
               "\nItem4=192.0.2.2\n");

    // With the language "Missing", the expected lines carry bare message names such as AppearHost
    // and AppearHosts.
    const auto result =
        RunProgram(kProgram, {"--config", config, "--language", "Missing", "--verbose"});
    // Exit code 1 because Item2 and Item4 are down even though three hosts answered.
    EXPECT_EQ(result.status, 1) << result.err;
    // Standard output holds only the hosts that answered, each once as a stamped event and again
    // in the block that ends with an empty line; the down hosts are looked for on standard error
    // below.
    EXPECT_EQ(WithoutTimes(result.out), "T. AppearHost 127.0.0.1\n"
                                        "T. AppearHost " +
                                            web80 +
                                            "\n"
                                            "T. AppearHost http://web.example/\n"
                                            "AppearHosts\n"
                                            "  127.0.0.1\n"
                                            "  " +
                                            web80 +
                                            "\n"
                                            "  http://web.example/\n"
                                            "\n");
    // The refused connect to Item2 is reported with Winsock's code 10061 and its text.
    EXPECT_NE(result.err.find(": down (Socket Error # 10061  Connection refused.)\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("IP 192.0.2.2: down"), std::string::npos) << result.err;
}

TEST_F(CheckCliWindows, ListJsonAndBadOptionsKeepTheirFormsAndExitCodes)
{
    const std::string config = Config("Item0=127.0.0.1\nItem1=\\\\pc1\n");
    const auto listed = RunProgram(kProgram, {"--config", config, "--list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // One tab-separated line per host: kind, entry as written, the target taken from it (pc1 for
    // "\\\\pc1"), then "-".
    EXPECT_EQ(listed.out, "IP\t127.0.0.1\t127.0.0.1\t-\nLAN\t\\\\pc1\tpc1\t-\n");

    const auto json = RunProgram(kProgram, {"--config", Config("Item0=127.0.0.1\n"), "--format",
                                            "json", "--cycles", "2", "--interval", "0"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "");
    // Two cycles give two lines of JSON, with nothing written to standard error.
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2) << json.out;
    EXPECT_NE(json.out.find(R"("target": "127.0.0.1")"), std::string::npos) << json.out;

    // Zero cycles, an unknown option and a missing config file must each exit 2, name the program
    // on standard error and write nothing on standard output; args.front() tells the failing case.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--cycles", "0"},
                                                 {"--frobnicate"},
                                                 {"--config", (dir_ / "missing.ini").string()}}) {
        const auto result = RunProgram(kProgram, args);
        EXPECT_EQ(result.status, 2) << args.front();
        EXPECT_NE(result.err.find("pelmora-check: "), std::string::npos) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
    }
}

TEST_F(CheckCliWindows, InterruptStopsAtOnceInTheMiddleOfASlowProbe)
{
    // An address that never answers, so the probe is still waiting on its connect when Ctrl+C
    // comes.
    const std::string config = Config("Item0=http://192.0.2.2/\n");
    test::ProgramRun run(kProgram, {"--config", config});
    // Time for the child to start and enter the slow probe before it is interrupted.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto interrupted = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.Interrupt()) << "error " << ::GetLastError();
    // The 10 s limit only bounds the test; a child that has to be ended yields -1 and fails the
    // check below.
    const int status = run.Wait(10000);
    const auto took = std::chrono::steady_clock::now() - interrupted;
    // 130 is the exit code expected of an interrupted run.
    EXPECT_EQ(status, 130) << run.Err();
    // The connect alone would take 3 s.
    EXPECT_LT(took, std::chrono::milliseconds(500));
}

} // namespace
} // namespace pelmora
