#!/usr/bin/env bash
# Time from starting the program to a window showing the painted trace,
# beside Staden's trev opening the same file in the same run, under Xvfb;
# then the program's memory with 1 and with 20 windows open.
#   ROUNDS (default 5) starts of each; the median is printed, with the ratio.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
traces=${TRACES:-$top/../shared/data/traces}
build=${BUILD:-build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$build" >/dev/null
if ! command -v trev >/dev/null; then
  as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends staden >&2
fi
exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" /usr/bin/python3 "$top/bench/window_start/window_start.py" \
  "$top/$build/src/app/tracora" "$traces/3730.ab1" "${ROUNDS:-5}"
