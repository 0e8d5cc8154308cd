#!/usr/bin/env bash
# Builds both programs (Release, in build/run: app/vdo, the desktop program,
# and app/vdo-month-calc, the monthly bonus run from the command line) and
# starts the desktop program with the arguments given:
#   scripts/run.sh [DATA_FOLDER [COMPANY [USER [PASSWORD]]]] [--screenshot FILE]
# It installs the Debian packages it needs first (apt-get, as root or
# through sudo). Without a display it runs on Qt's offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/run
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVDO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vdo vdo-month-calc
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "no display: running on Qt's offscreen platform" >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/app/vdo" "$@"
