#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing.
# Safe to run again; waits for another apt or dpkg run to release its lock.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsqlite3-dev sqlite3
  qt6-base-dev qt6-svg-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo." >&2
    exit 1
  fi
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
apt_opts=(-o DPkg::Lock::Timeout=600 -y -q)
export DEBIAN_FRONTEND=noninteractive
# The lock timeout covers dpkg's locks, not the package lists' lock that
# "update" takes (held, for example, by a background update at boot).
update_lists() {
  local out
  for _ in $(seq 60); do
    if out=$($SUDO apt-get "${apt_opts[@]}" update 2>&1); then echo "$out"; return 0; fi
    echo "$out" >&2
    grep -qi 'lock' <<<"$out" || return 1
    echo "Waiting for the package lists lock..." >&2
    sleep 10
  done
  return 1
}
update_lists
$SUDO apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
