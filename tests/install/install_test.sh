#!/usr/bin/env bash
# cmake --install into a temporary prefix: the layout, the desktop entry, the man pages, the
# completion, and the installed vidorra-cli through a compile onto a virtual drive.
#   install_test.sh BUILD_DIR
source "$(dirname "$0")/common.sh"
build="$1"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

# The programs are links into lib/vidorra; the tools are there and nowhere on PATH.
for program in vidorra vidorra-cli; do
  [ -L "$prefix/bin/$program" ] || fail "bin/$program is not a link"
  [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$prefix/lib/vidorra/$program")" ] || fail "bin/$program points elsewhere"
done
for tool in ffmpeg dvdauthor mkisofs cdrecord; do
  [ -x "$prefix/lib/vidorra/$tool" ] || fail "lib/vidorra/$tool missing"
  [ ! -e "$prefix/bin/$tool" ] || fail "$tool is on PATH"
done
[ -f "$prefix/lib/vidorra/help.html" ] || fail "the help page is missing"

desktop-file-validate "$prefix/share/applications/vidorra.desktop" || fail "desktop entry"
grep -q '^Exec=vidorra %F$' "$prefix/share/applications/vidorra.desktop" || fail "desktop entry Exec"
for size in 16 22 24 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/vidorra.png" | grep -q "$size x $size" || fail "icon $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/vidorra.svg" ] || fail "scalable icon"

for page in vidorra vidorra-cli; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man page $page"
done

completion="$prefix/share/bash-completion/completions/vidorra-cli"
bash -n "$completion" || fail "completion syntax"
words="$(bash -c "source '$completion'; COMP_WORDS=(vidorra-cli compile --t); COMP_CWORD=2; _vidorra_cli; echo \"\${COMPREPLY[*]}\"")"
[ "$words" = "--tv" ] || fail "completion of --t gave '$words'"

"$prefix/bin/vidorra-cli" --version | grep -q "^vidorra-cli " || fail "--version"
compile_onto_virtual_drive "$prefix/bin/vidorra-cli"
echo "install test passed"
