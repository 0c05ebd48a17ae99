#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/monitor/hosts/host_entry.h"
#include "core/monitor/hosts/host_list.h"
#include "core/monitor/net/stop_signal.h"
#include "core/monitor/probing/cycle_prober.h"
#include "core/monitor/report/loss_cause.h"
#include "core/monitor/report/message_memo.h"
#include "core/monitor/report/time_of_day.h"
#include "core/monitor/worker/check_sink.h"
#include "core/monitor/worker/echo_tally.h"
#include "core/monitor/worker/hand_over.h"
#include "core/monitor/worker/slow_limits.h"

namespace pelmora {

// What one probe found, for a verbose trace: `detail` is the probe's error
// text, or what its answer was; `roundTrip` how long the answer took, when
// one came; `cause` why it failed, when that is known. `target` is valid
// during the call only.
struct ProbeOutcome {
    std::string_view target;
    HostKind kind;
    bool reachable;
    std::string detail;
    std::optional<std::chrono::microseconds> roundTrip;
    std::optional<LossCause> cause;
    // The probes sent and lost, every echo and attempt included, and
    // whether the entry, answering, is slow.
    int sent = 1;
    int lost = 0;
    bool slow = false;
};

// Everything the worker works with. The list, the prober, the hand-over and
// the sink must outlive the worker; the prober is used by it alone.
struct CheckHostsLinks {
    HostList& hosts;
    CycleProber& prober;
    HandOver& handOver;
    CheckSink& sink;
    // The text of a message key in the current language, looked up at the
    // moment of use (the program passes MessageText).
    std::function<std::string(std::string_view)> messageText;
    std::function<std::string()> timeOfDay = LocalTimeOfDay;
    // Measures how long a host was away; monotonic, so a change of the
    // wall clock does not stretch or shrink an outage.
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    // Optional; called on the worker thread for each probe, in list order.
    std::function<void(const ProbeOutcome&)> onProbe = nullptr;
};

// The check worker: a thread that probes every entry of the host list once
// per cycle and reports every change of state through the hand-over. Up to
// the parallel limit of probes run at the same time; their changes are still
// handed over in list order, each once every entry before it is decided, so
// what the user sees is what a walk from the first entry to the last gives.
// It is created asleep; each wake runs one cycle, after which it sleeps again.
class TCheckHosts {
public:
    explicit TCheckHosts(CheckHostsLinks links);
    TCheckHosts(const TCheckHosts&) = delete;
    TCheckHosts& operator=(const TCheckHosts&) = delete;
    ~TCheckHosts();

    // Starts a cycle if the worker is asleep and not held. A wake that finds
    // it running is dropped, so cycles never overlap or queue.
    void Wake();
    bool IsAsleep() const;
    // Called on the thread that serves the hand-over: waits for a running
    // cycle to end, serving its hand-overs meanwhile, and keeps the worker
    // from starting another until Release. Holds nest.
    void Hold();
    void Release();
    // How many entries are probed at the same time from the next cycle on;
    // below 1 counts as 1, which probes one after another. Any thread.
    void SetParallelLimit(std::size_t limit);
    // How many failed probes in a row make an Up entry Down, from the next
    // cycle on; below 1 counts as 1. A failed entry that is Up is probed
    // again at once within the same cycle until it answers or the attempts
    // are used up, so one lost packet goes unreported while a real outage
    // still shows in its cycle. Any thread.
    void SetAttempts(int attempts);
    // How many echo requests one check of an IP or LAN entry sends, one
    // after another, from the next cycle on (1 to 10; outside, the nearest):
    // the entry answers when one of them is answered, and the others tell
    // its loss. Any thread.
    void SetEchoCount(int count);
    // When an answering entry counts as slow, from the next cycle on; a
    // change either way is told in the log. Any thread.
    void SetSlowLimits(SlowLimits limits);
    // Ends a running probe at once, abandons a pending hand-over and joins the
    // thread. Any thread but the worker's own may call it, though not from
    // inside a hand-over step. The hand-over stays closed afterwards.
    void Stop();

private:
    // An entry of the running cycle: what it is, and once its probe has
    // ended, what was found.
    struct Check {
        std::string target;
        HostKind kind = HostKind::IP;
        ProbeKind probe = ProbeKind::Echo;
        // Kept for another attempt.
        ProbeJob job;
        int attempts = 0;
        // Echo requests sent in this attempt.
        int echoes = 0;
        bool decided = false;
        bool reachable = false;
        bool icmpNotPermitted = false;
        std::string detail;
        // What the last answered echo said, for the trace of an entry whose
        // last echo went unanswered.
        std::string answerDetail;
        std::optional<std::chrono::microseconds> roundTrip;
        std::optional<LossCause> cause;
        EchoTally tally;
    };
    // The limits of a running cycle, read once at its start.
    struct CycleLimits {
        int attempts = 1;
        int echoCount = 1;
        SlowLimits slow;
    };

    void Execute();
    bool WaitForWake();
    void CheckCycle();
    // False when the entry needs no probe: it is gone from the list, or its
    // outcome is known without one.
    bool StartEntry(std::size_t index, Check& check);
    static void Judge(const ProbeAnswer& answer, Check& check);
    // Counts the probe that ended and starts the entry's next one: the next
    // echo of the attempt, or another attempt; false when the entry is
    // decided.
    bool Continue(std::size_t index, Check& check, bool failedOutright, const CycleLimits& limits);
    // Starts the entry's probe once more when it failed, the entry is Up
    // and attempts are left; false when the failure stands.
    bool TryAgain(std::size_t index, Check& check, int attempts);
    bool Restart(std::size_t index, Check& check);
    bool Gather(std::size_t index, Check& check, const SlowLimits& slowLimits);
    bool HandOverChanges();
    void HostsChanged();
    // An entry whose state or slowness the cycle changes.
    struct Change {
        std::size_t index = 0;
        // Up or down differs from what the entry had when it was decided.
        bool stateChanged = false;
        bool up = false;
        bool slow = false;
        std::optional<LossCause> cause;
        std::chrono::steady_clock::time_point at;
        std::optional<std::chrono::microseconds> roundTrip;
        int sent = 0;
        int lost = 0;
    };
    static std::string ChangeSuffix(const Change& change,
                                    std::optional<std::chrono::steady_clock::time_point> downSince,
                                    MessageMemo& text);
    static std::string SlowSuffix(const Change& change, MessageMemo& text);
    void CycleDone();

    CheckHostsLinks links_;
    StopSignal stop_;

    std::atomic<std::size_t> parallelLimit_;
    std::atomic<int> attempts_{1};
    std::atomic<int> echoCount_{1};
    std::atomic<std::int64_t> slowRoundTripMs_{0};
    std::atomic<int> slowLossPercent_{0};

    // Gathered on the worker thread before a hand-over, read during it.
    std::vector<Change> changes_;
    // What the cycle found of each entry, gathered on the worker thread and
    // handed over in the cycle's last step.
    std::vector<EntryCheck> entryChecks_;
    // The hint on ICMP permission is given once a run, worker thread only.
    bool icmpHintGiven_ = false;

    // Touched only on the user-interface thread.
    std::string FLostHosts;
    std::string FAppearedHosts;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool asleep_ = true;
    bool terminated_ = false;
    int holds_ = 0;

    std::thread thread_;
};

} // namespace pelmora
