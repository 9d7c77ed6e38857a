# Sourced at the end of the session scripts inside xvfb-run, after xvfb_window.sh: closes the
# window with File, Close and writes the program's exit status to "$out/exit" ("$out/failure"
# when it keeps running).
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
