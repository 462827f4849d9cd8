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

# A size and splitter moves that make no sense, as an edited file may hold: the window starts at
# most as large as the screen, and the file no longer holds them afterwards.
conf=$config/sonview/sonview.conf
sed -i '/^size=/d' "$conf"
sed -i 's/^\[window\]$/[window]\nsize=@Size(2147483647 2147483647)/' "$conf"
printf '[splitters]\nchooser=2147483647\n' >>"$conf"
XDG_CONFIG_HOME=$config "$sonview" --quit-when-shown "$song" >/dev/null
! grep -q "2147483647" "$conf" || fail "the size or the splitter move from the file was written back: $(grep 2147483647 "$conf")"
grep -q "^size=@Size(" "$conf" || fail "no size was written"
echo "settings_test: a size and a splitter move past the screen were fitted and not written back"
