/*
 * Puts a test into a network namespace of its own and shapes that namespace's links with the ip
 * tool. EnterPrivateNetwork must run first, as PrivateNetworkTest::SetUp does. The helpers that
 * follow act on whatever namespace the process is in by then, because commands started through
 * std::system inherit it. The silent-address helpers pair two veth ends and pin a neighbour entry,
 * so that probes to the far address are sent but never answered. AddAddress6 waits until the
 * kernel lists the address's local route.
 */
#include "support/private_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "support/skip_without_root.h"

namespace pelmora::test {

bool EnterPrivateNetwork(std::string* whyNot)
{
    // The namespace is switched before any socket is opened, so the socket below and every later
    // command belong to the new namespace.
    if (::unshare(CLONE_NEWNET) != 0) {
        *whyNot = std::string("cannot make a private network namespace (needs root): ") +
                  std::strerror(errno);
        return false;
    }
    // A fresh namespace's loopback starts down, and the interface ioctls need some socket to go
    // through; any datagram socket serves.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *whyNot = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    // The request is zero-initialised and at most IFNAMSIZ - 1 bytes are copied, so the name stays
    // terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first and IFF_UP is ORed in, so the other flags are kept; if the
    // read fails, no write is tried.
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    // errno is saved before close, which may overwrite it.
    const int savedErrno = errno;
    ::close(fd);
    if (!up) {
        *whyNot = std::string("cannot bring the loopback link up: ") + std::strerror(savedErrno);
        return false;
    }
    return true;
}

void Ip(const std::string& arguments)
{
    // Merging stderr into stdout puts ip's own error text in the test log; the shell reports a
    // failed or missing command as a nonzero status.
    const std::string command = "ip " + arguments + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "failed: " << command;
}

void SetNetSysctl(const std::string& key, const std::string& value)
{
    std::ofstream file("/proc/sys/net/" + key);
    file << value;
    file.close();
    // The stream is checked after close, so a write that fails only when flushed is still caught.
    ASSERT_TRUE(file.good()) << "cannot set net." << key << " to " << value;
}

void AddAddress6(const std::string& address, const std::string& link)
{
    Ip("-6 addr add " + address + " dev " + link + " nodad");
    // The text before the slash, with the prefix length dropped, is what the route table lists.
    const std::string host = address.substr(0, address.find('/'));
    const std::string command = "ip -6 route show table local " + host + " 2>&1";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::FILE* output = ::popen(command.c_str(), "r");
        ASSERT_NE(output, nullptr) << "failed: " << command;
        std::array<char, 256> line{};
        // Any line of output means the route is in place; empty output means not yet, so it tries
        // again 5 ms later.
        const bool routed = std::fgets(line.data(), line.size(), output) != nullptr;
        ::pclose(output);
        if (routed) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "no local route for " << host << " within 10 s";
}

void AddSilentTestNetAddress()
{
    Ip("link add pelv0 type veth peer name pelv1");
    Ip("addr add 192.0.2.1/24 dev pelv0");
    Ip("link set pelv0 up");
    Ip("link set pelv1 up");
    // Replace rather than add, so an existing entry for that neighbour is overwritten instead of
    // failing the command.
    Ip("neigh replace 192.0.2.2 lladdr 02:00:5e:00:02:02 dev pelv0 nud permanent");
}

void AddSilentTestNet6Address()
{
    Ip("link add pelv6a type veth peer name pelv6b");
    AddAddress6("2001:db8::1/64", "pelv6a");
    Ip("link set pelv6a up");
    Ip("link set pelv6b up");
    Ip("-6 neigh replace 2001:db8::2 lladdr 02:00:5e:00:02:06 dev pelv6a nud permanent");
}

void PrivateNetworkTest::SetUp()
{
    std::string whyNot;
    if (!EnterPrivateNetwork(&whyNot)) {
        SkipWithoutRoot(whyNot);
    }
}

} // namespace pelmora::test
