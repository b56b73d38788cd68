#!/usr/bin/env bash
# Installs what is missing, builds the two programs and their template
# databases (no tests or benchmarks: scripts/test.sh builds those), and
# starts the modelling program on the database given, or, without one, on a
# new database made from the program's template (in $TALVO_DATA_DIR, ~/TALVO
# by default; an existing file is never replaced).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TALVO_BUILD_DIR:-$root/build}"
TALVO_TARGETS="TALVOm TALVOd" "$root/scripts/build.sh"
if [ $# -eq 0 ]; then
  data="${TALVO_DATA_DIR:-$HOME/TALVO}"
  mkdir -p "$data"
  stem="$data/talvo-$(date +%Y%m%d-%H%M%S)"
  db="$stem.mdb"
  n=1
  while [ -e "$db" ]; do db="$stem-$n.mdb"; n=$((n + 1)); done
  # Copied beside the target first, so that no half-written database is left.
  cp "$build/bin/TLTemplW.dbq" "$db.part"
  mv -n "$db.part" "$db"
  echo "New database: $db"
  set -- "$db"
fi
exec "$build/bin/TALVOm" "$@"
