#!/usr/bin/env bash
# Installs a finished build into a staging folder and checks that the layout
# is what a Linux desktop expects, and that the installed tools find their
# texts without the build tree.
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" >/dev/null

fail=0
expect() {
  if [ ! -e "$stage/usr/$1" ]; then echo "missing: usr/$1"; fail=1; fi
}
expect bin/tresmont
expect bin/tresmont-cli
expect share/tresmont/Tresmont_US.xml
expect share/tresmont/Tresmont_PL.xml
expect share/tresmont/Icons/ikonError_32.bmp
expect share/applications/tresmont.desktop
for size in 16 22 24 32 48 64 128 256; do expect "share/icons/hicolor/${size}x${size}/apps/tresmont.png"; done
expect share/man/man1/tresmont-cli.1.gz
expect lib/udev/rules.d/70-tresmont.rules
# No build-tree leftovers: no tests, no icon maker, nothing else in bin/.
extra="$(ls "$stage/usr/bin" | grep -v -x -e tresmont -e tresmont-cli || true)"
if [ -n "$extra" ]; then echo "unexpected in bin/: $extra"; fail=1; fi

# The desktop entry starts the installed program and names the installed icon.
grep -q '^Exec=tresmont' "$stage/usr/share/applications/tresmont.desktop" || { echo "desktop entry: no Exec"; fail=1; }
grep -q '^Icon=tresmont$' "$stage/usr/share/applications/tresmont.desktop" || { echo "desktop entry: no Icon"; fail=1; }
# The manual page is tresmont-cli's own help.
zcat "$stage/usr/share/man/man1/tresmont-cli.1.gz" | grep -q 'cut' || { echo "manual page lacks the cut verb"; fail=1; }

# The installed tool runs from the staging folder, away from the build tree.
"$stage/usr/bin/tresmont-cli" --version | grep -q '^tresmont-cli [0-9]' || { echo "--version failed"; fail=1; }
# Its messages come from the installed language file, not as raw keys: an
# unhomed move is refused with the language file's text before the tag.
out="$(cd "$stage" && "$stage/usr/bin/tresmont-cli" machine --virtual goto 10 10 2>&1 || true)"
if ! grep -q 'error: [^[]' <<<"$out"; then echo "installed texts not found: $out"; fail=1; fi
exit $fail
