#!/usr/bin/env bash
# Makes the Debian package from a finished build and checks what it holds:
# the install layout under /usr, the declared library dependencies, the udev
# reload of its scripts, and a tresmont-cli that runs from the unpacked files.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/tresmont_*.deb)"

fail=0
contents="$(dpkg-deb --contents "$deb" | awk '{print $NF}')"
for f in ./usr/bin/tresmont ./usr/bin/tresmont-cli ./usr/share/tresmont/Tresmont_US.xml \
         ./usr/share/applications/tresmont.desktop ./usr/share/icons/hicolor/48x48/apps/tresmont.png \
         ./usr/share/man/man1/tresmont-cli.1.gz ./usr/lib/udev/rules.d/70-tresmont.rules; do
  grep -qx -- "$f" <<<"$contents" || { echo "package lacks $f"; fail=1; }
done

depends="$(dpkg-deb --field "$deb" Depends)"
for lib in libqt6widgets6 libhidapi libusb-1.0 libpugixml; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; fail=1; }
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst | grep -q 'udevadm control --reload-rules' ||
  { echo "postinst does not reload the udev rules"; fail=1; }

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/tresmont-cli" --version | grep -q '^tresmont-cli [0-9]' || { echo "unpacked tresmont-cli does not run"; fail=1; }
exit $fail
