#!/bin/sh
# Runs inside xvfb-run: starts lwhirl, types a text on the Text page, gives the letters a
# colour of the Surface page's colour map, saves the effect with Ctrl+S, takes a screenshot of
# each page and closes the window.
#   $1 the program   $2 the folder for the results (HOME/Documents is where the dialogs open)
program=$1
out=$2
. "$(dirname "$0")/xvfb_window.sh"

# The Text page: a new text in the memo, rendered once the typing pauses.
xdotool mousemove $((X + 95)) $((Y + HEIGHT - 244)) click 1
sleep 0.5
xdotool mousemove $((X + 200)) $((Y + HEIGHT - 120)) click 1
xdotool key ctrl+a
xdotool type --delay 60 "Xvfb"
sleep 1.5
import -window root "$out/text.png"

# The Surface page: a colour of the colour map beside the simple list for the letters.
xdotool mousemove $((X + 160)) $((Y + HEIGHT - 244)) click 1
sleep 0.5
xdotool mousemove $((X + 200)) $((Y + HEIGHT - 200)) click 1
sleep 0.5
import -window root "$out/surface.png"

# Save: a new effect asks for a name.
xdotool key ctrl+s
sleep 1
xdotool key ctrl+a
xdotool type pages
xdotool key Return
sleep 1

# File, Close.
. "$(dirname "$0")/xvfb_close.sh"
