/*
 * Turns errno values from POSIX socket calls into Winsock error numbers, so the shared
 * SocketErrorMessage gives the same text on every system, and throws them as EIdSocketError.
 */
#include <cerrno>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"

namespace pelmora {

// The errno values of socket calls, mapped to the Winsock codes they stand
// for, so that messages read as they do on Windows.
int WinsockCode(int systemError)
{
    switch (systemError) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    // Both permission errors share one Winsock code, as do EMFILE and ENFILE, and ECONNRESET and
    // EPIPE below.
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    // An errno without a Winsock counterpart passes through unchanged, so its number may fall
    // outside the Winsock range.
    default: return systemError;
    }
}

int LastSocketError()
{
    // Must be read right after the failing call, before another call can overwrite errno.
    return errno;
}

void ThrowSocketError(int systemError)
{
    const int code = WinsockCode(systemError);
    throw EIdSocketError(code, SocketErrorMessage(code));
}

} // namespace pelmora
