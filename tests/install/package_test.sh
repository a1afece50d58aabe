#!/usr/bin/env bash
# Builds the Debian package of this build with CPack, checks that its dependencies were
# computed from the program's libraries, that it follows Debian's layout (the game in
# /usr/games, stripped, its symbols in a -dbgsym package, the copyright file, the changelog and
# the manual page compressed, the font from fonts-dejavu-core), runs lintian over it (an error
# fails the test), unpacks it (as dpkg would, without root) and runs the packaged program
# headless from another folder.
#   tests/install/package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
deb=$(ls "$work"/out/skidlane_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ && $maintainer != *localhost* ]] ||
  fail "the maintainer is '$maintainer'"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/games/skidlane ./usr/share/applications/io.github.skidlane.Skidlane.desktop \
  ./usr/share/icons/hicolor/256x256/apps/skidlane.png ./usr/share/skidlane/content/Level/ \
  ./usr/share/doc/skidlane/copyright ./usr/share/doc/skidlane/changelog.gz \
  ./usr/share/man/man6/skidlane.6.gz; do
  grep -q " $file\$" <<< "$contents" || fail "the package lacks $file"
done
for file in ./usr/bin/ .ttf; do
  if grep -q "$file" <<< "$contents"; then fail "the package holds $file"; fi
done

# Debian's own checker; its errors fail the test, everything it says is shown.
if command -v lintian > /dev/null; then
  lintian --pedantic --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
  grep -v "running with root privileges" "$work/lintian.txt" || true
  if grep -q "^E: " "$work/lintian.txt"; then fail "lintian reports errors"; fi
else
  fail "lintian is not installed (scripts/setup installs it)"
fi

dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/games/skidlane" | grep -q ", stripped" || fail "the program is not stripped"
dbgsym=$(ls "$work"/out/skidlane-dbgsym_*.ddeb 2> /dev/null) || fail "no -dbgsym package"
build_id=$(readelf -n "$work/root/usr/games/skidlane" | sed -n 's/.*Build ID: //p')
dpkg-deb -c "$dbgsym" | grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ||
  fail "the -dbgsym package has no symbols for build id $build_id"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset SKIDLANE_CONTENT
PATH="$work/root/usr/games:$PATH" skidlane --headless --frames 60 --data-dir "$work/data" \
  > "$work/out.txt" 2> "$work/err.txt" || {
  cat "$work/err.txt" >&2
  fail "the packaged program failed"
}
first=$(head -n 1 "$work/err.txt")
[[ $first == *", content $work/root/usr/share/skidlane/content" ]] ||
  fail "the packaged program's log opens with '$first'"
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB), Depends: $depends"
