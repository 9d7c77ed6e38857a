#!/usr/bin/env bash
# Starts the main job: the lwhirl window when it is built, else the headless renderer.
set -euo pipefail
build=${1:-build}
if [ -x "$build/lwhirl/lwhirl" ]; then
  exec "$build/lwhirl/lwhirl" "${@:2}"
fi
if [ -x "$build/lwhirl/cli/lwhirl-render" ]; then
  out="$PWD/whirl.png"
  "$build/lwhirl/cli/lwhirl-render" -o "$out"
  echo "The default effect is in $out"
  exit 0
fi
echo "run: neither lwhirl nor lwhirl-render is built yet" >&2
exit 1
