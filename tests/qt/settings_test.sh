#!/usr/bin/env bash
# The real sonview remembers its settings in the desktop's place (here a fresh one), and
# remembers nothing with --no-settings or SONVIEW_NO_SETTINGS. Usage: settings_test.sh SONVIEW SONG
set -euo pipefail
sonview=$1 song=$2
export QT_QPA_PLATFORM=offscreen
fail() { echo "settings_test: $*" >&2; exit 1; }

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$sonview" --no-settings --quit-when-shown "$song" >/dev/null
[ -z "$(ls -A "$config")" ] || fail "--no-settings wrote $(ls -A "$config")"
SONVIEW_NO_SETTINGS=1 XDG_CONFIG_HOME=$config "$sonview" --quit-when-shown "$song" >/dev/null
[ -z "$(ls -A "$config")" ] || fail "SONVIEW_NO_SETTINGS=1 wrote $(ls -A "$config")"
XDG_CONFIG_HOME=$config "$sonview" --quit-when-shown "$song" >/dev/null
grep -q "$(basename "$song")" "$config/sonview/sonview.conf" || fail "the song is not among the recent files"
echo "settings_test: remembered in $config/sonview/sonview.conf, and nothing without settings"
