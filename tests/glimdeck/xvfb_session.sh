#!/bin/sh
# Runs inside xvfb-run: starts the flash screen, waits for its window, takes a screenshot,
# tries a second instance, and waits for the first to end.
#   $1 the program (in its medium folder)   $2 the folder for the results
program=$1
out=$2
"$program" &
pid=$!
i=0
while [ $i -lt 200 ]; do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Glimmerdeck"'; then break; fi
  sleep 0.05
  i=$((i + 1))
done
sleep 0.3
if [ -e "$out/marker" ]; then touch "$out/marker-before-shot"; fi
xwininfo -root -tree > "$out/windows.txt" 2>&1
id=$(grep '"Glimmerdeck"' "$out/windows.txt" | awk '{print $1}' | head -n 1)
if [ -n "$id" ]; then xprop -id "$id" > "$out/properties.txt" 2>&1; fi
import -window root "$out/shot.png"
# A second instance ends at once, without a window, while the first one runs.
"$program"
echo $? > "$out/second-exit"
if kill -0 $pid 2>/dev/null; then touch "$out/first-still-running"; fi
wait $pid
echo $? > "$out/first-exit"
