#!/usr/bin/env bash
# Starts a PulseAudio server of its own with a null sink (no sound card needed), then runs the
# check that plays HARBOUR.SON's third pattern to it and measures what the sink's monitor heard.
# Where PulseAudio or parec is missing or the server does not start, says so and skips (77).
# Usage: sound_server_test.sh SOUND_SERVER_CHECK
set -euo pipefail
check=$1
skip() { echo "sound_server_test: skipped: $*"; exit 77; }
command -v pulseaudio >/dev/null || skip "pulseaudio is not installed"
command -v parec >/dev/null || skip "parec (pulseaudio-utils) is not installed"

home=$(mktemp -d)
export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --load="module-native-protocol-unix" --load="module-null-sink sink_name=sonview_check" >"$home/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || skip "the server did not start: $(tail -1 "$home/server.log")"
SONVIEW_SOUND_SERVER_SINK=sonview_check QT_QPA_PLATFORM=offscreen "$check"
