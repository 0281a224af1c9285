#!/usr/bin/env python3
"""Writes resources/Tracora.gc from the plain-text table beside this script.

Tracora.gc is UTF-16LE text with a byte-order mark, one genetic code a line:
    <name>; <64 amino acids> <64 start marks>
The reader takes the name up to the last ";", so names may hold ";" themselves.
Start marks are "M" or "-" only; the reader stops at any other character, so
the "*" that NCBI puts in its start row for stop codons becomes "-".

Usage: make_genetic_codes.py [TABLE [OUTPUT]]
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
VALID_AMINO_ACIDS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ*")


def parse_table(path):
    codes = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split("|")
        if len(fields) != 4:
            sys.exit(f"{path}:{number}: expected 4 fields separated by '|'")
        table_id, name, amino_acids, starts = (f.strip() for f in fields)
        if not name or name != name.strip():
            sys.exit(f"{path}:{number}: empty name")
        if len(amino_acids) != 64 or not set(amino_acids) <= VALID_AMINO_ACIDS:
            sys.exit(f"{path}:{number}: need 64 amino-acid letters or '*'")
        if len(starts) != 64 or not set(starts) <= set("M-*"):
            sys.exit(f"{path}:{number}: need 64 start marks (M, - or *)")
        codes.append((int(table_id), name, amino_acids, starts.replace("*", "-")))
    if not codes:
        sys.exit(f"{path}: no genetic codes")
    if len(codes) > 50:
        sys.exit(f"{path}: Tracora reads at most 50 genetic codes")
    return codes


def main(argv):
    table = pathlib.Path(argv[1]) if len(argv) > 1 else HERE / "ncbi_genetic_codes.txt"
    output = (pathlib.Path(argv[2]) if len(argv) > 2
              else HERE.parent.parent / "resources" / "Tracora.gc")
    lines = [f"{name}; {amino_acids} {starts}\r\n"
             for _, name, amino_acids, starts in parse_table(table)]
    output.write_bytes("\ufeff".encode("utf-16-le") + "".join(lines).encode("utf-16-le"))
    print(f"wrote {len(lines)} genetic codes to {output}")


if __name__ == "__main__":
    main(sys.argv)
