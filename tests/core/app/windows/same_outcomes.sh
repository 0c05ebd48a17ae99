#!/usr/bin/env bash
# tests/core/app/windows/same_outcomes.sh [LINUX_BUILD [WINDOWS_BUILD]]
#
# Runs pelmora-check of the Linux build (default build/) and
# pelmora-check.exe of the Windows build (default build-windows/) under
# Wine on the same host lists, in one private network of tools/test-network
# against the same fake peers, and compares entry by entry what each found:
# state, cause, the probe's own text, and each run's exit status (round
# trips differ and are left out). Prints the table when anything differs,
# and a summary line that tools/test counts.
#
# Needs root (unshare): without it the check is skipped, under CI it fails.
# The Wine prefix is the one tools/wine-netns uses ($WINEPREFIX-netns, or
# WINDOWS_BUILD/wine-prefix-netns); the first run makes it (10 to 15 s).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
linux_build=$(cd "${1:-$root/build}" && pwd)
windows_build=$(cd "${2:-$root/build-windows}" && pwd)

if [ "${PELMORA_TEST_NETWORK:-}" != inside ]; then
  if [ "$(id -u)" -ne 0 ]; then
    if [ -n "${CI:-}" ]; then
      echo "CI runs as root, yet this needs root"
      echo "summary: 0 same-outcome checks passed, 1 failed, 0 skipped"
      exit 1
    fi
    echo "skip  same outcomes on Linux and Windows (needs root: a private network)"
    echo "summary: 0 same-outcome checks passed, 0 failed, 1 skipped"
    exit 0
  fi
  exec "$root/tools/test-network" "$here/same_outcomes.sh" "$linux_build" "$windows_build"
fi

work=$(mktemp -d)
peers=""
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
finish() {
  [ -z "$peers" ] || kill "$peers" 2>/dev/null || true
  wine_session_stop
  rm -rf "$work"
}
trap finish EXIT

exec 3< <(exec python3 "$here/same_outcomes_peers.py")
peers=$!
read -r web web6 good_proxy bad_proxy closing_proxy resetting_proxy <&3

# Port 1 has no listener in a fresh network. The proxy on the web
# listener's port never answers: the echoes beside its wait must still be
# answered. No echo to ::1: Wine 8 has no Icmp6CreateFile.
cat >"$work/network.ini" <<EOF
[HostList]
Item0=127.0.0.1
Item1=192.0.2.2
Item2=192.0.2.200
Item3=http://127.0.0.1:$web/
Item4=http://[::1]:$web6/
Item5=http://127.0.0.1:1/
Item6=http://192.0.2.3/
Item7=http://web.example/ 127.0.0.1:$good_proxy
Item8=https://web.example/ 127.0.0.1:$good_proxy
Item9=http://web.example/ 127.0.0.1:$bad_proxy
Item10=https://web.example/ 127.0.0.1:1
Item11=http://web.example/ 127.0.0.1:$closing_proxy
Item12=https://web.example/ 127.0.0.1:$resetting_proxy
Item13=http://web.example/ 127.0.0.1:$web
[CheckParams]
CheckPeriod=0
EOF
# Names on their own, so that the time of their runs is the lookups' (the
# network has no name server: a lookup that waited for one would show).
# Wine answers the failed lookup with WSAHOST_NOT_FOUND, the code Linux's
# lookups are mapped to, so even the texts compare exactly.
cat >"$work/names.ini" <<EOF
[HostList]
Item0=nowhere.invalid
Item1=http://nowhere.invalid/
Item2=http://web.example/ nowhere.invalid:8080
[CheckParams]
CheckPeriod=0
EOF

# A Wine server of its own in this network, as in tools/wine-netns, started
# with one throwaway program so that the timed runs are the checker's alone.
wine_session_start "${WINEPREFIX:-$windows_build/wine-prefix}-netns" private

linux_check() { "$linux_build/bin/pelmora-check" --config "$1" --format json --verbose; }
windows_check() {
  "$wine_dir/wine64" "$windows_build/bin/pelmora-check.exe" --config "Z:${1//\//\\}" \
    --format json --verbose
}
# run LIST SYSTEM: LIST.SYSTEM.json, .trace and .run (status, start, end) in $work.
run() {
  local base=$work/$1.$2 status=0 start=$EPOCHREALTIME
  "$2_check" "$work/$1.ini" >"$base.json" 2>"$base.trace" || status=$?
  echo "$status $start $EPOCHREALTIME" >"$base.run"
}
for list in network names; do
  run "$list" linux
  run "$list" windows
done
python3 "$here/same_outcomes_compare.py" "$work" network names:2
