# Sourced by the scripts that run Windows programs under Wine (tools/test,
# tools/wine-netns, tools/screenshot-windows, the same-outcome checks and the
# Windows benchmarks): a Wine server of their own, started before the first
# program and stopped at the end.
# shellcheck shell=sh

: "${wine_dir:=/usr/lib/wine}"
wine_session_up=

# wine_session_start PREFIX [private]: Wine's server for PREFIX (made on
# first use, 10 to 15 s), quiet and without the .NET and HTML engines unless
# the caller set WINEDEBUG or WINEDLLOVERRIDES. With "private", a tmpfs over
# Wine's socket folder /tmp/.wine-UID (in the caller's own mount namespace),
# so no Wine server outside is reached. A throwaway first program starts
# Wine's helper processes, which then keep no later program's output open.
wine_session_start() {
  WINEPREFIX=$1
  WINEDEBUG=${WINEDEBUG:--all}
  WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=}
  export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  mkdir -p "$WINEPREFIX"
  if [ "${2:-}" = private ]; then
    [ -d "/tmp/.wine-$(id -u)" ] || mkdir -m 700 "/tmp/.wine-$(id -u)"
    mount -t tmpfs -o mode=700 tmpfs "/tmp/.wine-$(id -u)"
  fi
  "$wine_dir/wineserver" -p
  wine_session_up=1
  "$wine_dir/wine64" cmd /c exit >/dev/null 2>&1 || true
}

# wine_session_stop: the server and every program of the session end.
wine_session_stop() {
  [ -z "$wine_session_up" ] || "$wine_dir/wineserver" -k 2>/dev/null || true
  wine_session_up=
}
