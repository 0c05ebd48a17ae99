#!/usr/bin/env bash
# The Windows core's cycle goals, measured beside the Linux build in one run.
# bench/engine's engine_cycle runs on Linux in the private network of
# tools/test-network; its Windows build and bare_echo_bench (iphlpapi alone,
# every request sent at once by APC, the yardstick) run under Wine in the same
# network through tools/wine-netns. No packet leaves the namespaces.
#
#   sudo bench/windows/cycle_side_by_side.sh [--linux-build DIR] [--windows-build DIR]
#
# Builds nothing. --linux-build is a bench tree with bin/engine_cycle
# (default build-bench), --windows-build a Windows tree with
# bin/engine_cycle.exe and bin/bare_echo_bench.exe (default build-windows).
# The Wine prefix is $WINEPREFIX, else DIR/wine-prefix; tools/wine-netns uses
# it with -netns added and makes it on the first run (10 to 15 s).
#
# Goals, the Windows figures being figures under Wine:
#   echo-mixed      1,000 echo entries, 500 answering (127.0.x.y), 500 silent: at most 2.5 s
#   echo-answering  10,000 answering loopback entries: at most 1.25 times the bare program
#   web-silent      200 silent web entries: at most 3.5 s
# Each engine figure is the median of three cycles, the bare one the median of
# three runs. A goal is met only with every entry decided right (up/down as
# expected). The Linux column holds the same cases against the same goals
# (the bare program is Windows's, so the ratio goal has no Linux verdict).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$root/build-bench
windows_build=$root/build-windows
while [ $# -gt 0 ]; do
  case $1 in
    --linux-build) linux_build=$2; shift 2 ;;
    --windows-build) windows_build=$2; shift 2 ;;
    *) echo "usage: $0 [--linux-build DIR] [--windows-build DIR]" >&2; exit 2 ;;
  esac
done
linux_build=$(realpath "$linux_build")
windows_build=$(realpath "$windows_build")

[ "$(id -u)" -eq 0 ] || { echo "needs root (unshare for the private network)" >&2; exit 1; }
linux_program=$linux_build/bin/engine_cycle
windows_program=$windows_build/bin/engine_cycle.exe
bare_program=$windows_build/bin/bare_echo_bench.exe
for program in "$linux_program" "$windows_program" "$bare_program"; do
  [ -f "$program" ] || {
    echo "missing $program; build it first:" >&2
    echo "  cmake --build $linux_build --target engine_cycle" >&2
    echo "  cmake --build $windows_build --target engine_cycle bare_echo_bench" >&2
    exit 1
  }
done

export WINEPREFIX=${WINEPREFIX:-$windows_build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One after the other, so that no run takes a core from another; each
# program's own lines first, then the table.
echo "== Linux: $linux_program"
"$root/tools/test-network" "$linux_program" | tee "$work/linux"
echo "== Windows (under Wine): $windows_program"
"$root/tools/wine-netns" "$windows_program" | tee "$work/windows"
for run in 1 2 3; do
  echo "== bare (under Wine), run $run of 3: $bare_program"
  "$root/tools/wine-netns" "$bare_program" | tee -a "$work/bare"
done
echo

# engine_cycle's lines: "CASE N entries S s [(under Wine)]  up/down U/D  goal G".
engine_figures() {
  awk '{ for (i = 1; i < NF; i++) if ($i == "up/down") ud = $(i + 1); print $1, $4, ud }' "$1"
}
engine_figures "$work/linux" > "$work/linux.figures"
engine_figures "$work/windows" > "$work/windows.figures"

# bare_echo_bench's lines: "1,000 (...)  S s (under Wine)  answered A, timed out T, failed F"
# and "10,000 answering ...". The median run of each burst, by time.
for burst in echo-mixed:1,000 echo-answering:10,000; do
  name=${burst%%:*}
  grep "^${burst#*:} " "$work/bare" |
    sed -E 's/.* ([0-9.]+) s .*answered ([0-9]+), timed out ([0-9]+), failed ([0-9]+).*/\1 \2 \3 \4/' |
    sort -n | sed -n 2p | sed "s/^/$name /"
done > "$work/bare.figures"

awk -v cores="$(nproc)" '
  FILENAME ~ /linux.figures$/ { linux[$1] = $2; linuxud[$1] = $3; next }
  FILENAME ~ /windows.figures$/ { win[$1] = $2; winud[$1] = $3; next }
  # The bare program counts a request Wine refused as down, said beside.
  { bare[$1] = $2; bareud[$1] = $3 "/" ($4 + $5) ($5 > 0 ? " (" $5 " refused)" : "") }
  function shown(v) { return v == "" ? "?" : v }
  # One line of a Markdown table, padded to be read in a terminal too.
  function row(c, l, w, b, r, g, wv, lv, e, lu, wu, bu) {
    printf "| %-22s | %7s | %22s | %19s | %8s | %-14s | %-16s | %-6s | %-16s | %-13s | %-15s | %-21s |\n",
           c, l, w, b, r, g, wv, lv, e, lu, wu, bu
  }
  # A figure within its goal, with the entries decided as expected.
  function verdict(seconds, limit, ud, expected) {
    if (seconds == "" || limit == "") return "?"
    if (ud != expected) return "missed (up/down)"
    return seconds + 0 <= limit + 0 ? "met" : "missed"
  }
  END {
    split("echo-mixed echo-answering web-silent", cases, " ")
    title["echo-mixed"] = "1,000 echo, 500 silent"
    title["echo-answering"] = "10,000 echo answering"
    title["web-silent"] = "200 silent web"
    expected["echo-mixed"] = "500/500"
    expected["echo-answering"] = "10000/0"
    expected["web-silent"] = "0/200"
    goal["echo-mixed"] = "<= 2.5 s"
    goal["echo-answering"] = "<= 1.25 x bare"
    goal["web-silent"] = "<= 3.5 s"
    printf "One run on %d cores, medians of three; Windows and bare figures under Wine.\n\n", cores
    row("case", "Linux s", "Windows s (under Wine)", "bare s (under Wine)", "Win/bare", "goal",
        "Windows", "Linux", "expected up/down", "Linux up/down", "Windows up/down", "bare up/down")
    row("---", "---:", "---:", "---:", "---:", "---", "---", "---", "---", "---", "---", "---")
    for (n = 1; n <= 3; n++) {
      c = cases[n]
      ratio = (c in bare && bare[c] > 0 && win[c] != "") ? sprintf("%.2f", win[c] / bare[c]) : "-"
      if (c == "echo-answering") {
        winlimit = (c in bare) ? 1.25 * bare[c] : ""
        linuxverdict = "-"
      } else {
        winlimit = substr(goal[c], 4) + 0
        linuxverdict = verdict(linux[c], winlimit, linuxud[c], expected[c])
      }
      row(title[c], shown(linux[c]), shown(win[c]), (c in bare) ? bare[c] : "-", ratio, goal[c],
          verdict(win[c], winlimit, winud[c], expected[c]), linuxverdict, expected[c],
          shown(linuxud[c]), shown(winud[c]), (c in bare) ? bareud[c] : "-")
    }
  }' "$work/linux.figures" "$work/windows.figures" "$work/bare.figures"
