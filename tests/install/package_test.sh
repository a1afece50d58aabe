#!/usr/bin/env bash
# Builds the Debian package of this build with CPack, checks that its dependencies were
# computed from the program's libraries, unpacks it (as dpkg would, without root) and runs
# the packaged program headless from another folder.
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
for library in libc6 libstdc++6 libsdl2-2.0-0 libsqlite3-0; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/skidlane ./usr/share/applications/io.github.skidlane.Skidlane.desktop \
  ./usr/share/icons/hicolor/256x256/apps/skidlane.png ./usr/share/skidlane/content/Level/; do
  grep -q " $file" <<< "$contents" || fail "the package lacks $file"
done

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset SKIDLANE_CONTENT
PATH="$work/root/usr/bin:$PATH" skidlane --headless --frames 60 --data-dir "$work/data" \
  > "$work/out.txt" 2> "$work/err.txt" || {
  cat "$work/err.txt" >&2
  fail "the packaged program failed"
}
first=$(head -n 1 "$work/err.txt")
[[ $first == *", content $work/root/usr/share/skidlane/content" ]] ||
  fail "the packaged program's log opens with '$first'"
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB), Depends: $depends"
