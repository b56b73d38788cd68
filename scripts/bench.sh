#!/usr/bin/env bash
# Builds an optimised tree in build-bench/ and runs every benchmark.
# Arguments go to each benchmark (e.g. --benchmark_filter=Recordset, or
# --small for a quick run on small data).  Every benchmark runs even when
# one fails; the script then fails and names them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALVO_BENCH_DIR:-$root/build-bench}"
TALVO_BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DTALVO_BUILD_TESTS=OFF
export QT_QPA_PLATFORM=offscreen
export TMPDIR="$build/benchtmp"; mkdir -p "$TMPDIR"
failed=()
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || failed+=("$(basename "$b")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
