#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a terminal find there:
# the programs run, the desktop entry, AppStream data and MIME package validate, the song type
# is known by its glob, the manual pages render without warnings (tables through tbl, as man
# renders them), the completions parse.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
share=$prefix/share
for f in bin/sonview bin/sondump \
         share/applications/org.sonview.sonview.desktop share/metainfo/org.sonview.sonview.metainfo.xml \
         share/mime/packages/sequencer-song.xml share/icons/hicolor/scalable/apps/org.sonview.sonview.svg \
         share/icons/hicolor/48x48/apps/org.sonview.sonview.png share/man/man1/sonview.1.gz share/man/man1/sondump.1.gz \
         share/bash-completion/completions/sondump share/zsh/vendor-completions/_sondump \
         share/fish/vendor_completions.d/sondump.fish share/doc/sonview/copyright share/doc/sonview/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done

# The installed programs run away from the build, the help page inside the program.
"$prefix/bin/sondump" --version | grep -q "^sondump " || fail "sondump --version"
examples=$(dirname "$0")/../examples
"$prefix/bin/sondump" arrangement "$examples/HARBOUR.SON" | grep -q "Intro" || fail "sondump arrangement"
QT_QPA_PLATFORM=offscreen "$prefix/bin/sonview" --version | grep -q "^sonview " || fail "sonview --version"

desktop-file-validate "$share/applications/org.sonview.sonview.desktop"
# The project has no home page yet: AppStream 1.0 (Debian 13) warns of that, 0.16 does not know it.
metainfo=$share/metainfo/org.sonview.sonview.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null \
  || appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 \
  || appstreamcli validate --no-net --override=url-homepage-missing=info "$metainfo"
xmllint --noout "$share/mime/packages/sequencer-song.xml"
update-mime-database "$share/mime" 2>/dev/null
grep -q "^50:application/x-sequencer-song:\*\.son$" "$share/mime/globs2" || fail "the song type has no glob"

for page in sonview sondump; do
  warnings=$(zcat "$share/man/man1/$page.1.gz" | groff -t -ww -z -man 2>&1)
  [ -z "$warnings" ] || fail "$page(1) renders with warnings: $warnings"
done
bash -n "$share/bash-completion/completions/sondump"
echo "install_test: everything in place under a fresh prefix"
