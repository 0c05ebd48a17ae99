/*
 * An eventfd backs the bell: Ring adds one to its counter, making it readable, and Silence reads
 * it back to zero.
 */
#include "core/monitor/engine/lookup_bell.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace pelmora {

LookupBell::LookupBell() : handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (handle_ < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

LookupBell::~LookupBell()
{
    ::close(handle_);
}

void LookupBell::Ring()
{
    const std::uint64_t one = 1;
    // A full counter means it is readable already.
    [[maybe_unused]] const auto written = ::write(handle_, &one, sizeof one);
}

void LookupBell::Silence()
{
    std::uint64_t count = 0;
    // Non-blocking, so on a zero counter the read fails with EAGAIN rather than waiting.
    [[maybe_unused]] const auto read = ::read(handle_, &count, sizeof count);
}

} // namespace pelmora
