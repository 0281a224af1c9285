#!/usr/bin/env bash
# Cost of one view frame (peak drag step, one-line scroll, whole-trace
# repaint) beside the fill-and-copy floor of the same area; prints ratios.
# Usage: run.sh [BUILD_DIR] [TRACE]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
shift || true
bench="$build/bench/view_frame/view_frame_bench"
[ -x "$bench" ] || cmake --build "$build" -j2 --target view_frame_bench
"$bench" "$@" --benchmark_min_time=0.5
