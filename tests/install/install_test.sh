#!/usr/bin/env bash
# Installs the build to a temporary prefix, checks the desktop files, moves the prefix (the
# program must find its content from its own place) and runs the installed program headless
# from another folder, by its path and by the menu entry's command on PATH. Without its content
# the installed program says where it looked and stops; it never plays the source tree's.
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}
id=io.github.skidlane.Skidlane
for file in bin/skidlane share/skidlane/content/Level share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/man/man6/skidlane.6.gz \
  share/doc/skidlane/copyright share/doc/skidlane/changelog.gz \
  share/icons/hicolor/48x48/apps/skidlane.png share/icons/hicolor/128x128/apps/skidlane.png \
  share/icons/hicolor/256x256/apps/skidlane.png; do
  [ -e "$work/prefix/$file" ] || fail "$file is not installed"
done
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata does not validate"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$work/prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not validate"
fi
if command -v man > /dev/null; then
  man -l "$work/prefix/share/man/man6/skidlane.6.gz" 2>&1 | grep -q "Print the version" ||
    fail "the manual page does not render"
fi

# Moved after installing: nothing may point back at the prefix it was installed to.
mv "$work/prefix" "$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset SKIDLANE_CONTENT
version=$("$work/moved/bin/skidlane" --version)
[[ $version =~ ^skidlane\ [0-9]+\.[0-9]+\.[0-9]+\ \(revision\ [A-Za-z0-9._+-]+\)$ ]] ||
  fail "--version printed '$version'"

exec_line=$(sed -n 's/^Exec=//p' "$work/moved/share/applications/$id.desktop")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
for how in path menu; do
  if [ $how = path ]; then
    command=("$work/moved/bin/skidlane")
  else
    read -r -a command <<< "$exec_line"
    export PATH="$work/moved/bin:$PATH"
  fi
  "${command[@]}" --headless --frames 120 --data-dir "$work/data-$how" \
    > "$work/out-$how" 2> "$work/err-$how" || {
    cat "$work/err-$how" >&2
    fail "the installed program failed when started by its $how"
  }
  first=$(head -n 1 "$work/err-$how")
  [ "$first" = "$version, content $work/moved/share/skidlane/content" ] ||
    fail "started by its $how, the log opens with '$first'"
  grep -q "ran 120 frames headless" "$work/out-$how" || fail "no frames ran (by its $how)"
done

# The content taken away: one line naming where the program looked, status 1.
mv "$work/moved/share/skidlane/content" "$work/content-aside"
status=0
"$work/moved/bin/skidlane" --headless --frames 10 > "$work/out-bare" 2> "$work/err-bare" || status=$?
[ $status -eq 1 ] || fail "without its content the program exited with status $status"
grep -q "no content found; looked in $work/moved/share/skidlane/content" "$work/err-bare" ||
  fail "without its content the program said: $(cat "$work/err-bare")"
echo "install test: installed, moved and ran from $work/elsewhere"
