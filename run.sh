#!/usr/bin/env bash
# Installs what is missing, builds Tracora (the build also simulates the
# bundled sample trace build/demo.ab1) and opens the viewer on the sample,
# or on the trace files named. Without a display (no DISPLAY or
# WAYLAND_DISPLAY) it draws each trace the way a new window shows it and
# prints where the pictures are.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build
tracora="$top/build/src/app/tracora"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ $# -eq 0 ]; then
    exec "$tracora" "$top/build/demo.ab1"
  fi
  exec "$tracora" "$@"
fi
out="$top/build/pictures"
mkdir -p "$out"
echo "No display: drawing the traces instead of opening the viewer."
if [ $# -eq 0 ]; then
  # The start of the insert, with the translation of its reading frame.
  "$tracora" --render "$out/demo.png" "$top/build/demo.ab1" --first 1000 --translation frame2
  echo "Picture of the sample trace: $out/demo.png"
  exit 0
fi
for file in "$@"; do
  picture="$out/$(basename "$file").png"
  "$tracora" --render "$picture" "$file"
  echo "Picture of $file: $picture"
done
