#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg into a throwaway root and checks that the
# programs run from there and the desktop files are in place and valid.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --build "$build" --target package >/dev/null
deb=$(ls -t "$build"/lexarion_*.deb | head -n 1)
echo "package: $deb"

mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Only the files are wanted here; the libraries come from the machine itself.
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
  --log=/dev/null -i "$deb" >/dev/null

for f in usr/bin/lexarion usr/bin/lexarion-tool \
         usr/share/applications/lexarion.desktop \
         usr/share/icons/hicolor/scalable/apps/lexarion.svg \
         usr/share/mime/packages/lexarion.xml \
         usr/share/metainfo/example.orvandel.Lexarion.metainfo.xml \
         usr/share/man/man1/lexarion.1 usr/share/man/man1/lexarion-tool.1; do
  [ -e "$root/$f" ] || { echo "missing from the package: $f" >&2; exit 1; }
done

version=$("$root/usr/bin/lexarion-tool" --version)
echo "$version"
[[ "$version" =~ ^lexarion-tool\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "unexpected version: $version" >&2; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lexarion" --version >/dev/null

appstreamcli validate --no-net "$root/usr/share/metainfo/example.orvandel.Lexarion.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/lexarion.desktop"
# The file type: packed dictionaries by their magic, other .dic files by a weak glob.
update-mime-database "$root/usr/share/mime"
grep -qx '30:application/x-lexarion-dictionary:\*.dic' "$root/usr/share/mime/globs2"
grep -q 'application/x-lexarion-dictionary' "$root/usr/share/mime/magic"
man --warnings -l "$root/usr/share/man/man1/lexarion-tool.1" >/dev/null
