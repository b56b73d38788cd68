#!/usr/bin/env bash
# Configures and builds the project into build/ (or $TALVO_BUILD_DIR).
# Extra arguments go to the CMake configure step (e.g. -DTALVO_SANITIZE=ON).
# $TALVO_TARGETS, when set, names the only targets to build (default: all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALVO_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Lets ccache share objects between checkouts of the project in other folders.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
cmake -S "$root" -B "$build" -G Ninja "$@"
targets=()
for t in ${TALVO_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${TALVO_JOBS:-$(nproc)}" "${targets[@]}"
