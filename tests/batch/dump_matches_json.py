#!/usr/bin/env python3
"""Runs `tracora --dump` over the shared traces and compares every object with
the JSON an independent reader wrote beside each file.

Usage: dump_matches_json.py TRACORA TRACES_DIR
Prints one line per file and a closing 'N passed, N failed' line.
"""
import json
import os
import subprocess
import sys


def calls_of(expected):
    return expected if expected is not None else {"bases": "", "positions": [], "quality": []}


def compare_channels(ours, theirs, by_letter, problems, what):
    if by_letter:
        ours = {c["base"]: c for c in ours}
        for summary in theirs:
            mine = ours.get(summary["base"])
            if mine is None:
                problems.append(f"{what}: no channel {summary['base']}")
                continue
            compare_summary(mine, summary, problems, f"{what} {summary['base']}")
        return
    if len(ours) != len(theirs):
        problems.append(f"{what}: {len(ours)} channels, expected {len(theirs)}")
        return
    for i, (mine, summary) in enumerate(zip(ours, theirs)):
        compare_summary(mine, summary, problems, f"{what} {i}")


def compare_summary(mine, summary, problems, what):
    for key in ("base", "count", "sum", "wsum", "max", "first", "last"):
        if mine.get(key) != summary.get(key):
            problems.append(f"{what}: {key} {mine.get(key)!r} != {summary.get(key)!r}")


def text_is_clean(s):
    return s is None or "\ufffd" not in s


def compare(ours, expected, name):
    problems = []
    if "oracleError" in expected:
        if "error" not in ours:
            problems.append("read although the independent reader refused it")
        elif not ours.get("reason"):
            problems.append("refused without a reason")
        return problems
    if "error" in ours:
        return [f"not read: {ours['error']}"]
    if ours["format"] != expected["format"]:
        problems.append(f"format {ours['format']} != {expected['format']}")
    for key in ("edited",) + (("original",) if expected["format"] == "abif" else ()):
        mine, theirs = ours[key], calls_of(expected.get(key))
        for field in ("bases", "positions", "quality"):
            if mine[field] != theirs[field]:
                problems.append(f"{key}.{field} differs")
    if expected["format"] != "abif":
        compare_channels(ours["traces"], expected["tracesByLetter"], True, problems, "traces")
        return problems
    compare_channels(ours["traces"], expected["traces"], False, problems, "traces")
    if ours["dataBase"] == 9:
        compare_channels(ours["rawTraces"], expected["rawTraces"], False, problems, "rawTraces")
    for key in ("dataBase", "lane", "reversed", "signal", "runStart", "runStop"):
        if ours[key] != expected[key]:
            problems.append(f"{key} {ours[key]!r} != {expected[key]!r}")
    if abs(ours["spacing"] - expected["spacing"]) > 1e-5 * max(1.0, abs(expected["spacing"])):
        problems.append(f"spacing {ours['spacing']} != {expected['spacing']}")
    if text_is_clean(expected["comment"]) and ours["comment"] != expected["comment"]:
        problems.append(f"comment {ours['comment']!r} != {expected['comment']!r}")
    sample = expected["sampleName"]
    if sample is None:
        stem, ext = os.path.splitext(name)
        sample = stem if ext.lower() in (".ab1", ".abi") else name
    if text_is_clean(sample) and ours["sampleName"] != sample:
        problems.append(f"sampleName {ours['sampleName']!r} != {sample!r}")
    return problems


def main():
    tracora, folder = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(folder) if os.path.exists(os.path.join(folder, n + ".json")))
    paths = [os.path.join(folder, n) for n in names]
    run = subprocess.run([tracora, "--dump"] + paths, capture_output=True, text=True)
    lines = run.stdout.splitlines()
    if len(lines) != len(names):
        print(f"expected {len(names)} lines, got {len(lines)}; stderr: {run.stderr}")
        print("0 passed, 1 failed")
        return 1
    expected_status = 1 if any("oracleError" in json.load(open(p + ".json")) for p in paths) else 0
    passed = failed = 0
    for name, path, line in zip(names, paths, lines):
        ours = json.loads(line)
        expected = json.load(open(path + ".json"))
        problems = compare(ours, expected, name)
        if ours.get("file") != name:
            problems.append(f"file {ours.get('file')!r}")
        print(f"{'ok  ' if not problems else 'FAIL'} {name}" + "".join(f"\n     {p}" for p in problems))
        passed += not problems
        failed += bool(problems)
    if run.returncode != expected_status:
        print(f"FAIL exit status {run.returncode}, expected {expected_status}")
        failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
