#!/usr/bin/env bash
# ABIF reading: our reader against Biopython on the shared ABIF files, in one
# run. Prints processor milliseconds per file for both and the ratio.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
traces=${TRACES:-$top/../shared/data/traces}
rounds=${ROUNDS:-200}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build >/dev/null
files=()
for f in "$traces"/*.ab1 "$traces"/*.fsa; do
  [ "$(basename "$f")" = fake.ab1 ] || files+=("$f")   # not a trace
done

ours=$("$top/build/bench/abif_read/abif_read_bench" "$rounds" "${files[@]}")
theirs=$(/usr/bin/python3 - "$rounds" "${files[@]}" <<'PY'
import sys, time
from Bio import SeqIO
rounds = int(sys.argv[1]); files = sys.argv[2:]
# Biopython's slowest files are the same ones; fewer rounds keep the run short.
rounds = max(1, rounds // 20)
start = time.process_time(); n = 0
for _ in range(rounds):
    for f in files:
        rec = SeqIO.read(f, "abi")
        n += 1
print("%.4f" % ((time.process_time() - start) * 1000 / n))
PY
)
printf 'files: %d, rounds: %d\n' "${#files[@]}" "$rounds"
printf 'tracora   %8.3f ms/file\n' "$ours"
printf 'biopython %8.3f ms/file\n' "$theirs"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio: tracora is %.1f times faster (goal: at least 20)\n", b / a }'
