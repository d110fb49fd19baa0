#!/usr/bin/env bash
# The game as a player gets it: `cmake --install` under a prefix (through DESTDIR), started from
# another folder; where content is looked for, in order; and what a missing content folder says.
#   installed_game_test.sh game BUILD_DIR SOURCE_DIR
#   installed_game_test.sh metadata BUILD_DIR SOURCE_DIR   (skips, 77, without the validators)
set -u
mode=$1 build=$2 source=$3
tmp=$(mktemp -d /tmp/redoubt-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Runs the program with the remaining arguments; its output (both streams) in $out, status in $rc.
run() { out=$("$@" 2>&1); rc=$?; }

if [[ $mode == metadata ]]; then
  command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || {
    echo "desktop-file-validate or appstreamcli missing (tools/bootstrap.sh installs them)"; exit 77; }
fi
DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
prefix=$tmp/root/usr

if [[ $mode == metadata ]]; then
  desktop=("$prefix"/share/applications/*.desktop)
  metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
  [[ -f ${desktop[0]} && -f ${metainfo[0]} ]] || fail "no menu entry or metadata installed"
  desktop-file-validate "${desktop[0]}" || fail "desktop-file-validate"
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
  icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
  for size in 16 32 48 64 128 256; do
    [[ -f $prefix/share/icons/hicolor/${size}x$size/apps/$icon.png ]] || fail "no ${size}px icon $icon"
  done
  echo "menu entry, metadata and icons pass"
  exit 0
fi

exe=$prefix/bin/redoubt
installed=$prefix/share/redoubt/content
mkdir "$tmp/elsewhere" && cd "$tmp/elsewhere" || exit 1

run "$exe" --version
[[ $rc -eq 0 && $out =~ ^redoubt\ [0-9]+\.[0-9]+\.[0-9]+\ \(commit\ [^\)]+\)$ ]] || fail "--version: $out"

# Installed: the content beside the prefix, found from any folder.
run "$exe" --check-content
[[ $rc -eq 0 && $out == *"content $installed: no errors"* ]] || fail "installed --check-content: $out"
run "$exe" --headless --bot --level 1:1 --seconds 3 --data-dir "$tmp/data" --fresh
[[ $rc -eq 0 && $out == *"scene 1 GamePlay"* ]] || fail "installed bot run ($rc): $out"

# --content wins over the installed folder.
run "$exe" --check-content --content "$source/tests/data/content"
[[ $out == *"content $source/tests/data/content:"* ]] || fail "--content not used: $out"

# The build tree's executable takes the source tree's content, from any folder.
run "$build/redoubt" --check-content
[[ $rc -eq 0 && $out == *"content $source/content: no errors"* ]] || fail "build tree --check-content: $out"

# Without its content the installed game does not fall back on the checkout it was built from:
# it says where it looked and fails, for a check and for a run alike.
mv "$installed" "$tmp/moved"
run "$exe" --check-content
[[ $rc -ne 0 && $out == *"no content folder: looked in $installed (name one with --content DIR)"* ]] ||
  fail "missing content, check ($rc): $out"
run "$exe" --headless --seconds 1 --data-dir "$tmp/data"
[[ $rc -ne 0 && $out == *"no content folder: looked in $installed"* ]] || fail "missing content, run ($rc): $out"

# A named folder that does not exist is the only place tried.
run "$exe" --check-content --content "$tmp/none"
[[ $rc -ne 0 && $out == *"no content folder: looked in $tmp/none" ]] || fail "missing --content folder ($rc): $out"

# A copy of the content beside the executable is enough: nothing comes from the build tree.
mkdir -p "$prefix/share/redoubt" && mv "$tmp/moved" "$installed"
run "$exe" --check-content
[[ $rc -eq 0 ]] || fail "content put back: $out"
echo "installed game passes"
