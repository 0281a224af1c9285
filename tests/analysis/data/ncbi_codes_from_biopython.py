#!/usr/bin/env python3
"""Prints NCBI translation tables as Biopython knows them, one a line:
    <id> <64 amino acids> <64 start marks>
in codon order TTT, TTC, TTA, TTG, TCT ... GGG, "*" for stop, "M"/"-" for starts.
Usage: ncbi_codes_from_biopython.py ID...
"""
import sys

from Bio.Data import CodonTable

BASES = "TCAG"
CODONS = [a + b + c for a in BASES for b in BASES for c in BASES]

for table_id in map(int, sys.argv[1:]):
    table = CodonTable.unambiguous_dna_by_id[table_id]
    amino_acids = "".join(table.forward_table.get(codon, "*") for codon in CODONS)
    starts = "".join("M" if codon in table.start_codons else "-" for codon in CODONS)
    print(table_id, amino_acids, starts)
