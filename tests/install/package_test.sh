#!/usr/bin/env bash
# The Debian package, made by CPack from the build: its Depends, lintian without errors, and
# its vidorra-cli, unpacked with dpkg-deb, through a compile onto a virtual drive.
#   package_test.sh BUILD_DIR
source "$(dirname "$0")/common.sh"
build="$1"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/package/vidorra_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in ffmpeg dvdauthor genisoimage xorriso qt6-qpa-plugins libqt6widgets6 libqt6svg6 libudev1 libavformat; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
errors="$(lintian --no-tag-display-limit "$deb" 2>&1 | grep '^E:' || true)"
[ -z "$errors" ] || fail "lintian: $errors"
root="$work/root"
dpkg-deb -x "$deb" "$root"
[ -L "$root/usr/bin/vidorra-cli" ] || fail "usr/bin/vidorra-cli"
compile_onto_virtual_drive "$root/usr/bin/vidorra-cli"
echo "package test passed"
