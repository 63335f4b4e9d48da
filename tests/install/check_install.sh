#!/usr/bin/env bash
# Installs a build into a scratch folder (cmake --install with DESTDIR, prefix /usr, as the Debian
# package does) and checks what a user's system would get: the programs and the companion library
# side by side, relative command links into that folder, the help pages where the program looks
# for them, the desktop entry and icon, and the installed command-line program running through
# its link.
#
# Usage: check_install.sh BUILD_DIR SOURCE_DIR HELP_FROM_PROGRAM_DIR
set -euo pipefail

build=$1
source=$2
help_from_program=$3

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
  { cat "$stage/install.log" >&2; fail "cmake --install failed"; }

usr="$stage/root/usr"
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
programs="$usr/$libdir/kasaneru"
gui=$(cache_value KASANERU_BUILD_GUI)

commands=(kasaneru-cli)
case "$gui" in ON | on | TRUE | true | 1) commands+=(kasaneru) ;; esac

[ -f "$programs/libkasa.so" ] || fail "libkasa.so is not in $programs"
for command in "${commands[@]}"; do
  [ -x "$programs/$command" ] || fail "$command is not in $programs"
  link="$usr/bin/$command"
  [ -L "$link" ] || fail "$link is not a link"
  target=$(readlink "$link")
  [[ "$target" != /* ]] || fail "$link points at the absolute path $target"
  [ "$(readlink -f "$link")" = "$(readlink -f "$programs/$command")" ] ||
    fail "$link leads to $(readlink -f "$link")"
  if command -v readelf >/dev/null; then
    ! readelf -d "$programs/$command" | grep -F "$build" >/dev/null ||
      fail "$command keeps a run path into the build tree"
  fi
done

# The help pages, found from the program's folder the way the program looks for them, and every
# page they link to.
help="$programs/$help_from_program"
for page in index.html 10024.html 10031.html 10032.html help.css; do
  [ -f "$help/$page" ] || fail "help page $page is not in $help"
done
for page in "$help"/*.html; do
  while read -r target; do
    [ -z "$target" ] || [ -f "$help/$target" ] || fail "$(basename "$page") links to missing $target"
  done < <(grep -o 'href="[^"#:]*' "$page" | sed 's/^href="//' | sort -u)
done

if [[ " ${commands[*]} " == *" kasaneru "* ]]; then
  entry="$usr/share/applications/kasaneru.desktop"
  [ -f "$entry" ] || fail "no desktop entry"
  grep -qx 'Exec=kasaneru %F' "$entry" || fail "the desktop entry does not start kasaneru"
  grep -qx 'Icon=kasaneru' "$entry" || fail "the desktop entry names another icon"
  grep -qx 'Name\[ja\]=Kasaneru Lite' "$entry" || fail "the desktop entry lacks its Japanese name"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
  fi
  [ -f "$usr/share/icons/hicolor/scalable/apps/kasaneru.svg" ] || fail "no program icon"
fi

# The installed command line runs through its link, with a home of its own.
export HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/config" XDG_DATA_HOME="$stage/home/data"
mkdir -p "$HOME"
usage=$("$usr/bin/kasaneru-cli" --help) || fail "kasaneru-cli --help failed"
grep -q '^Usage: kasaneru-cli' <<<"$usage" || fail "kasaneru-cli --help printed: $usage"
shown=$("$usr/bin/kasaneru-cli" show "$source/tests/data/patterns/current.kpt") ||
  fail "kasaneru-cli show failed"
grep -q '/home/u/写真/' <<<"$shown" || fail "kasaneru-cli show printed: $shown"

echo "installed layout under $usr is complete"
