#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Window tests move the pointer, take the
# keyboard focus and read back what is on the screen: two of them on one display would see each
# other's windows. Xvfb picks a free display number itself (-displayfd), so any number of these
# can start at once.
#   own_display.sh COMMAND [ARGS...]
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
if ! read -r -t 30 number <"$dir/display"; then
  echo "own_display.sh: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=:$number "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
