#pragma once

#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::test {

// A TCP peer on 127.0.0.1, on a port the system picks, serving connections
// one after another on a thread of its own: it reads each request head
// (up to the empty line) and sends `answer` then; with no answer it keeps
// every connection silent, as a listener or a proxy that never reacts.
class LoopbackPeer {
public:
    explicit LoopbackPeer(std::string answer = {});
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    ~LoopbackPeer();

    std::uint16_t Port() const { return port_; }
    // The request heads received so far.
    std::vector<std::string> Requests();

private:
    void Serve();

    std::string answer_;
    SOCKET listener_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<SOCKET> connections_;
    std::thread thread_;
};

// A loopback port nothing listens on: a connect to it is refused.
std::uint16_t ClosedLoopbackPort();

} // namespace pelmora::test
