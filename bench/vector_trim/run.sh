#!/usr/bin/env bash
# Vector trimming and alignment search over the shared reads: reads per
# second, and how the time grows with the read length and the library size.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
traces=${TRACES:-$top/../shared/data/traces}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build >/dev/null
"$top/build/bench/vector_trim/vector_trim_bench" "$traces"
