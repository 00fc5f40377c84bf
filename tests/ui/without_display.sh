#!/bin/sh
# Without any display, scripts/run and the program say that one is needed and how to use
# xvfb-run, and end with status 1. Usage: without_display.sh SOURCE_DIR PROGRAM
source_dir=$1
program=$2
check() {
  what=$1
  shift
  out=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "$what: status $status, expected 1: $out"
    exit 1
  fi
  case "$out" in
    *"needs a display"*"xvfb-run -a"*) ;;
    *) echo "$what: no plain message: $out"; exit 1 ;;
  esac
}
# An empty PATH: should the check be gone, the script stops at its first program instead of
# installing and building.
check scripts/run env -i PATH=/nonexistent /bin/bash "$source_dir/scripts/run"
check kavernis env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
echo "both name the display they need"
