#!/usr/bin/env bash
# The Windows tray program under Wine beside the Linux one, in one run: the
# time from start to the icon docking in the tray, the peak memory, the CPU
# while idle between cycles and the CPU of a cycle over 1,000 entries, for
# Pelmora.exe and the bare Win32 tray program bare_tray.exe (under Wine), and
# for Pelmora and the bare Qt tray program tray_baseline (Linux). Everything
# runs in a private network namespace of its own (no packet leaves it), on a
# virtual X screen with trayer as the tray host, with a Wine server of its
# own started once before the first program, as a desktop has it.
#
#   sudo bench/windows/tray_side_by_side.sh [--linux-build DIR] [--windows-build DIR] [--runs N]
#
#   --linux-build DIR    tree with bin/Pelmora and bin/tray_baseline (default build-bench)
#   --windows-build DIR  tree with bin/Pelmora.exe and bin/bare_tray.exe (default build-windows)
#   --runs N             start-ups timed per program, the median counts (default 7)
#
# Builds nothing; needs root (the namespace). The Wine prefix is
# $WINEPREFIX-tray, else DIR/wine-prefix-tray of the Windows tree, made on the
# first run (10 to 15 s).
#
# Each Pelmora runs from a folder of its own with a Pelmora.ini beside it:
# one answering entry (127.0.0.1), or 1,000 entries, 500 answering on
# loopback (127.0.x.y) and 500 silent TEST-NET addresses (198.51.100.0/24 and
# 203.0.113.0/24, routed to a peer that never answers). For the CPU of a
# cycle with changes, the silent blocks answer from loopback for one cycle,
# so that in the next one 500 entries go down (cycle_cpu).
#
# Goals, the Windows figures being figures under Wine:
#   peak memory (VmHWM of the process running the program; Wine's shared
#   helper processes not counted): Pelmora.exe at most 1.3 times bare_tray.exe
#   with 1,000 entries, at most 1.15 times with one
#   CPU between cycles (10 s from 1 s after the first report, check period
#   10 min): ~0, under one 10 ms clock tick
#   CPU of the user-interface thread in a cycle over 1,000 entries: Pelmora.exe
#   no more than Pelmora on Linux
set -euo pipefail

root_dir=$(cd "$(dirname "$0")/../.." && pwd)
wine_dir=/usr/lib/wine

if [ "${PELMORA_BENCH_INSIDE:-}" != 1 ]; then
  linux_build=$root_dir/build-bench
  windows_build=$root_dir/build-windows
  runs=7
  while [ $# -gt 0 ]; do
    case $1 in
      --linux-build) linux_build=${2:?}; shift 2 ;;
      --windows-build) windows_build=${2:?}; shift 2 ;;
      --runs) runs=${2:?}; shift 2 ;;
      -h | --help) sed -n '11,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
      *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
  done
  if ! [[ $runs =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ] || [ "$runs" -gt 50 ]; then
    echo "--runs wants 1 to 50" >&2
    exit 2
  fi
  for program in "$linux_build/bin/Pelmora" "$linux_build/bin/tray_baseline" \
    "$windows_build/bin/Pelmora.exe" "$windows_build/bin/bare_tray.exe"; do
    [ -f "$program" ] || {
      echo "missing $program; build it first:" >&2
      echo "  cmake --build $linux_build --target Pelmora tray_baseline" >&2
      echo "  cmake --build $windows_build --target Pelmora bare_tray   # or tools/build-windows" >&2
      exit 2
    }
  done
  [ "$(id -u)" -eq 0 ] || { echo "needs root for a private network namespace" >&2; exit 2; }
  for tool in Xvfb trayer xev xwininfo xprop convert display stdbuf ip pgrep "$wine_dir/wine64"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps" >&2; exit 2; }
  done
  PELMORA_BENCH_LINUX=$(cd "$linux_build" && pwd)
  PELMORA_BENCH_WINDOWS=$(cd "$windows_build" && pwd)
  PELMORA_BENCH_RUNS=$runs
  PELMORA_BENCH_INSIDE=1
  export PELMORA_BENCH_LINUX PELMORA_BENCH_WINDOWS PELMORA_BENCH_RUNS PELMORA_BENCH_INSIDE
  # A mount namespace too: Wine's servers meet through /tmp/.wine-UID, made
  # private below.
  exec unshare --net --mount --propagation private -- "$0"
fi

# ---- From here on: inside the private network namespace. ----
# shellcheck source=tools/x_session.sh
. "$root_dir/tools/x_session.sh"
# shellcheck source=tools/wine_session.sh
. "$root_dir/tools/wine_session.sh"

linux_build=$PELMORA_BENCH_LINUX
windows_build=$PELMORA_BENCH_WINDOWS
runs=$PELMORA_BENCH_RUNS
idle=10
# The check period of the cycle runs: each cycle must end well before the
# next starts, and the host list changes in between (cycle_cpu).
cycle_period=20
steady_cycles=3
wine=$wine_dir/wine64
work=$(mktemp -d /tmp/pelmora-bench.XXXXXX)
stop_all() {
  wine_session_stop
  x_session_stop
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

private_network_up
# Two more TEST-NET blocks behind the peer that never answers: 500 silent
# hosts with addresses of their own.
ip route add 198.51.100.0/24 via 192.0.2.2
ip route add 203.0.113.0/24 via 192.0.2.2

# host_list ENTRIES CHECK-PERIOD-MS POP-UP-MS: a Pelmora.ini with one
# answering entry, or 1,000 of which 500 answer.
host_list() {
  local i
  echo "[HostList]"
  if [ "$1" -eq 1 ]; then
    echo "Item0=127.0.0.1"
  else
    for i in $(seq 0 499); do echo "Item$i=127.0.$((i / 250)).$((1 + i % 250))"; done
    for i in $(seq 0 249); do echo "Item$((500 + i))=198.51.100.$((1 + i))"; done
    for i in $(seq 0 249); do echo "Item$((750 + i))=203.0.113.$((1 + i))"; done
  fi
  echo
  echo "[CheckParams]"
  echo "CheckPeriod=$2"
  echo "PopUpInterval=$3"
}

# The columns: a key, its heading, its program; the copies of Pelmora each
# run from a folder of their own with their Pelmora.ini.
names=(exe1000 exe1 bare lin1000 lin1 qtbare)
declare -A title=([exe1000]="Pelmora.exe 1,000" [exe1]="Pelmora.exe 1" [bare]="bare_tray.exe"
  [lin1000]="Pelmora 1,000" [lin1]="Pelmora 1" [qtbare]="tray_baseline"
  [execycle]="Pelmora.exe 1,000 (cycles)" [lincycle]="Pelmora 1,000 (cycles)")
declare -A program
for copy in exe1000:1000 exe1:1 execycle:1000 lin1000:1000 lin1:1 lincycle:1000; do
  name=${copy%%:*} entries=${copy#*:}
  mkdir -p "$work/$name"
  if [[ $name == exe* ]]; then
    cp -r "$windows_build/bin/Pelmora.exe" "$windows_build/bin/Languages" \
      "$windows_build/bin/Help" "$work/$name/"
    program[$name]=$work/$name/Pelmora.exe
  else
    copy_program "$linux_build/bin" "$work/$name"
    program[$name]=$work/$name/Pelmora
  fi
  if [[ $name == *cycle ]]; then
    host_list "$entries" $((cycle_period * 1000)) 1000 >"$work/$name/Pelmora.ini"
  else
    host_list "$entries" 600000 5000 >"$work/$name/Pelmora.ini"
  fi
done
cp "$windows_build/bin/bare_tray.exe" "$linux_build/bin/tray_baseline" "$work/"
program[bare]=$work/bare_tray.exe
program[qtbare]=$work/tray_baseline

x_session_start "$work" 96
docking_watch_start

# Wine's server and helper processes (services, explorer with the tray,
# winedevice with the network driver) start once, after the X screen, whose
# display the desktop process keeps; then each program starts as on a
# desktop where they run already. The socket folder is private, so no Wine
# server outside is reached.
wine_session_start "${WINEPREFIX:-$windows_build/wine-prefix}-tray" private
wine_version=$("$wine" --version)

# helpers_cpu PID: tasks_cpu of Wine's own processes in this namespace (its
# server and helper programs), the program PID aside.
helpers_cpu() {
  local helpers
  mapfile -t helpers < <(pgrep --ns $$ --nslist net -l |
    awk -v pid="$1" '$1 != pid && $2 ~ /^wine|\.exe$/ { print $1 }')
  tasks_cpu "${helpers[@]}"
}

run_count=0
# launch NAME: starts that column's program with a fresh runtime folder; sets
# started_pid and started_at. Under Wine, started_pid is the process that
# runs the program (the loader becomes it).
launch() {
  run_count=$((run_count + 1))
  local path=${program[$1]}
  if [[ $path == *.exe ]]; then
    start_in_session "$work/runtime$run_count" "$wine" "$path"
  else
    start_in_session "$work/runtime$run_count" "$path"
  fi
}

# Checked once the icon is there: the figures must be that program's own.
check_process() {
  local comm
  comm=$(cat "/proc/$1/comm")
  [ "$comm" = "${2##*/}" ] || { echo "process $1 runs $comm, not ${2##*/}" >&2; return 1; }
}

# start_docked NAME: launches NAME and waits for its icon to dock; sets
# docked_at. Now and then a start's icon never docks though the program runs:
# that start is stopped, noted in undocked and made once more.
undocked=()
start_docked() {
  local try
  for try in 1 2; do
    drain_docking_events
    launch "$1"
    if wait_for_docking 10 && wait_for_icon 1; then
      check_process "$started_pid" "${program[$1]}"
      return 0
    fi
    undocked+=("${title[$1]}")
    echo "${title[$1]}: no tray icon within 10 s$([ "$try" -eq 2 ] || echo ', started again')"
    cat "$work/runtime$run_count/output.log"
    stop_process "$started_pid"
  done
  return 1
}

# time_icon NAME: one start; sets icon_ms, from the start to the docked icon.
time_icon() {
  local before
  before=$(viewable_toplevels | awk '{ print $1 }')
  start_docked "$1"
  icon_ms=$(((10#${docked_at/./} - 10#${started_at/./}) / 1000))
  # Pelmora.exe ends only once its first cycle is over and its requests have
  # ended: a process that ends with echo requests out cancels them, and under
  # Wine 8 a cancel that meets its answer can deadlock Wine's network driver,
  # after which no echo request of the next start ever ends.
  if [[ $1 == exe* ]]; then
    wait_for_new_toplevel "$before" 30 || echo "${title[$1]}: no report within 30 s"
    sleep 2
  fi
  stop_process "$started_pid"
  wait_for_empty_tray
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# tasks_cpu PID...: "TID NAME NS" for every thread of those processes, NS its
# time on a processor so far (schedstat, in nanoseconds).
tasks_cpu() {
  local pid task
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*; do
      echo "${task##*/} $(tr ' ' _ <"$task/comm") $(cut -d' ' -f1 "$task/schedstat")"
    done 2>/dev/null
  done
}

# cpu_ms MAIN-TID BEFORE AFTER: "WHOLE MAIN" in ms between two tasks_cpu
# snapshots, MAIN the thread MAIN-TID's share. A thread that started between
# them counts whole; one that ended would be missing, so that fails.
cpu_ms() {
  awk -v main="$1" 'NR == FNR { before[$1] = $3; next }
    { d = $3 - before[$1]; whole += d; if ($1 == main) own = d; delete before[$1] }
    END { for (t in before) { print "thread " t " ended while measured" > "/dev/stderr"; exit 1 }
          printf "%.1f %.1f\n", whole / 1e6, own / 1e6 }' <(echo "$2") <(echo "$3")
}

# by_thread MAIN-TID SNAPSHOT...: each thread's ms between one tasks_cpu
# snapshot and the next ("a / b" for three snapshots), the main one marked.
by_thread() {
  local main=$1
  shift
  printf '%s\n--\n' "$@" | awk -v main="$main" '
    BEGIN { n = 0 }
    $0 == "--" { n++; next }
    { at[n, $1] = $3; if (!($1 in name)) { order[++threads] = $1; name[$1] = $2 } }
    END {
      for (i = 1; i <= threads; i++) {
        t = order[i]; line = ""
        for (k = 1; k < n; k++) line = line (k > 1 ? " / " : "") sprintf("%.1f", (at[k, t] - at[k - 1, t]) / 1e6)
        printf "%s %s[%s]%s %s", (i > 1 ? "," : ""), name[t], t, t == main ? " (main)" : "", line
      }
    }'
}

# helpers_ms BEFORE AFTER: the ms of Wine's helpers between two tasks_cpu
# snapshots of them. Their threads come and go: one that ended in between
# is left out.
helpers_ms() {
  awk 'NR == FNR { before[$1] = $3; next } { whole += $3 - before[$1] }
    END { printf "%.1f\n", whole / 1e6 }' <(echo "$1") <(echo "$2")
}

sleep_until_us() {
  local left=$(($1 - $(now_us)))
  [ "$left" -le 0 ] || sleep "$((left / 1000000)).$(printf '%06d' $((left % 1000000)))"
}

# steady NAME: the peak memory after the first cycle (for Pelmora: once its
# report shows) and the CPU over the idle window after it.
steady() {
  local name=$1 before pid s0 s1
  before=$(viewable_toplevels | awk '{ print $1 }')
  start_docked "$name"
  pid=$started_pid
  if [[ $name == exe* || $name == lin* ]]; then
    # The first cycle is over when its report shows: a new top-level window.
    wait_for_new_toplevel "$before" 30 || { echo "no report within 30 s" >&2; return 1; }
  fi
  sleep 1
  s0=$(tasks_cpu "$pid")
  sleep "$idle"
  s1=$(tasks_cpu "$pid")
  idle_cpu[$name]=$(cpu_ms "$pid" "$s0" "$s1" | awk '{ print $1 }')
  hwm[$name]=$(status_kb "$pid" VmHWM)
  threads[$name]=$(status_kb "$pid" Threads)
  stop_process "$pid"
  wait_for_empty_tray
}

# silent_blocks_answer add|del: the two silent TEST-NET blocks answer from
# loopback, or no longer.
silent_blocks_answer() {
  ip route "$1" local 198.51.100.0/24 dev lo
  ip route "$1" local 203.0.113.0/24 dev lo
}

# wait_until_hidden ID: true once that window is no longer shown (5 s at most).
wait_until_hidden() {
  for _ in $(seq 100); do
    [ -n "$(window_geometry "$1")" ] || return 0
    sleep 0.05
  done
  echo "the report $1 stayed shown" >&2
  return 1
}

# next_report BEFORE: waits for the next cycle's report (a window not in
# BEFORE, a check period and more away), then until it hides again.
next_report() {
  wait_for_new_toplevel "$1" $((cycle_period + 30)) ||
    { echo "no report within $((cycle_period + 30)) s" >&2; return 1; }
  report_us=$(now_us)
  wait_until_hidden "$new_toplevel"
}

# cycle_cpu NAME COLUMN: a 1,000-entry copy whose check period is
# cycle_period and whose report hides after 1 s. Cycle 1 brings the 500
# loopback entries up. For cycle 2 the silent blocks answer (500 more come
# up); for cycle 3 they are silent again, which is the cycle measured with
# changes: 500 answering, 500 silent, 500 going down (log lines and the
# report), from before it starts to 1 s after its report. Then
# steady_cycles windows, one steady cycle (no change) each: each ends 3 s
# after its cycle must have ended, taking no longer than cycle 1 or 3 did,
# and before the next one starts. Sets the figures of COLUMN, the steady
# ones as medians.
cycle_cpu() {
  local name=$1 column=$2 before pid docked_us first_us longest_us k next next_helpers
  local snapshots=() helpers_then helpers_figures=() whole=() main=()
  before=$(viewable_toplevels | awk '{ print $1 }')
  start_docked "$name"
  pid=$started_pid
  docked_us=$((10#${docked_at/./}))
  next_report "$before"
  first_us=$((report_us - docked_us))
  silent_blocks_answer add
  before=$(viewable_toplevels | awk '{ print $1 }')
  next_report "$before"
  silent_blocks_answer del
  before=$(viewable_toplevels | awk '{ print $1 }')
  snapshots+=("$(tasks_cpu "$pid")")
  helpers_then=$(helpers_cpu "$pid")
  next_report "$before"
  longest_us=$((report_us - docked_us - 2 * cycle_period * 1000000))
  [ "$longest_us" -ge "$first_us" ] || longest_us=$first_us
  if [ $((longest_us + 5000000)) -ge $((cycle_period * 1000000)) ]; then
    echo "a cycle took $((longest_us / 1000)) ms: too long for the ${cycle_period} s period" >&2
    return 1
  fi
  sleep_until_us $((report_us + 1000000))
  for k in $(seq 0 "$steady_cycles"); do
    [ "$k" -eq 0 ] ||
      sleep_until_us $((docked_us + (k + 2) * cycle_period * 1000000 + longest_us + 3000000))
    next=$(tasks_cpu "$pid")
    next_helpers=$(helpers_cpu "$pid")
    read -r "whole[k]" "main[k]" < <(cpu_ms "$pid" "${snapshots[k]}" "$next")
    helpers_figures[k]=$(helpers_ms "$helpers_then" "$next_helpers")
    snapshots+=("$next")
    helpers_then=$next_helpers
  done
  first_s[$column]=$(awk -v us="$first_us" 'BEGIN { printf "%.1f", us / 1e6 }')
  changes_cpu[$column]="${whole[0]} ${main[0]}"
  steady_cpu[$column]="$(printf '%s\n' "${whole[@]:1}" | median) $(printf '%s\n' "${main[@]:1}" | median)"
  changes_threads[$column]=$(by_thread "$pid" "${snapshots[@]:0:2}")
  steady_threads[$column]=$(by_thread "$pid" "${snapshots[@]:1}")
  if [[ $name == exe* ]]; then
    changes_helpers[$column]=${helpers_figures[0]}
    steady_helpers[$column]=$(printf '%s\n' "${helpers_figures[@]:1}" | median)
  fi
  stop_process "$pid"
  wait_for_empty_tray
}

declare -A icon times hwm threads idle_cpu first_s changes_cpu steady_cpu changes_threads \
  steady_threads changes_helpers steady_helpers
# One untimed start each warms the caches; then they take turns, so a busy
# moment on the machine falls on all alike.
for name in "${names[@]}"; do time_icon "$name"; done
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    time_icon "$name"
    times[$name]+="$icon_ms "
  done
done
for name in "${names[@]}"; do
  # shellcheck disable=SC2086 # the list of times splits into its numbers
  icon[$name]=$(printf '%s\n' ${times[$name]} | median)
  echo "${title[$name]}: icon after ${times[$name]}ms"
  steady "$name"
done
cycle_cpu execycle exe1000
cycle_cpu lincycle lin1000

# The verdicts: ratio, then PASS or MISS.
within() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "PASS" : "MISS" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# "WHOLE MAIN" as "WHOLE / MAIN", or - where not measured.
pair() { if [ -n "$1" ]; then echo "${1/ / \/ }"; else echo -; fi; }
cell() { echo "${1:--}"; }

row() { printf '| %-47s | %17s | %13s | %13s | %13s | %13s | %13s |\n' "$@"; }
echo
echo "One run on $(nproc) cores. Windows figures under Wine ($wine_version), Linux ones native;"
echo "the same private network, X screen (Xvfb 1280x800) and tray host (trayer) for all."
echo
row figure "${title[exe1000]}" "${title[exe1]}" "${title[bare]}" "${title[lin1000]}" \
  "${title[lin1]}" "${title[qtbare]}"
row --- ---: ---: ---: ---: ---: ---:
for figure in icon hwm idle_cpu changes steady helpers threads; do
  case $figure in
    icon) label="icon docked after start, median ms" ;;
    hwm) label="peak memory (VmHWM), KiB" ;;
    idle_cpu) label="CPU over ${idle} s idle, ms" ;;
    changes) label="cycle with 500 changes: process / UI thread, ms" ;;
    steady) label="steady cycle: process / UI thread, ms" ;;
    helpers) label="Wine helpers: changes / steady cycle, ms" ;;
    threads) label="threads" ;;
  esac
  cells=()
  for name in "${names[@]}"; do
    case $figure in
      icon) cells+=("${icon[$name]}") ;;
      hwm) cells+=("${hwm[$name]}") ;;
      idle_cpu) cells+=("${idle_cpu[$name]}") ;;
      changes) cells+=("$(pair "${changes_cpu[$name]:-}")") ;;
      steady) cells+=("$(pair "${steady_cpu[$name]:-}")") ;;
      helpers)
        if [ -n "${changes_helpers[$name]:-}" ]; then
          cells+=("${changes_helpers[$name]} / ${steady_helpers[$name]}")
        else
          cells+=(-)
        fi
        ;;
      threads) cells+=("${threads[$name]}") ;;
    esac
  done
  row "$label" "${cells[@]}"
done

ui() { echo "${1#* }"; }
mem_many=$(ratio "${hwm[exe1000]}" "${hwm[bare]}")
mem_one=$(ratio "${hwm[exe1]}" "${hwm[bare]}")
idle_most=$(awk -v a="${idle_cpu[exe1000]}" -v b="${idle_cpu[exe1]}" 'BEGIN { print (a > b) ? a : b }')
echo
echo "Goals (Windows figures under Wine):"
echo "  peak memory, 1,000 entries: ${mem_many}x bare_tray.exe (goal <= 1.3): $(within "$mem_many" 1.3)"
echo "  peak memory, 1 entry:       ${mem_one}x bare_tray.exe (goal <= 1.15): $(within "$mem_one" 1.15)"
echo "  CPU between cycles: ${idle_cpu[exe1000]} ms (1,000 entries), ${idle_cpu[exe1]} ms (1 entry)" \
  "over ${idle} s (goal ~0, under 10 ms): $(within "$idle_most" 9.999)"
declare -A cycle_title=([changes]="cycle with 500 changes" [steady]="steady cycle")
for cycle in changes steady; do
  declare -n cpu=${cycle}_cpu
  echo "  ${cycle_title[$cycle]}, UI thread: $(ui "${cpu[exe1000]}") ms under Wine," \
    "$(ui "${cpu[lin1000]}") ms on Linux (goal: no more than Linux):" \
    "$(within "$(ui "${cpu[exe1000]}")" "$(ui "${cpu[lin1000]}")")"
  unset -n cpu
done
if [ ${#undocked[@]} -gt 0 ]; then
  echo "  Starts whose icon never docked (each stopped and started again):" \
    "$(printf '%s, ' "${undocked[@]}" | sed 's/, $//')"
fi
cat <<EOF

What was measured:
- icon: from just before the start to the X server's report of the icon window docking in
  trayer; median of $runs starts each, taking turns, after one untimed start each. Pelmora.exe
  and bare_tray.exe start through wine64 with Wine's server and helpers running.
- memory: VmHWM of the process running the program (/proc/PID/status), after the first cycle
  (Pelmora: 1 s after its report) and ${idle} s idle; Wine's helper processes not counted.
- CPU: time on a processor of every thread of the process (/proc/PID/task/*/schedstat); the
  UI thread is the main one (TID = PID), which runs the message loop in both programs.
- idle: ${idle} s from 1 s after the first report (check period 10 min; the report hides after
  5 s, in that window).
- cycles: 1,000 entries, 500 answering on loopback, 500 silent TEST-NET addresses, check
  period ${cycle_period} s. The first brings the loopback ones up (its report ${first_s[exe1000]} s after the
  docked icon under Wine, ${first_s[lin1000]} s on Linux). For the second the silent ones answer; in
  the third they are silent again and 500 go down (500 log lines and the report): the cycle
  with changes, from before it starts to 1 s after its report. The steady cycle is the median
  of the next $steady_cycles (no change), each in a window of its own that ends 3 s after the cycle
  must have ended; idle time in the windows included.
- Wine helpers: wineserver and Wine's helper programs in this namespace over the same windows
  (the echo requests go through Wine's network driver in winedevice.exe), apart.
- by thread (ms), the cycle with changes:
    Pelmora.exe:${changes_threads[exe1000]}
    Pelmora:${changes_threads[lin1000]}
- by thread (ms), the steady cycles:
    Pelmora.exe:${steady_threads[exe1000]}
    Pelmora:${steady_threads[lin1000]}
EOF
