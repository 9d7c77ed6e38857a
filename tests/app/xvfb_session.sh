#!/bin/sh
# Runs inside xvfb-run: starts lwhirl, clicks a style, saves a document with Ctrl+S, exports a
# PNG through File, Save as, takes screenshots and closes the window.
#   $1 the program   $2 the folder for the results (HOME/Documents is where the dialogs open)
program=$1
out=$2
. "$(dirname "$0")/xvfb_window.sh"
import -window root "$out/start.png"

# The second style of the first column of the style list.
xdotool mousemove $((X + 60)) $((Y + HEIGHT - 135)) click 1
sleep 0.5
import -window root "$out/style.png"

# Save: a new effect asks for a name.
xdotool key ctrl+s
sleep 1
xdotool key ctrl+a
xdotool type first
xdotool key Return
sleep 1

# Save as, the PNG type.
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.3
xdotool key a
sleep 1
xdotool key alt+t
xdotool type P
xdotool key alt+n ctrl+a
xdotool type logo
sleep 0.3
import -window root "$out/saveas.png"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$window"
import -window root "$out/end.png"

# File, Close.
. "$(dirname "$0")/xvfb_close.sh"
