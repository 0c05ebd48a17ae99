#!/usr/bin/env bash
# Pelmora.exe's tray icon docks into the X tray host (trayer) by XEMBED, as
# X sees it beside Wine:
#   tray_dock.sh WINE PELMORA.EXE
# A copy with an empty host list runs in a folder of its own and is stopped
# at the end. Skipped (77) without an X display that has a tray host.
set -euo pipefail
wine=$1 program=$2
# shellcheck source=tools/x_session.sh
source "$(dirname "$0")/../../../tools/x_session.sh"

tray_panel_id=$(tray_panel) || { echo "no X tray host on DISPLAY=${DISPLAY:-}"; exit 77; }
work=$(mktemp -d)
trap 'x_session_stop; rm -rf "$work"' EXIT
cp "$program" "$work/"
printf '[HostList]\n' >"$work/Pelmora.ini"

# Icons other runs left count as docked already.
before=$(tray_icons | wc -l)
(cd "$work" && exec "$wine" Pelmora.exe) >"$work/output.log" 2>&1 &
session_pids+=($!)
for _ in $(seq 400); do
  if [ "$(tray_icons | wc -l)" -gt "$before" ]; then
    echo "docked at $(tray_icons | tail -n1)"
    exit 0
  fi
  sleep 0.05
done
echo "no icon docked in the tray within 20 s"
cat "$work/output.log"
exit 1
