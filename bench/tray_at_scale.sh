#!/usr/bin/env bash
# The tray program at scale: 1,000 entries (500 answering on loopback, 500
# silent TEST-NET addresses) checked every 5 s, each with a full hour of
# history, driven through X as a user would. Measures the CPU while the Hosts
# state submenu stays open and while the status window stays open, the time
# the tray menu's "Status window..." command takes to show the window, and
# the peak memory. Runs in a private network namespace of its own (no packet
# leaves it) on a virtual X screen with trayer.
#
#   sudo bench/tray_at_scale.sh [--build DIR | --windows-build DIR] [--window SECONDS]
#                               [--fill-period MS]
#
#   --build DIR          build tree with bin/Pelmora (default: build-bench)
#   --windows-build DIR  measure DIR/bin/Pelmora.exe under Wine instead
#   --window SECONDS     length of each CPU window (default: 60, twelve cycles)
#   --fill-period MS     check period while the history fills (default: 250)
#
# Needs root (the namespace) and the Debian packages xvfb, trayer, xdotool,
# x11-utils, imagemagick and iproute2 (tools/install-deps installs them), and
# wine64 for --windows-build. Builds nothing.
#
# Under Wine the Windows tray program is driven the same way, on the same
# screen, with a Wine server of its own started once before it (as on a
# desktop where Wine runs already) and a private mount namespace for Wine's
# socket folder, so no Wine server outside is met. The prefix is
# $WINEPREFIX-scale, else DIR/wine-prefix-scale, made on the first run (10 to
# 15 s). Its windows are found as X windows by their captions: Wine gives
# each shown top-level window one, and a menu an override-redirect one. With
# no window manager Wine does not give the Settings dialog the keyboard, so
# the script does. The program's figures are those of the process running
# Pelmora.exe; Wine's server and helper processes (wineserver, winedevice.exe
# with the echo requests, explorer.exe with the tray...) work for it too, and
# are measured apart over the same windows.
#
# The history: every entry keeps its last 720 checks within the hour, an
# hour at 5 s. Rather than wait that hour, the program starts with a short
# check period and runs until every entry has been checked 760 times (the
# namespace's kernel counts the echo requests of the answering ones), so
# every history is full and has begun to drop its oldest checks. Meanwhile
# the silent addresses fail at once (an unreachable route) instead of after
# the 1.5 s echo timeout: their checks are lost ones all the same and take
# the same room. Then they go silent and the check period becomes 5 s through
# the Settings dialog, as a user would set it; the windows measured follow.
#
# Goals, with 1,000 entries at a 5 s check period:
#   CPU with the Hosts state submenu open: at most 2 % of one core
#   CPU with the status window open: at most 2 % of one core
#   the status window shown within 200 ms of the menu command
#   peak memory (VmHWM) at most 40 MB (40,000,000 bytes) with an hour of
#   history for every entry
set -euo pipefail

root_dir=$(cd "$(dirname "$0")/.." && pwd)
wine_dir=/usr/lib/wine

if [ "${PELMORA_BENCH_INSIDE:-}" != 1 ]; then
  build=$root_dir/build-bench
  windows_build=
  window=60
  fill_period=250
  while [ $# -gt 0 ]; do
    case $1 in
      --build) build=${2:?}; shift 2 ;;
      --windows-build) windows_build=${2:?}; shift 2 ;;
      --window) window=${2:?}; shift 2 ;;
      --fill-period) fill_period=${2:?}; shift 2 ;;
      -h | --help) sed -n '10,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
      *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
  done
  if ! [[ $window =~ ^[0-9]+$ && $fill_period =~ ^[0-9]+$ ]] || [ "$window" -lt 10 ] ||
    [ "$window" -gt 600 ] || [ "$fill_period" -lt 100 ] || [ "$fill_period" -gt 5000 ]; then
    echo "--window wants 10 to 600, --fill-period 100 to 5000" >&2
    exit 2
  fi
  tools=(Xvfb trayer xdotool xev xwininfo xprop convert display stdbuf ip)
  namespaces=(--net)
  if [ -n "$windows_build" ]; then
    [ -f "$windows_build/bin/Pelmora.exe" ] ||
      { echo "no $windows_build/bin/Pelmora.exe: build the Pelmora target there" >&2; exit 2; }
    build=$windows_build
    tools+=(pgrep "$wine_dir/wine64" "$wine_dir/wineserver")
    # Wine's servers meet through /tmp/.wine-UID, made private inside.
    namespaces+=(--mount --propagation private)
  else
    [ -x "$build/bin/Pelmora" ] || { echo "no $build/bin/Pelmora: build the Pelmora target" >&2; exit 2; }
  fi
  [ "$(id -u)" -eq 0 ] || { echo "needs root for a private network namespace" >&2; exit 2; }
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps" >&2; exit 2; }
  done
  PELMORA_BENCH_BUILD=$(cd "$build" && pwd)
  PELMORA_BENCH_WINE=${windows_build:+1}
  PELMORA_BENCH_WINDOW=$window
  PELMORA_BENCH_FILL_PERIOD=$fill_period
  PELMORA_BENCH_INSIDE=1
  export PELMORA_BENCH_BUILD PELMORA_BENCH_WINE PELMORA_BENCH_WINDOW PELMORA_BENCH_FILL_PERIOD \
    PELMORA_BENCH_INSIDE
  exec unshare "${namespaces[@]}" -- "$0"
fi

# ---- From here on: inside the private network namespace (and, under Wine,
# a private mount namespace). ----
# shellcheck source=tools/x_session.sh
. "$root_dir/tools/x_session.sh"
# shellcheck source=tools/wine_session.sh
. "$root_dir/tools/wine_session.sh"

wine=$PELMORA_BENCH_WINE
window=$PELMORA_BENCH_WINDOW
fill_period=$PELMORA_BENCH_FILL_PERIOD
period=5000
answering=500
fill_checks=760
work=$(mktemp -d /tmp/pelmora-bench.XXXXXX)
trap 'wine_session_stop; x_session_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

private_network_up
# silent_blocks fail|silent: the 500 silent addresses are refused at once by
# the kernel, or routed to the peer that never answers.
silent_blocks() {
  local block
  for block in 198.51.100.0/24 203.0.113.0/24; do
    if [ "$1" = fail ]; then
      ip route replace unreachable "$block"
    else
      ip route replace "$block" via 192.0.2.2
    fi
  done
}
silent_blocks fail

app=$work/app
if [ -n "$wine" ]; then
  # As the zip ships it: no Skins/, the Windows front-end has no skin.
  mkdir -p "$app"
  cp -r "$PELMORA_BENCH_BUILD/bin/Pelmora.exe" "$PELMORA_BENCH_BUILD/bin/Languages" \
    "$PELMORA_BENCH_BUILD/bin/Help" "$app/"
else
  copy_program "$PELMORA_BENCH_BUILD/bin" "$app"
fi
{
  echo "[HostList]"
  for i in $(seq 0 499); do echo "Item$i=127.0.$((i / 250)).$((1 + i % 250))"; done
  for i in $(seq 0 249); do echo "Item$((500 + i))=198.51.100.$((1 + i))"; done
  for i in $(seq 0 249); do echo "Item$((750 + i))=203.0.113.$((1 + i))"; done
  echo
  echo "[CheckParams]"
  echo "CheckPeriod=$fill_period"
  echo "PopUpInterval=5000"
} >"$app/Pelmora.ini"
caption_of() { # FORM: its caption in English.lng
  awk -F= -v form="[$1]" '/^\[/ { section = $0 } section == form && $1 == "Caption" {
    sub(/\r$/, "", $2); print $2 }' "$app/Languages/English.lng"
}
status_caption=$(caption_of frmStatus)

x_session_start "$work" 96
docking_watch_start

if [ -n "$wine" ]; then
  # Wine's server and helper processes (services, explorer with the tray,
  # winedevice with the network driver) start once, after the X screen,
  # whose display the desktop process keeps. The socket folder is private,
  # so no Wine server outside is reached.
  wine_session_start "${WINEPREFIX:-$PELMORA_BENCH_BUILD/wine-prefix}-scale" private
  wine_version=$("$wine_dir/wine64" --version)
fi

# Echo requests the kernel answered in this namespace: the answering
# entries' checks.
echo_requests() {
  awk '$1 == "Icmp:" { if (!n) { n = split($0, key) } else for (i = 2; i <= n; i++)
         if (key[i] == "InEchos") print $i }' /proc/net/snmp
}

peak_kib() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status"; }

process_ns() { # time on a processor of every thread of the program so far
  cat /proc/"$pid"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f\n", ns }'
}

# helpers_ticks: "PID NAME TICKS" of Wine's server and helper processes in
# this namespace, the program aside, TICKS their user and system time so far
# in clock ticks (threads that ended included).
helpers_ticks() {
  local helper name
  while read -r helper name; do
    awk -v p="$helper" -v name="$name" '{ sub(/^.*\) /, ""); print p, name, $12 + $13 }' \
      "/proc/$helper/stat" 2>/dev/null
  done < <(pgrep --ns $$ --nslist net -l | awk -v pid="$pid" '$1 != pid && $2 ~ /^wine|\.exe$/')
}

# helpers_percent BEFORE AFTER US: the helpers' ticks between two
# helpers_ticks snapshots US microseconds apart, as a share of one core, and
# by process name ("NAME:PERCENT,..."). A helper that started in between
# counts whole; one that ended is left out.
helpers_percent() {
  awk -v us="$3" -v hz="$(getconf CLK_TCK)" 'NR == FNR { before[$1] = $3; next }
    { d = $3 - before[$1]; ticks += d; by[$2] += d }
    END { printf "%.2f ", ticks / hz * 1e8 / us
          for (name in by) if (by[name] > 0) { printf "%s%s:%.2f", sep, name, by[name] / hz * 1e8 / us; sep = "," }
          print "" }' <(echo "$1") <(echo "$2")
}

# cpu_window: the program's CPU over $window seconds as a share of one
# core, and the cycles it ran meanwhile, as "PERCENT CYCLES"; under Wine
# then the helpers' share over the same window and that share by process.
cpu_window() {
  local t0 c0 e0 h0 t1 c1 e1 h1
  [ -z "$wine" ] || h0=$(helpers_ticks)
  t0=$(now_us) c0=$(process_ns) e0=$(echo_requests)
  sleep "$window"
  t1=$(now_us) c1=$(process_ns) e1=$(echo_requests)
  [ -z "$wine" ] || h1=$(helpers_ticks)
  awk -v ns=$((c1 - c0)) -v us=$((t1 - t0)) -v echoes=$((e1 - e0)) -v n="$answering" \
    'BEGIN { printf "%.2f %.0f", ns / 10 / us, echoes / n }'
  [ -z "$wine" ] || printf ' %s' "$(helpers_percent "$h0" "$h1" $((t1 - t0)))"
  echo
}

# wait_for_map override|window SECONDS: the next window mapped on the root
# window, a menu (override-redirect) or not; sets mapped_at (EPOCHREALTIME)
# and mapped_id.
wait_for_map() {
  local want=NO deadline=$(($(now_us) + $2 * 1000000)) line stamp left
  [ "$1" = window ] || want=YES
  while left=$((deadline - $(now_us))) && [ "$left" -gt 0 ]; do
    read -r -t "$((left / 1000000)).$(printf '%06d' $((left % 1000000)))" -u "$xev_out" line ||
      return 1
    stamp=$EPOCHREALTIME
    [[ $line == MapNotify* ]] || continue
    read -r -t 1 -u "$xev_out" line || return 1
    if [[ $line =~ window\ (0x[0-9a-f]+),\ override\ $want ]]; then
      mapped_id=${BASH_REMATCH[1]} mapped_at=$stamp
      return 0
    fi
  done
  return 1
}

shown_ids() { viewable_toplevels | awk '{ print $1 }'; }

# open_tray_menu: a right click on the icon; notes the windows shown before.
open_tray_menu() {
  local x y w h
  shown_before=$(shown_ids)
  read -r x y w h < <(tray_icon_geometry 5)
  drain_docking_events
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
  wait_for_map override 10 || { echo "no tray menu within 10 s" >&2; return 1; }
  sleep 0.2
}

# close_menus: Escape until the windows shown are those before the menu. A
# busy program takes the keys late, so this waits up to 30 s.
close_menus() {
  xdotool key --delay 100 Escape Escape
  for _ in $(seq 300); do
    [ "$(shown_ids)" != "$shown_before" ] || return 0
    sleep 0.1
  done
  echo "the tray menu stayed open" >&2
  return 1
}

# ui_settled_at: the time in us when the user-interface thread last ran
# before staying idle for 100 ms (its drawing done); 10 s from now at most.
ui_settled_at() {
  local ns last_ns=-1 last_us deadline=$(($(now_us) + 10000000))
  while [ "$(now_us)" -lt "$deadline" ]; do
    read -r ns _ <"/proc/$pid/task/$pid/schedstat"
    if [ "$ns" != "$last_ns" ]; then
      last_ns=$ns last_us=$(now_us)
    elif [ $(($(now_us) - last_us)) -ge 100000 ]; then
      break
    fi
    sleep 0.005
  done
  echo "$last_us"
}

if [ -n "$wine" ]; then
  start_in_session "$work/runtime" "$wine_dir/wine64" "$app/Pelmora.exe"
  # Wine's loader becomes the process that runs the program: the figures
  # are that one's.
  wait_for_icon 20 || { echo "no tray icon within 20 s" >&2; exit 1; }
  pid=$started_pid
  comm=$(cat "/proc/$pid/comm")
  [ "$comm" = Pelmora.exe ] || { echo "process $pid runs $comm, not Pelmora.exe" >&2; exit 1; }
else
  start_in_session "$work/runtime" "$app/Pelmora"
  pid=$started_pid
  wait_for_icon 10 || { echo "no tray icon within 10 s" >&2; exit 1; }
fi

# The history fills: every entry checked fill_checks times.
fill_start=$(now_us)
# Under Wine a cycle takes 0.3 to 0.7 s here, longer than the fill period.
slack=3
[ -z "$wine" ] || slack=6
deadline=$((fill_start + (fill_checks * fill_period * slack + 60000) * 1000))
until [ "$(echo_requests)" -ge $((answering * fill_checks)) ]; do
  [ "$(now_us)" -lt "$deadline" ] || { echo "the history did not fill in time" >&2; exit 1; }
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "the program ended while the history filled, with status $status, after" \
      "$(($(echo_requests) / answering)) checks per entry:" >&2
    cat "$work/runtime/output.log" >&2
    exit 1
  fi
  sleep 1
done
fill_s=$((($(now_us) - fill_start) / 1000000))
echo "history filled: ${fill_checks} checks per entry in ${fill_s} s"
filled_hwm=$(peak_kib)

# Silence, and the 5 s period set in the Settings dialog: Settings is the
# fourth item from the bottom; on its Check parameters page the period is the
# second field, and OK six fields further on. Both front-ends lay it out so.
silent_blocks silent
if [ "$fill_period" -ne "$period" ]; then
  open_tray_menu
  xdotool key --delay 100 Up Up Up Up Return
  wait_for_map window 10 || { echo "no Settings dialog within 10 s" >&2; exit 1; }
  sleep 0.5
  if [ -n "$wine" ]; then
    # No window manager gives Wine's dialog the keyboard. A field reached
    # by Tab has its text selected.
    [ "$(xdotool getwindowname "$mapped_id")" = "$(caption_of frmSettings)" ] ||
      { echo "the Settings item opened $(xdotool getwindowname "$mapped_id")" >&2; exit 1; }
    xdotool windowfocus "$mapped_id" sleep 0.3 key --delay 100 Down Tab Tab
  else
    xdotool key --delay 100 Down Tab Tab ctrl+a
  fi
  xdotool type --delay 50 "$period"
  xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Return
  sleep 1
  # A busy program takes the keys late (Pelmora.exe under Wine some 2 to 4
  # s here): up to 10 s more for the save.
  for _ in $(seq 100); do
    ! tr -d '\r' <"$app/Pelmora.ini" | grep -qx "CheckPeriod=$period" || break
    sleep 0.1
  done
  tr -d '\r' <"$app/Pelmora.ini" | grep -qx "CheckPeriod=$period" ||
    { echo "the Settings dialog did not save a ${period} ms check period" >&2; exit 1; }
fi
# After the dialog every entry starts Down again: one cycle brings the
# answering ones back and its report hides again after 5 s. Under Wine that
# cycle takes some 3.5 s: Wine sends at most 256 echo requests at once, so
# the silent ones beyond wait for a second round of the 1.5 s timeout.
settle_s=$((2 * period / 1000 + 5))
[ -z "$wine" ] || settle_s=$((settle_s + 5))
sleep "$settle_s"

read -r idle_cpu idle_cycles idle_helpers idle_by_helper < <(cpu_window)

# The Hosts state submenu: the second item, opened by the keyboard and kept
# open.
open_tray_menu
xdotool key --delay 100 Down Down Right
wait_for_map override 10 || { echo "the Hosts state submenu did not open" >&2; exit 1; }
sleep 1
read -r submenu_cpu submenu_cycles submenu_helpers submenu_by_helper < <(cpu_window)
close_menus
hwm=$(peak_kib)

# The status window: "Status window..." is the third item, right under the
# submenu. A build without it opens what stands there instead.
status_shown=
open_tray_menu
xdotool key --delay 100 Down Down Down
drain_docking_events
command_at=$(now_us)
xdotool key Return
opened=
wait_for_map window 10 && opened=$(xdotool getwindowname "$mapped_id")
if [ "$opened" = "$status_caption" ]; then
  status_shown=1
  mapped_ms=$(((10#${mapped_at/./} - command_at) / 1000))
  settled_ms=$((($(ui_settled_at) - command_at) / 1000))
  sleep 1
  read -r status_cpu status_cycles status_helpers status_by_helper < <(cpu_window)
  hwm=$(peak_kib)
fi
stop_process "$pid"

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "PASS" : "MISS" }'; }
row() { printf '%-50s %14s   %s\n' "$@"; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }
# helpers_row WHAT PROGRAM HELPERS: under Wine, the helpers' share in the
# same window and the sum, against the same goal.
helpers_row() {
  [ -n "$wine" ] || return 0
  row "  Wine's server and helpers meanwhile" "${3} %"
  row "  $1 with Wine's helpers" "$(sum "$2" "$3") %" "<= 2 %: $(verdict "$(sum "$2" "$3")" 2)"
}
echo
[ -z "$wine" ] || echo "Pelmora.exe under Wine ($wine_version), not on Windows:"
row figure measured goal
row "CPU, Hosts state submenu open" "${submenu_cpu} %" "<= 2 %: $(verdict "$submenu_cpu" 2)"
helpers_row "submenu open" "$submenu_cpu" "$submenu_helpers"
if [ -n "$status_shown" ]; then
  row "CPU, status window open" "${status_cpu} %" "<= 2 %: $(verdict "$status_cpu" 2)"
  helpers_row "status window open" "$status_cpu" "$status_helpers"
  row "status window: command to mapped" "${mapped_ms} ms"
  row "status window: command to drawn (UI thread idle)" "${settled_ms} ms" \
    "< 200 ms: $(verdict "$settled_ms" 199)"
else
  row "CPU, status window open" - "not available in this build"
  row "status window: command to drawn" - "not available in this build"
fi
mb=$(awk -v kib="$hwm" 'BEGIN { printf "%.1f", kib * 1024 / 1e6 }')
row "peak memory (VmHWM)" "${hwm} KiB" "<= 40 MB: ${mb} MB $(verdict "$mb" 40)"
row "peak memory once the history was full" "${filled_hwm} KiB" "(no menu or window opened yet)"
row "CPU, nothing open" "${idle_cpu} %" "(for comparison)"
[ -z "$wine" ] || row "  Wine's server and helpers meanwhile" "${idle_helpers} %"
cat <<EOF

What was measured:
- 1,000 entries: 500 answering on loopback (127.0.0.1-250, 127.0.1.1-250), 500 silent
  TEST-NET addresses (198.51.100.0/24, 203.0.113.0/24); check period ${period} ms.
- history: ${fill_checks} checks per entry first, at a ${fill_period} ms period, in ${fill_s} s (the
  silent ones failing at once meanwhile); then silent, and the period set to ${period} ms in the
  Settings dialog.
- CPU: time on a processor of every thread of the program (/proc/PID/task/*/schedstat)
  over ${window} s as a share of one core; cycles in those windows: nothing open ${idle_cycles},
  submenu ${submenu_cycles}$([ -z "$status_shown" ] || echo ", status window ${status_cycles}").
$(if [ -n "$wine" ]; then
  echo "- under Wine: the program is the process running Pelmora.exe; Wine's server and helper"
  echo "  processes (wineserver, winedevice.exe sending the echo requests, explorer.exe with the"
  echo "  tray, ...) are measured apart over the same windows (/proc/PID/stat user and system"
  echo "  time), and added for the second verdict. By process, % of one core:"
  echo "    nothing open: ${idle_by_helper:--}"
  echo "    submenu: ${submenu_by_helper:--}"
  [ -z "$status_shown" ] || echo "    status window: ${status_by_helper:--}"
  echo "  The Settings dialog got the keyboard by xdotool (no window manager)."
fi
if [ -n "$status_shown" ]; then
  echo "- status window: from the Enter on its menu item to the X server mapping it, and to the"
  echo "  user-interface thread's last run before 100 ms of idleness."
else
  echo "- status window: the item under the submenu opened \"${opened:-nothing}\" here."
fi)
- peak memory: VmHWM at the end$([ -n "$status_shown" ] || echo " of the submenu's window").
- one run on $(nproc) cores, Xvfb 1280x800 with trayer$([ -z "$wine" ] || echo ", under ${wine_version}").
EOF
