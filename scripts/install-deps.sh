#!/usr/bin/env bash
# Installs the Debian packages Tracora needs to build, test and benchmark,
# skipping the ones already present. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev zlib1g-dev libcurl4-openssl-dev libsodium-dev
  p7zip-full libqt6svg6
  xdg-utils desktop-file-utils shared-mime-info
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-biopython staden-io-lib-utils
  fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
  xvfb xauth xdotool x11-apps imagemagick xclip
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}" >&2
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
