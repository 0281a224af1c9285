#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, then the core layers, lumiproc and the enhancement front end again
# under AddressSanitizer and UBSan.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"

"$top/scripts/build.sh" build
(cd "$top/build" && ctest --output-on-failure -j2 --timeout 600)

"$top/scripts/build.sh" build-asan -DTRACORA_SANITIZE=ON -DTRACORA_CORE_ONLY=ON -DTRACORA_BUILD_BENCH=OFF
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j2 --timeout 900)
