#!/usr/bin/env bash
# Set-up, build and run or test Lexarion on Debian 12.
#   scripts/lexarion.sh run [FILE]   install what is missing, build, start the program
#                                    (on the bundled sample dictionary when no FILE is given)
#   scripts/lexarion.sh test         install what is missing, build, run every test
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool fonts-dejavu-core
  libmimalloc-dev
  dpkg-dev file appstream desktop-file-utils man-db shared-mime-info
  libcsv-dev nlohmann-json3-dev sdcv lintian poppler-utils
  zlib1g-dev dictzip dictd dict dict-freedict-eng-lat dict-freedict-deu-eng libxml2-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_main() {
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$here/build" -j "$jobs"
}

# Core tests and fuzzers under AddressSanitizer and UBSan, built with clang.
build_sanitized() {
  cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++-14 -DLEXARION_SANITIZE=ON -DLEXARION_GUI=OFF \
    -DLEXARION_FUZZ=ON -DLEXARION_BENCH=OFF
  cmake --build "$here/build-asan" -j "$jobs"
}

cmd=${1:-}
case "$cmd" in
  run)
    shift
    install_missing
    build_main
    file=${1:-"$here/examples/en-cs.dic"}
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting the program under Xvfb."
      exec xvfb-run -a "$here/build/src/app/lexarion" "$file"
    fi
    exec "$here/build/src/app/lexarion" "$file"
    ;;
  test)
    install_missing
    build_main
    (cd "$here/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    build_sanitized
    (cd "$here/build-asan" && ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: $0 run [FILE] | test" >&2
    exit 2
    ;;
esac
