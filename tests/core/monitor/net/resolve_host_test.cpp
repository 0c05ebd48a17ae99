/*
 * Tests how host text becomes an address. ParseDottedQuad and AddressWithoutLookup decide what
 * counts as an address literal, "localhost" in any case gives loopback, and other names go to the
 * system resolver. The ResolveName tests run inside a private network, so no real resolver
 * answers. The hosts-file test also needs a private mount namespace, in which it replaces
 * /etc/hosts with a file of its own.
 */
#include "core/monitor/net/resolve_host.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/monitor/net/probe_errors.h"
#include "support/private_mounts.h"
#include "support/private_network.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

TEST(ResolveHost, DottedQuadsAreAddressesAndEverythingElseIsAName)
{
    struct Case {
        const char* text;
        const char* address; // nullptr: a name
    };
    for (const Case& c :
         {Case{"10.1.1.1", "10.1.1.1"}, Case{"010.1.1.1", "10.1.1.1"},
          Case{"255.255.255.255", "255.255.255.255"}, Case{"0.0.0.0", "0.0.0.0"},
          Case{"10.1.1", nullptr}, Case{"10.1.1.1.1", nullptr}, Case{"256.1.1.1", nullptr},
          Case{"1..1.1", nullptr}, Case{"1.1.1.", nullptr}, Case{"-1.1.1.1", nullptr},
          Case{"a.b.c.d", nullptr}, Case{"", nullptr}}) {
        const auto quad = ParseDottedQuad(c.text);
        if (c.address == nullptr) {
            EXPECT_FALSE(quad) << c.text;
        } else {
            ASSERT_TRUE(quad) << c.text;
            EXPECT_EQ(DottedDecimal(*quad), c.address) << c.text;
            // In network order, as the socket library has it.
            in_addr system{};
            // Comparing with inet_pton checks the byte order of s_addr, which the text form alone
            // would not reveal.
            ASSERT_EQ(::inet_pton(AF_INET, c.address, &system), 1);
            EXPECT_EQ(quad->s_addr, system.s_addr) << c.text;
        }
    }
}

TEST(ResolveHost, LocalhostInAnyCaseIsLoopback)
{
    for (const char* name : {"LOCALHOST", "localhost", "LocalHost"}) {
        EXPECT_EQ(AddressText(ResolveHost(name)), "127.0.0.1") << name;
    }
}

TEST(ResolveHost, Ipv6AddressesNeedNoLookup)
{
    struct Case {
        const char* text;
        const char* address; // nullptr: a name, or nothing usable
    };
    // "2001:DB8:0:0::7" shows the text coming back lower-cased with the zero run compressed.
    // Brackets, a zone suffix such as "%lo" and nine groups are all refused.
    for (const Case& c : {Case{"::1", "::1"}, Case{"2001:DB8:0:0::7", "2001:db8::7"},
                          Case{"::ffff:192.0.2.1", "::ffff:192.0.2.1"}, Case{"::g", nullptr},
                          Case{"[::1]", nullptr}, Case{"fe80::1%lo", nullptr},
                          Case{"1:2:3:4:5:6:7:8:9", nullptr}}) {
        const auto address = AddressWithoutLookup(c.text);
        if (c.address == nullptr) {
            EXPECT_FALSE(address) << c.text;
        } else {
            ASSERT_TRUE(address) << c.text;
            EXPECT_TRUE(address->IsV6()) << c.text;
            EXPECT_EQ(AddressText(*address), c.address) << c.text;
        }
    }
}

// Inside a private network, so the resolver's question goes nowhere.
class ResolveName : public test::PrivateNetworkTest {};

TEST_F(ResolveName, UnresolvableNameIsHostNotFound)
{
    // The empty name must also fail as host not found, not with some other error.
    for (const char* name : {"", "no-such-host.invalid"}) {
        try {
            ResolveHost(name);
            FAIL() << name;
        } catch (const EIdSocketError& error) {
            // The message follows the "Socket Error # <code>\r\n<text>" form, the same form the
            // fake prober's scripted failures use.
            EXPECT_EQ(error.Code(), 11001);
            EXPECT_STREQ(error.what(), "Socket Error # 11001\r\nHost not found.");
        }
    }
}

// A name the hosts file gives only an IPv6 address for resolves to it, and
// a name with both kinds takes the first the resolver orders.
TEST_F(ResolveName, NamesResolveToEitherFamily)
{
    std::string whyNot;
    // Bind-mounting over /etc/hosts needs private mounts, so the test skips with the reason when
    // they cannot be entered.
    if (!test::EnterPrivateMounts(&whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    const test::TempDir folder;
    const std::filesystem::path hosts = folder.Path() / "hosts";
    std::ofstream(hosts) << "2001:db8::5 only-six.test\n"
                            "192.0.2.5 both.test\n"
                            "2001:db8::6 both.test\n";
    // MS_BIND puts the temporary file in place of /etc/hosts for this namespace only.
    ASSERT_EQ(::mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);

    EXPECT_EQ(AddressText(ResolveHost("only-six.test")), "2001:db8::5");

    // The system resolver is asked directly with AF_UNSPEC, because which of both.test's two
    // addresses comes first depends on how the resolver orders them. ResolveHost must pick that
    // same first address.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    ASSERT_EQ(::getaddrinfo("both.test", nullptr, &hints, &found), 0);
    sockaddr_storage first{};
    // The first result is copied out before freeaddrinfo releases the list it points into.
    std::memcpy(&first, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    EXPECT_EQ(AddressText(ResolveHost("both.test")), AddressText(FromSocketAddress(first)));
}

} // namespace
} // namespace pelmora
