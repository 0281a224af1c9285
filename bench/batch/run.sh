#!/usr/bin/env bash
# Batches from the command line against the peers, in one run, on a few
# hundred copies of the shared ABIF files:
#   ABIF -> FASTQ: one `tracora -e2w .fastq FILE...` process against
#                  Biopython's SeqIO.convert(abi -> fastq) in one process;
#   ABIF -> SCF:   one `tracora -c1w FILE...` process against io_lib's
#                  `convert_trace -out_format scf -fofn LIST`.
# Prints processor milliseconds per file (user + system time of each whole
# process, start-up included; the best of ROUNDS runs, each writing its
# outputs afresh) and the ratios.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
traces=${TRACES:-$top/../shared/data/traces}
copies=${COPIES:-50}
rounds=${ROUNDS:-5}
build=${BUILD:-build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$build" >/dev/null
command -v convert_trace >/dev/null || { echo "io_lib's convert_trace is missing (staden-io-lib-utils)" >&2; exit 1; }
/usr/bin/python3 -c 'import Bio' 2>/dev/null || { echo "Biopython is missing (python3-biopython)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# test.fsa holds no base calls and fake.ab1 is no trace: neither peer takes them.
abif=("$traces"/310.ab1 "$traces"/3100.ab1 "$traces"/3730.ab1 "$traces"/A6_1-DB3.ab1 "$traces"/empty.ab1
      "$traces"/no_smpl1.ab1 "$traces"/nonascii_encoding.ab1)

/usr/bin/python3 - "$top/$build/src/app/tracora" "$work" "$copies" "$rounds" "${abif[@]}" <<'PY'
import os, resource, shutil, subprocess, sys

tracora, work, copies, rounds, sources = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:]
# The program keeps its settings and user data in the scratch folder.
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"))

def copies_in(name):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    files = []
    for i in range(copies):
        for j, src in enumerate(sources):
            path = os.path.join(folder, "%d-%d.ab1" % (i, j))
            shutil.copyfile(src, path)
            files.append(path)
    return folder, files

def remove_outputs(folder, suffix):
    for name in os.listdir(folder):
        if name.endswith(suffix):
            os.remove(os.path.join(folder, name))

def children_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

# Every run writes its outputs afresh, as a batch on new traces does.
def cpu_ms(command, folder, suffix, stdin=None):
    best = None
    for _ in range(rounds):
        remove_outputs(folder, suffix)
        before = children_seconds()
        subprocess.run(command, check=True, env=env, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        used = children_seconds() - before
        best = used if best is None else min(best, used)
    return best * 1000

BIOPYTHON = """
import sys
from Bio import SeqIO
out = sys.argv[1]
for i, f in enumerate(sys.stdin.read().split("\\n")):
    if f:
        SeqIO.convert(f, "abi", "%s/%d.fastq" % (out, i), "fastq")
"""

def report(title, n, ours, theirs, peer, goal):
    print("%s: %d files" % (title, n))
    print("  tracora   %8.3f ms/file" % (ours / n))
    print("  %-9s %8.3f ms/file" % (peer, theirs / n))
    print("  ratio: %s time / tracora time = %.1f (goal: at least %s)" % (peer, theirs / ours, goal))

# ABIF -> FASTQ
ours_dir, ours_in = copies_in("fastq-tracora")
_, theirs_in = copies_in("fastq-biopython")
out = os.path.join(work, "fastq-biopython-out")
os.makedirs(out)
ours = cpu_ms([tracora, "-e2w", ".fastq"] + ours_in, ours_dir, ".fastq")
theirs = cpu_ms(["/usr/bin/python3", "-c", BIOPYTHON, out], out, ".fastq", stdin="\n".join(theirs_in).encode())
report("ABIF -> FASTQ", len(ours_in), ours, theirs, "biopython", 10)

# ABIF -> SCF
ours_dir, ours_in = copies_in("scf-tracora")
theirs_dir, theirs_in = copies_in("scf-io_lib")
fofn = os.path.join(work, "scf.fofn")
with open(fofn, "w") as f:
    for path in theirs_in:
        f.write("%s %s.scf\n" % (path, path[:-4]))
ours = cpu_ms([tracora, "-c1w"] + ours_in, ours_dir, ".scf")
theirs = cpu_ms(["convert_trace", "-out_format", "scf", "-fofn", fofn], theirs_dir, ".scf")
report("ABIF -> SCF", len(ours_in), ours, theirs, "io_lib", 1)
PY
