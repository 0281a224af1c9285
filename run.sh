#!/usr/bin/env bash
# Installs what is missing, builds Tracora and runs it on the files named.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build
if [ $# -eq 0 ]; then
  set -- "$top"/../shared/data/traces/*.ab1
fi
exec "$top/build/src/app/tracora" --dump "$@"
