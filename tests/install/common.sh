# Shared by the install and package tests: a clip, a virtual blank DVD-R, and a compile onto
# it by the vidorra-cli under test, read back with lsdvd.
set -euo pipefail
work="$(mktemp -d /tmp/vidorra-install-test-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# compile_onto_virtual_drive CLI: a 2-second clip compiled and burned; the disc is checked.
compile_onto_virtual_drive() {
  local cli="$1"
  export VIDORRA_VIRTUAL_DRIVES="$work/drives"
  mkdir -p "$VIDORRA_VIRTUAL_DRIVES"
  printf 'address=9,0,0\nmedia=DVD-R\nstatus=empty\nsectors=2298496\nspeeds=4,8\nimage=%s\n' "$work/disc.iso" \
    > "$VIDORRA_VIRTUAL_DRIVES/burner.ini"
  ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -f lavfi -i sine=duration=2 \
    -pix_fmt yuv420p "$work/clip.mp4"
  "$cli" compile "$work/clip.mp4" --folder "$work/dvd" --label INSTALLED --no-eject > "$work/cli.log" 2>&1 ||
    { cat "$work/cli.log"; fail "$cli compile"; }
  lsdvd "$work/disc.iso" 2>/dev/null | grep -q "Disc Title: INSTALLED" || fail "the disc made by $cli is not readable"
  grep -q "Title: 01" <(lsdvd "$work/disc.iso" 2>/dev/null) || fail "no title on the disc made by $cli"
}
