#!/bin/sh
# Runs inside xvfb-run: starts "lwhirl Saver", takes two screenshots of the show a moment
# apart, presses a key and waits for the program to end.
#   $1 the program   $2 the folder for the results
program=$1
out=$2
"$program" Saver > "$out/program.log" 2>&1 &
pid=$!
window=""
i=0
while [ $i -lt 200 ]; do
  for candidate in $(xdotool search --onlyvisible --name "LetterWhirl" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 800 ] && window=$candidate
  done
  [ -n "$window" ] && break
  sleep 0.05
  i=$((i + 1))
done
[ -n "$window" ] || { echo "no full-screen window" > "$out/failure"; kill $pid; exit 1; }
echo "$X $Y $WIDTH $HEIGHT" > "$out/geometry"
sleep 1
import -window root "$out/saver1.png"
sleep 1.5
import -window root "$out/saver2.png"
xdotool mousemove 640 400 key space
i=0
while [ $i -lt 100 ] && kill -0 $pid 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
if kill -0 $pid 2>/dev/null; then
  echo "still running after the key" > "$out/failure"
  kill $pid
fi
wait $pid
echo $? > "$out/exit"
