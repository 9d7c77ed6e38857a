#!/bin/sh
# Runs inside xvfb-run: starts lwhirl in expert mode, goes through the Deform, Outline,
# 3D Bevel, Shadow and Frame pages, changes one thing on each and takes a screenshot of each.
#   $1 the program   $2 the folder for the results
# Places are those of the window at its first start (640 x 580): the tabs in a row above the
# pages, the preset lists at the pages' left.
program=$1
out=$2
. "$(dirname "$0")/xvfb_window.sh"
tabs=$((Y + HEIGHT - 243))
row0=$((Y + HEIGHT - 184))
row1=$((Y + HEIGHT - 91))

click() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.4
}

# Deform: the second preset.
click $((X + 232)) $tabs
import -window root "$out/deform-before.png"
click $((X + 44)) $((Y + HEIGHT - 138))
import -window root "$out/deform.png"

# Outline: the first preset, then the last one by the End key.
click $((X + 308)) $tabs
import -window root "$out/outline-before.png"
click $((X + 30)) $row0
xdotool key End
sleep 0.4
import -window root "$out/outline.png"

# 3D Bevel: the fifth preset.
click $((X + 390)) $tabs
click $((X + 165)) $row0
import -window root "$out/bevel.png"

# Shadow: the fourth preset.
click $((X + 472)) $tabs
click $((X + 103)) $row1
import -window root "$out/shadow.png"

# Frame: the second kind.
click $((X + 545)) $tabs
click $((X + 36)) $row1
import -window root "$out/frame.png"

kill $pid
wait $pid 2>/dev/null
echo done > "$out/done"
