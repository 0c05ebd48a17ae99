/*
 * Wires a TCheckHosts worker to the harness's fake host list, fake prober, hand-over queue and
 * recording sink, and gives it a message lookup, a time of day and a clock that the test controls.
 * RunCycle wakes the worker and then serves its hand-overs on the calling thread until the worker
 * is asleep again. The sink records log lines, line batches and reports for the tests to compare.
 */
#include "check_hosts_harness.h"

#include <utility>

namespace pelmora::test {

void RecordingSink::AppendLogLine(const std::string& line)
{
    log.push_back(line);
    // The line is recorded before the hook runs, so a hook that throws still leaves its line in
    // `log`.
    if (onLogLine) {
        onLogLine();
    }
}

void RecordingSink::AppendLogLines(const std::vector<std::string>& lines)
{
    // The batch size is recorded first, and the lines then go on to the base class's own handling.
    lineBatches.push_back(lines.size());
    CheckSink::AppendLogLines(lines);
}

void RecordingSink::ShowReport(const std::string& report)
{
    reports.push_back(report);
}

WorkerHarness::WorkerHarness(std::function<void(const ProbeOutcome&)> onProbe)
    : worker(CheckHostsLinks{
          .hosts = hosts,
          .prober = prober,
          .handOver = handOver,
          .sink = sink,
          .messageText =
              [this](std::string_view key) {
                  // Every lookup is counted, found or not. An unknown key comes back as
                  // "<language>:<key>", for example "en:AppearHost".
                  ++lookups;
                  const auto text = texts.find(key);
                  return language + ":" + (text == texts.end() ? std::string(key) : text->second);
              },
          .timeOfDay = [] { return std::string("9:05:07"); },
          .clock = [this] { return now; },
          .onProbe = std::move(onProbe),
      })
{
}

HostEntry& WorkerHarness::Add(const std::string& target, const std::string& proxy, HostState state)
{
    HostEntry& entry = hosts.Append(target, proxy);
    entry.SetState(state);
    return entry;
}

void WorkerHarness::RunCycle()
{
    worker.Wake();
    // The worker's hand-overs are served only inside this loop, so the cycle cannot finish until
    // the worker reports itself asleep.
    handOver.ServeUntil([this] { return worker.IsAsleep(); });
}

} // namespace pelmora::test
