#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh DIR [cmake options...]
set -euo pipefail
# Share compiler cache hits between the build folders.
export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$(cd "$(dirname "$0")/.." && pwd)"
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$top/$dir/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
else
  cmake "$top/$dir" "$@" >/dev/null
fi
cmake --build "$top/$dir" -j2
