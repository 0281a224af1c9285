#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [DIR] makes DIR/tracora_*.deb
# (DIR defaults to build-package), installable with apt install ./tracora_*.deb.
set -euo pipefail
export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$(cd "$(dirname "$0")/.." && pwd)"
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/${1:-build-package}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$top" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DTRACORA_BUILD_TESTS=OFF -DTRACORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j2 --target tracora lumiproc
cd "$dir" && cpack -G DEB
