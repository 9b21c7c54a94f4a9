#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with dpkg into a throwaway
# root and checks that the programs run from there and the desktop files are in place and valid.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --build "$build" --target package >/dev/null
deb=$(ls -t "$build"/lexarion_*.deb | head -n 1)
echo "package: $deb"
lintian --fail-on error "$deb"

mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Only the files are wanted here; the libraries come from the machine itself.
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
  --log=/dev/null -i "$deb" >/dev/null

for f in usr/bin/lexarion usr/bin/lexarion-tool usr/libexec/lexarion/lexarion-pdf-export \
         usr/share/applications/lexarion.desktop \
         usr/share/icons/hicolor/scalable/apps/lexarion.svg \
         usr/share/mime/packages/lexarion.xml \
         usr/share/metainfo/example.orvandel.Lexarion.metainfo.xml \
         usr/share/man/man1/lexarion.1.gz usr/share/man/man1/lexarion-tool.1.gz \
         usr/share/doc/lexarion/copyright usr/share/doc/lexarion/changelog.gz; do
  [ -e "$root/$f" ] || { echo "missing from the package: $f" >&2; exit 1; }
done

version=$("$root/usr/bin/lexarion-tool" --version)
echo "$version"
[[ "$version" =~ ^lexarion-tool\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "unexpected version: $version" >&2; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lexarion" --version >/dev/null
# The tool finds its PDF export's program where the package put it.
printf 'Tiny\r\n\r\n@cat\r\na cat\r\n' >"$root/tiny.dic"
"$root/usr/bin/lexarion-tool" export "$root/tiny.dic" "$root/tiny.pdf"
pdftotext "$root/tiny.pdf" - | grep -q 'a cat' || { echo "the installed tool wrote no PDF" >&2; exit 1; }

appstreamcli validate --no-net "$root/usr/share/metainfo/example.orvandel.Lexarion.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/lexarion.desktop"
# The file type: packed dictionaries by their magic only; no name is claimed, so other
# programs' .dic files keep their types.
update-mime-database "$root/usr/share/mime"
grep -q 'application/x-lexarion-dictionary' "$root/usr/share/mime/magic"
if grep -q 'x-lexarion' "$root/usr/share/mime/globs2"; then
  echo "the file type claims names:" >&2; grep 'x-lexarion' "$root/usr/share/mime/globs2" >&2; exit 1
fi
for page in lexarion lexarion-tool; do
  man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >/dev/null
done
# The tool's page describes its commands in the order of its synopsis.
MANWIDTH=200 man -l "$root/usr/share/man/man1/lexarion-tool.1.gz" 2>/dev/null | awk '
  /^SYNOPSIS/ { part = "s" } /^DESCRIPTION/ { part = "d" } /^[A-Z]/ && !/^(SYNOPSIS|DESCRIPTION)/ { part = "" }
  part == "s" && $1 == "lexarion-tool" && $2 ~ /^[a-z]/ { synopsis = synopsis " " $2; command[$2] = 1 }
  part == "d" && /^       [a-z]/ && ($1 in command) { described = described " " $1 }
  END { if (synopsis != described) { print "synopsis:" synopsis "\ndescribed:" described > "/dev/stderr"; exit 1 } }'
zcat "$root/usr/share/man/man1/lexarion-tool.1.gz" | grep -q '^\.SH EXAMPLES' || { echo "no examples in the tool's page" >&2; exit 1; }
