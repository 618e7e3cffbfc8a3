#!/usr/bin/env bash
# Sets up, builds and then either starts Vistelle or runs every test.
#   ./build.sh run    build and start the application
#   ./build.sh test   build and run all tests
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}
build=${VISTELLE_BUILD_DIR:-build}
.ci/install-deps
cmake -S . -B "$build" -G Ninja >/dev/null
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
case "$mode" in
  run)  exec "$build/bin/vistelle" "${@:2}" ;;
  test) cd "$build" && ctest --output-on-failure -j "$jobs" ;;
  *)    echo "usage: $0 run|test" >&2; exit 2 ;;
esac
