#!/usr/bin/env bash
# Starts the real sonview on a song under a virtual X display, grabs the screen and checks the
# byte map's colours. Usage: screenshot_test.sh SONVIEW SCREEN_CHECK SONG PNG
set -euo pipefail
sonview=$1 check=$2 song=$3 png=$4
export QT_QPA_PLATFORM=xcb
# Under the sanitizers, Qt 6.8's X11 platform leaves its desktop-services object behind at exit;
# leaks of the window are the offscreen window tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" --no-settings "$3" & pid=$!
  status=0
  "$2" "$3" "$4" || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit $status' _ "$sonview" "$check" "$song" "$png"
