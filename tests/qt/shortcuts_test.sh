#!/usr/bin/env bash
# Runs the keys' test on X11 as each desktop whose standard keys Qt follows: GNOME (and Xfce,
# which Qt takes for GNOME's kind) and KDE. Usage: shortcuts_test.sh SHORTCUTS_TEST
set -euo pipefail
check=$1
export QT_QPA_PLATFORM=xcb
# As for the screenshot test: Qt's X11 platform leaves its desktop-services object at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for desktop in GNOME KDE XFCE; do
  echo "shortcuts_test: as $desktop"
  XDG_CURRENT_DESKTOP=$desktop xvfb-run -a -s "-screen 0 1920x1200x24" "$check"
done
