# Sourced by the session scripts run inside xvfb-run, with $program and $out set.
# StartWindow starts lwhirl and waits for its window: $pid, $window and its geometry X, Y,
# WIDTH, HEIGHT (also written to $out/geometry). CloseWindow closes it with File, Close and
# writes the exit status to $out/exit.
StartWindow() {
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
}

CloseWindow() {
  xdotool windowfocus --sync "$window"
  xdotool key alt+f
  sleep 0.3
  xdotool key c
  i=0
  while [ $i -lt 100 ] && kill -0 $pid 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
  if kill -0 $pid 2>/dev/null; then
    echo "still running" > "$out/failure"
    kill $pid
  fi
  wait $pid
  echo $? > "$out/exit"
}
