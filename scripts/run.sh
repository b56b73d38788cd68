#!/usr/bin/env bash
# Installs what is missing, builds, and starts the modelling program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALVO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
exec "$build/bin/TALVOm" "$@"
