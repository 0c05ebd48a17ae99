/*
 * Sends ICMP echo requests through iphlpapi and turns their asynchronous completions into
 * EchoOutcome records. Issue gives each request a free sequence number and enters its record in
 * outstanding_ before sending, or queues a failure at once when the send cannot start. Completed
 * runs as an APC inside Wait's alertable wait and hands a live record to Finish. Finish parses the
 * reply buffer into an outcome unless the request was abandoned, then erases the record.
 * TakeOutcomes drains what Finish queued, and Completed deletes records whose owner is gone.
 */
#include "core/monitor/engine/windows/icmp_echoes.h"

// icmpapi.h declares the APC routine parameter as FARPROC unless told that
// PIO_APC_ROUTINE (winternl.h) is there.
#define PIO_APC_ROUTINE_DEFINED
#include <iphlpapi.h>

#include <icmpapi.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "core/monitor/engine/windows/echo_completion.h"

namespace pelmora {
namespace {

using Clock = IcmpEchoes::Clock;
using EchoData = std::array<unsigned char, kEchoDataSize>;

// The SDK's ICMPV6_ECHO_REPLY, which mingw-w64 lacks: its address part is
// packed to 26 bytes, the status follows at offset 28.
#pragma pack(push, 1)
struct Ipv6AddressEx {
    USHORT port;
    ULONG flowInfo;
    USHORT address[8];
    ULONG scopeId;
};
#pragma pack(pop)

// Ipv6AddressEx packs to 2+4+16+4 = 26 bytes. As a member of this unpacked struct, the ULONG
// status is aligned up to offset 28, which the assert checks.
struct Icmpv6EchoReply {
    Ipv6AddressEx address;
    ULONG status;
    unsigned int roundTripTime;
};
static_assert(offsetof(Icmpv6EchoReply, status) == 28);

// One reply with up to 40 bytes of IP options, the echoed data, room for an
// ICMP error and the IO_STATUS_BLOCK that iphlpapi keeps in the same buffer.
constexpr std::size_t kReplyBufferSize =
    std::max(sizeof(ICMP_ECHO_REPLY), sizeof(Icmpv6EchoReply)) + 40 + kEchoDataSize + 8 +
    sizeof(IO_STATUS_BLOCK);

// Bytes 0 to 3 hold the tick count at sending, low byte first. Bytes 4 to 11 stay zero, and the
// rest get one fixed fill byte.
EchoData BuildEchoData()
{
    EchoData data{};
    const DWORD tick = GetTickCount();
    for (std::size_t i = 0; i < 4; ++i) {
        data[i] = static_cast<unsigned char>(tick >> (8 * i));
    }
    std::fill(data.begin() + 12, data.end(), static_cast<unsigned char>(0x45));
    return data;
}

std::string Ipv6Text(const USHORT (&words)[8])
{
    in6_addr address{};
    std::memcpy(&address, words, sizeof address);
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (inet_ntop(AF_INET6, &address, text.data(), text.size()) == nullptr) {
        return {};
    }
    return text.data();
}

// A request that ended with an error of its own, not with an IP_STATUS:
// Wine, for one, refuses a request beyond its 256th at once with
// STATUS_NO_MEMORY and leaves the buffer as it was.
unsigned long FailureOf(NTSTATUS ioStatus)
{
    // A status that succeeded yet left no reply becomes IP_GENERAL_FAILURE; a failed one is turned
    // into its Win32 error.
    return NT_SUCCESS(ioStatus) ? IP_GENERAL_FAILURE : RtlNtStatusToDosError(ioStatus);
}

// With no parsed reply the status comes from GetLastError; a success status there means the
// request's own NTSTATUS must tell why nothing came. Source, TTL and the option and data sizes are
// read only from a parsed reply.
EchoCompletion ReadIcmpReply(void* buffer, DWORD size, NTSTATUS ioStatus)
{
    const DWORD replies = IcmpParseReplies(buffer, size);
    const auto* reply = static_cast<const ICMP_ECHO_REPLY*>(buffer);
    EchoCompletion completion;
    completion.ipStatus = replies > 0 ? reply->Status : GetLastError();
    if (replies == 0 && completion.ipStatus == IP_SUCCESS) {
        completion.ipStatus = FailureOf(ioStatus);
    }
    if (replies > 0) {
        completion.source = Ipv4Text(reply->Address);
        completion.ttl = reply->Options.Ttl;
        completion.optionsSize = reply->Options.OptionsSize;
        completion.dataSize = reply->DataSize;
    }
    return completion;
}

EchoCompletion ReadIcmp6Reply(void* buffer, DWORD size, NTSTATUS ioStatus)
{
    const DWORD replies = Icmp6ParseReplies(buffer, size);
    const auto* reply = static_cast<const Icmpv6EchoReply*>(buffer);
    EchoCompletion completion;
    completion.family = EchoFamily::V6;
    completion.ipStatus = replies > 0 ? reply->status : GetLastError();
    if (replies == 0 && completion.ipStatus == IP_SUCCESS) {
        completion.ipStatus = FailureOf(ioStatus);
    }
    if (replies > 0) {
        completion.source = Ipv6Text(reply->address.address);
        // The reply's data is not counted; an echo reply carries ours back.
        completion.dataSize = static_cast<std::uint32_t>(kEchoDataSize);
    }
    return completion;
}

// Negative spans become 0, and spans past the 32-bit range become its maximum, so RoundTripMs
// never wraps.
std::uint32_t Milliseconds(Clock::duration span)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    return static_cast<std::uint32_t>(
        std::clamp<long long>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
}

// A negative timeout becomes 0, a poll, and the upper bound stops one below INFINITE, so even a
// huge timeout ends.
DWORD WaitMilliseconds(std::chrono::milliseconds timeout)
{
    // INFINITE is never asked for by accident.
    return static_cast<DWORD>(
        std::clamp<long long>(timeout.count(), 0, static_cast<long long>(INFINITE) - 1));
}

} // namespace

struct IcmpEchoes::Request {
    // Null once the object that sent it is gone: the completion then only
    // frees the record.
    IcmpEchoes* owner = nullptr;
    std::size_t entry = 0;
    std::uint16_t sequence = 0;
    bool v6 = false;
    // Set by Abandon; the completion then frees the record without reporting it.
    bool abandoned = false;
    Clock::time_point sent;
    alignas(std::max_align_t) std::array<unsigned char, kReplyBufferSize> reply{};
};

IcmpEchoes::IcmpEchoes(std::chrono::milliseconds budget) : budget_(budget) {}

IcmpEchoes::~IcmpEchoes()
{
    // Closing the handles cancels what is still out. Each record is released from the table with
    // owner cleared, so Completed deletes it when its APC runs instead of touching this object.
    CloseHandles();
    for (auto& [sequence, request] : outstanding_) {
        request->owner = nullptr;
        // Freed by its completion.
        static_cast<void>(request.release()); // NOLINT(bugprone-unused-return-value)
    }
}

std::optional<std::uint16_t> IcmpEchoes::Send(std::size_t entry, const in_addr& destination,
                                              std::optional<std::chrono::milliseconds> budget)
{
    auto request = std::make_unique<Request>();
    request->entry = entry;
    // Without a budget of its own, the request uses the one given at construction.
    return Issue(std::move(request), &destination, budget.value_or(budget_));
}

std::optional<std::uint16_t> IcmpEchoes::Send(std::size_t entry, const in6_addr& destination,
                                              std::optional<std::chrono::milliseconds> budget)
{
    auto request = std::make_unique<Request>();
    request->entry = entry;
    request->v6 = true;
    return Issue(std::move(request), &destination, budget.value_or(budget_));
}

std::optional<std::uint16_t> IcmpEchoes::NextSequence()
{
    // There are 65536 sequence numbers; when records in outstanding_ hold all of them, no request
    // can go out.
    constexpr std::size_t kSequences = std::numeric_limits<std::uint16_t>::max() + 1;
    if (outstanding_.size() >= kSequences) {
        return std::nullopt;
    }
    // Skips numbers still in use. The uint16 increment wraps from 65535 to 0, so after 65535 the
    // search goes on at 0.
    while (outstanding_.contains(nextSequence_)) {
        ++nextSequence_;
    }
    return nextSequence_++;
}

HANDLE IcmpEchoes::HandleFor(bool v6)
{
    HANDLE& handle = v6 ? icmp6_ : icmp_;
    // Each family's handle is opened lazily. A failed open stays INVALID_HANDLE_VALUE, so the next
    // request of that family tries again.
    if (handle == INVALID_HANDLE_VALUE) {
        handle = v6 ? Icmp6CreateFile() : IcmpCreateFile();
    }
    return handle;
}

std::optional<std::uint16_t> IcmpEchoes::Issue(std::unique_ptr<Request> request,
                                               const void* destination,
                                               std::chrono::milliseconds budget)
{
    const std::optional<std::uint16_t> sequence = NextSequence();
    if (!sequence) {
        return std::nullopt;
    }
    request->owner = this;
    request->sequence = *sequence;
    EchoOutcome failed;
    failed.entry = request->entry;
    failed.sequence = *sequence;

    // A missing handle ends the request at once, and its outcome is queued with the error. The
    // record, never entered in outstanding_, is freed on return, while the sequence number is
    // still returned.
    HANDLE handle = HandleFor(request->v6);
    if (handle == INVALID_HANDLE_VALUE) {
        failed.failure = GetLastError();
        outcomes_.push_back(failed);
        return sequence;
    }
    // In the table before the call: the completion may find it from then on.
    Request& out = *outstanding_.emplace(*sequence, std::move(request)).first->second;
    EchoData data = BuildEchoData();
    IP_OPTION_INFORMATION options{};
    options.Ttl = kTimeToLive;
    // A budget of 0 or less becomes 1 ms.
    const auto timeout = static_cast<DWORD>(std::max<long long>(budget.count(), 1));
    const auto replySize = static_cast<DWORD>(out.reply.size());
    out.sent = Clock::now();
    DWORD sent = 0;
    if (out.v6) {
        sockaddr_in6 source{};
        source.sin6_family = AF_INET6;
        sockaddr_in6 target{};
        target.sin6_family = AF_INET6;
        std::memcpy(&target.sin6_addr, destination, sizeof target.sin6_addr);
        sent = Icmp6SendEcho2(handle, nullptr, &IcmpEchoes::Completed, &out, &source, &target,
                              data.data(), static_cast<WORD>(data.size()), &options,
                              out.reply.data(), replySize, timeout);
    } else {
        IPAddr target = 0;
        std::memcpy(&target, destination, sizeof target);
        sent = IcmpSendEcho2(handle, nullptr, &IcmpEchoes::Completed, &out, target, data.data(),
                             static_cast<WORD>(data.size()), &options, out.reply.data(), replySize,
                             timeout);
    }
    // Sent asynchronously, the call returns 0 with ERROR_IO_PENDING and the
    // completion will run. Any other error means nothing was queued, so the
    // record may go now.
    const DWORD error = sent == 0 ? GetLastError() : ERROR_IO_PENDING;
    // The record must leave the table here, since no completion will come to erase it.
    if (error != ERROR_IO_PENDING) {
        outstanding_.erase(*sequence);
        failed.failure = error;
        outcomes_.push_back(failed);
    }
    return sequence;
}

void NTAPI IcmpEchoes::Completed(void* context, IO_STATUS_BLOCK* status, ULONG /*reserved*/)
{
    const Clock::time_point at = Clock::now();
    auto* request = static_cast<Request*>(context);
    // owner is null only after the destructor released the record, which then belongs to this
    // call.
    if (request->owner == nullptr) {
        delete request; // NOLINT(cppcoreguidelines-owning-memory): released by the destructor
        return;
    }
    request->owner->Finish(*request, status->Status, at);
}

void IcmpEchoes::Finish(Request& request, NTSTATUS ioStatus, Clock::time_point at) noexcept
{
    // Abandoned requests still reach the erase below, so their buffers are freed, but they add no
    // outcome.
    if (!request.abandoned) {
        const auto size = static_cast<DWORD>(request.reply.size());
        const EchoCompletion completion = request.v6
                                              ? ReadIcmp6Reply(request.reply.data(), size, ioStatus)
                                              : ReadIcmpReply(request.reply.data(), size, ioStatus);
        EchoOutcome outcome;
        outcome.entry = request.entry;
        outcome.sequence = request.sequence;
        // When ReplyStatusOf gives nothing, the completion is no answer, report or timeout, and
        // its ipStatus becomes the failure.
        if (const std::optional<TReplyStatus> reply = ReplyStatusOf(completion, request.sequence)) {
            outcome.reply = *reply;
            outcome.reply.RoundTripMs = Milliseconds(at - request.sent);
            // A timeout keeps RoundTripMs, the time it waited, but gets no roundTrip.
            if (reply->Status != ReplyKind::TimedOut) {
                outcome.roundTrip =
                    std::chrono::duration_cast<std::chrono::microseconds>(at - request.sent);
            }
        } else {
            outcome.failure = completion.ipStatus;
        }
        outcomes_.push_back(std::move(outcome));
    }
    // Frees `request`.
    const std::uint16_t sequence = request.sequence;
    // sequence is copied first because erasing frees the record the key would otherwise refer to.
    outstanding_.erase(sequence);
}

std::optional<std::size_t> IcmpEchoes::Wait(std::span<const HANDLE> handles,
                                            std::chrono::milliseconds timeout)
{
    if (handles.size() > kMostWaitHandles) {
        throw std::system_error(ERROR_INVALID_PARAMETER, std::system_category(),
                                "WaitForMultipleObjectsEx");
    }
    // Pending outcomes make the wait a poll, so the caller takes them without sleeping.
    const DWORD wait = outcomes_.empty() ? WaitMilliseconds(timeout) : 0;
    if (handles.empty()) {
        // Even with no handles the sleep is alertable, so completions still run during it.
        SleepEx(wait, TRUE);
        return std::nullopt;
    }
    const auto count = static_cast<DWORD>(handles.size());
    const DWORD result = WaitForMultipleObjectsEx(count, handles.data(), FALSE, wait, TRUE);
    // WAIT_OBJECT_0 plus an index means that handle is signalled; with three handles, a result of
    // WAIT_OBJECT_0 + 2 returns 2.
    if (result < WAIT_OBJECT_0 + count) {
        return result - WAIT_OBJECT_0;
    }
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count) {
        return result - WAIT_ABANDONED_0;
    }
    if (result == WAIT_FAILED) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "WaitForMultipleObjectsEx");
    }
    // WAIT_IO_COMPLETION or WAIT_TIMEOUT.
    return std::nullopt;
}

std::vector<EchoOutcome> IcmpEchoes::TakeOutcomes()
{
    return std::exchange(outcomes_, {});
}

void IcmpEchoes::Abandon()
{
    // Records stay in outstanding_, and Outstanding still counts them, until their completions
    // run.
    for (auto& [sequence, request] : outstanding_) {
        request->abandoned = true;
    }
    outcomes_.clear();
}

std::size_t IcmpEchoes::Outstanding() const
{
    return outstanding_.size();
}

void IcmpEchoes::CloseHandles()
{
    // Each closed handle is reset to INVALID_HANDLE_VALUE, so HandleFor opens a fresh one if
    // requests follow.
    for (HANDLE* handle : {&icmp_, &icmp6_}) {
        if (*handle != INVALID_HANDLE_VALUE) {
            IcmpCloseHandle(*handle);
            *handle = INVALID_HANDLE_VALUE;
        }
    }
}

} // namespace pelmora
