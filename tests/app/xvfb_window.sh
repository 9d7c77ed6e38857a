# Sourced by the session scripts inside xvfb-run: starts "$program" with its output in
# "$out/program.log", waits for its window and focuses it. Leaves pid, window, X, Y, WIDTH and
# HEIGHT set and the geometry in "$out/geometry"; without a window it writes "$out/failure"
# and ends the script.
"$program" > "$out/program.log" 2>&1 &
pid=$!
window=""
i=0
while [ $i -lt 200 ]; do
  window=$(xdotool search --name "LetterWhirl - unnamed.lwh" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.05
  i=$((i + 1))
done
[ -n "$window" ] || { echo "no window" > "$out/failure"; kill $pid; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$X $Y $WIDTH $HEIGHT" > "$out/geometry"
