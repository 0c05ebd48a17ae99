# Sourced by tools/screenshot and tools/screenshot-windows after
# tools/x_session.sh, once the X session runs: the steps of taking a window's
# picture. They read out (where the PNG files go), dpi (the screen's, 96
# when unset), screen_w and screen_h, and open_tray_menu the tray icon's
# place (icon_x, icon_y, icon_w, icon_h). Every wait is bounded.
# shellcheck shell=bash
# shellcheck disable=SC2154 # the variables above come from the sourcing script

shot() { # name: the whole screen as full-<name>.png
  import -window root "$out/full-$1.png"
}

crop() { # name "x y w h": a part of full-<name>.png, with a margin, as <name>.png
  local name=$1 margin=$((8 * ${dpi:-96} / 96)) x y w h
  read -r x y w h <<<"$2"
  x=$((x - margin)) y=$((y - margin)) w=$((w + 2 * margin)) h=$((h + 2 * margin))
  [ $x -ge 0 ] || { w=$((w + x)); x=0; }
  [ $y -ge 0 ] || { h=$((h + y)); y=0; }
  [ $((x + w)) -le "$screen_w" ] || w=$((screen_w - x))
  [ $((y + h)) -le "$screen_h" ] || h=$((screen_h - y))
  convert "$out/full-$name.png" -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
  echo "saved $out/$name.png (${w}x${h})"
}

union() { # "x y w h" lines: their bounding box as x y w h
  awk 'NR == 1 { l = $1; t = $2; r = $1 + $3; b = $2 + $4 }
       { if ($1 < l) l = $1; if ($2 < t) t = $2
         if ($1 + $3 > r) r = $1 + $3; if ($2 + $4 > b) b = $2 + $4 }
       END { print l, t, r - l, b - t }'
}

shown_ids() { viewable_toplevels | awk '{ print $1 }'; }

new_window() { # ids seconds: the id of a shown top-level window not among ids
  local before=$1 limit=$2 id
  for _ in $(seq $((limit * 20))); do
    for id in $(shown_ids); do
      grep -qxF "$id" <<<"$before" || { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

gone() { # id seconds: true once that window is no longer shown
  local id=$1 limit=$2
  for _ in $(seq $((limit * 20))); do
    shown_ids | grep -qxF "$id" || return 0
    sleep 0.05
  done
  return 1
}

settled_geometry() { # id: its place and size once it has had time to lay out and paint
  sleep 0.5
  window_geometry "$1"
}

# The first place trayer gives an icon may change once its panel has grown
# to hold it: the icon counts as placed when it stays put for half a second.
settled_tray_icon() { # seconds: the docked icon as "x y w h"
  local limit=$1 last now
  last=$(tray_icon_geometry "$limit") || return 1
  for _ in $(seq $((limit * 2))); do
    sleep 0.5
    now=$(tray_icon_geometry 1) || return 1
    [ "$now" != "$last" ] || { echo "$now"; return 0; }
    last=$now
  done
  return 1
}

open_tray_menu() { # the tray menu's window id
  local before
  before=$(shown_ids)
  xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 3
  new_window "$before" 5 || { echo "no tray menu within 5 s" >&2; return 1; }
}
