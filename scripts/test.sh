#!/usr/bin/env bash
# Builds every test program (Debug, AddressSanitizer + UBSan), starts the
# private MariaDB test server, and runs all tests with CTest.
# Usage: scripts/test.sh [build-dir]
#
# The MariaDB tests reach the server through the VDO_TEST_MYSQL_* variables
# that scripts/mariadb-test-server.sh writes; when it cannot start, they are
# skipped, except under CI (CI set), where they fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
# The compiler cache keys on paths relative to the checkout and leaves the
# working folder out, so that a fresh clone in another folder (as CI makes)
# hits what an earlier clone's build left.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
"$root/scripts/install-deps.sh"
# The test build compiles its sources in unity batches (see CMakeLists.txt):
# a cold build needs about half the compiler time of one unit per source.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVDO_SANITIZE=ON -DVDO_BUILD_TESTS=ON -DVDO_UNITY_BUILD=ON
cmake --build "$build"

trap '"$root/scripts/mariadb-test-server.sh" stop "$build"' EXIT
if "$root/scripts/mariadb-test-server.sh" start "$build"; then
  # shellcheck disable=SC1091
  . "$build/mariadb/env"
else
  echo "warning: the MariaDB test server did not start; its tests are skipped (and fail under CI)" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
