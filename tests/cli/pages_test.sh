#!/usr/bin/env bash
# The generated pages of lwhirl-render: the bash completion completes from the option table,
# and the man page formats without warnings.
# usage: pages_test.sh PROGRAM MAN_PAGE COMPLETION
set -u
program=$1 man=$2 completion=$3
failures=0

bash -n "$completion" || { echo "completion: syntax error"; exit 1; }

# The completions of the last word after PROGRAM WORD...
complete_words() {
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
    _lwhirl_render
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$program" "$@"
}

expect() {
  local want=$1; shift
  local got
  got=$(complete_words "$@" | tr '\n' ' ')
  if [[ " $got" != *" $want "* ]]; then
    echo "completing '$*': wanted '$want', got '$got'"
    failures=$((failures + 1))
  fi
}

expect --size --si
expect --keep-layout --keep
expect normal --quality n
expect 'ShadowBlur=' --set ShadowB
expect 'Times\ New\ Roman' --font Times
expect background --transparent back
expect 0= --guide ''
expect 24 --bmp-bits 2

if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$man" 2>&1)
  if [[ -n $warnings ]]; then
    echo "man page: $warnings"
    failures=$((failures + 1))
  fi
fi
grep -q '^\.SH EXAMPLES' "$man" || { echo "man page: no EXAMPLES"; failures=$((failures + 1)); }
exit $((failures > 0))
