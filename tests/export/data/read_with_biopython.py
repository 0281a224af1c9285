"""Reads sequence files with Biopython and prints what it found as JSON.

Usage: read_with_biopython.py FORMAT PATH [FORMAT PATH ...]
FORMAT is a Bio.SeqIO format name (fasta, fastq, embl, genbank). For each
file the output holds the records' names, sequences and Phred qualities and
every warning the parser raised. Exit status 2 when Biopython is missing.
"""
import json
import sys
import warnings

try:
    from Bio import SeqIO
except ImportError:
    sys.exit(2)


def read(fmt, path):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        records = []
        for rec in SeqIO.parse(path, fmt):
            records.append({
                "id": rec.id,
                "name": rec.name,
                "seq": str(rec.seq),
                "quality": rec.letter_annotations.get("phred_quality"),
            })
    return {"records": records, "warnings": [str(w.message) for w in caught]}


def main(args):
    out = []
    for fmt, path in zip(args[0::2], args[1::2]):
        try:
            out.append(read(fmt, path))
        except Exception as e:  # the test reports what the parser refused
            out.append({"error": "%s: %s" % (type(e).__name__, e)})
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1:])
