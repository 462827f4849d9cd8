#!/usr/bin/env bash
# Starts the real sonview on a song as a native Wayland client of a headless Weston, takes the
# compositor's own screenshots and checks that the byte map shows there in its class colours.
# Usage: wayland_test.sh SONVIEW SCREEN_CHECK SONG PNG
set -euo pipefail
sonview=$1 check=$2 song=$3 png=$4
fail() { echo "wayland_test: $*" >&2; exit 1; }
command -v weston >/dev/null || fail "weston is not installed (scripts/setup installs it)"

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=sonview-test

# Pixels need a renderer that draws them: pixman, named as each Weston names it. The debug
# option lets a client take screenshots.
renderer=--use-pixman
weston --help 2>&1 | grep -q -- '--renderer=' && renderer=--renderer=pixman
weston --backend=headless-backend.so "$renderer" --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
  --idle-time=0 --debug >"$runtime/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$runtime/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$runtime/$WAYLAND_DISPLAY" ] || { cat "$runtime/weston.log" >&2; fail "weston did not start"; }

# Qt's Wayland platform and nothing else: without it the window must fail, not fall back to X11.
QT_QPA_PLATFORM=wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$sonview" --no-settings "$song" >"$runtime/sonview.log" 2>&1 &
pids+=($!)

shots=$runtime/shots
mkdir "$shots"
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "${pids[1]}" 2>/dev/null || { cat "$runtime/sonview.log" >&2; fail "sonview ended on Wayland"; }
  rm -f "$shots"/*.png
  (cd "$shots" && weston-screenshooter >/dev/null 2>&1) || continue
  shot=$(ls "$shots"/*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] || continue
  if QT_QPA_PLATFORM=offscreen "$check" --from "$shot" "$song"; then
    cp "$shot" "$png"
    exit 0
  fi
done
[ -n "${shot:-}" ] && cp "$shot" "$png"
fail "the song's byte map did not show on Wayland (last screenshot: $png)"
