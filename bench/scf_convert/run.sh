#!/usr/bin/env bash
# Converting traces to SCF: our reader and writer against io_lib's
# convert_trace on the same list of files, in one run. The shared ABIF files
# (those io_lib reads) are repeated to a few hundred conversions; the three
# ZTR files likewise. Prints processor milliseconds per file (user + system
# time of each whole process, best of three runs) and the ratio.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
traces=${TRACES:-$top/../shared/data/traces}
copies=${COPIES:-100}
build=${BUILD:-build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$build" >/dev/null || { echo "the build failed: run scripts/build.sh $build to see why" >&2; exit 1; }
command -v convert_trace >/dev/null || { echo "io_lib's convert_trace is missing (staden-io-lib-utils)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# test.fsa holds no base calls, which io_lib refuses; fake.ab1 is no trace.
abif=("$traces"/310.ab1 "$traces"/3100.ab1 "$traces"/3730.ab1 "$traces"/A6_1-DB3.ab1 "$traces"/empty.ab1
      "$traces"/no_smpl1.ab1 "$traces"/nonascii_encoding.ab1)
ztr=("$traces"/3730_ztr1.ztr "$traces"/3730_ztr2.ztr "$traces"/3730_ztr3.ztr)

/usr/bin/python3 - "$top/$build/bench/scf_convert/scf_convert_bench" "$work" "$copies" "${#abif[@]}" \
    "${abif[@]}" "${ztr[@]}" <<'PY'
import os, resource, subprocess, sys

ours, work, copies, abif_count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
files = sys.argv[5:]
sets = {"ABIF -> SCF": files[:abif_count], "ZTR -> SCF": files[abif_count:]}

def fofn(name, inputs, who):
    out = os.path.join(work, who)
    os.makedirs(out, exist_ok=True)
    path = os.path.join(work, "%s-%s.fofn" % (name.split()[0], who))
    with open(path, "w") as f:
        for i in range(copies):
            for j, src in enumerate(inputs):
                f.write("%s %s/%d-%d.scf\n" % (src, out, i, j))
    return path, copies * len(inputs)

def cpu_ms(command):
    best = None
    for _ in range(3):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        used = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best = used if best is None else min(best, used)
    return best * 1000

for name, inputs in sets.items():
    mine, n = fofn(name, inputs, "tracora")
    theirs, _ = fofn(name, inputs, "io_lib")
    a = cpu_ms([ours, mine]) / n
    b = cpu_ms(["convert_trace", "-out_format", "scf", "-fofn", theirs]) / n
    print("%s: %d files" % (name, n))
    print("  tracora %8.3f ms/file" % a)
    print("  io_lib  %8.3f ms/file" % b)
    print("  ratio: io_lib time / tracora time = %.2f (goal: at least 1)" % (b / a if a > 0 else float("inf")))
PY
