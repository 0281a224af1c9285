#!/usr/bin/env python3
"""Fails when a QtCore-only layer includes a windowing header.

The core layers (platform without its ui folder, formats, analysis, export,
document) must run in the command-line batches and in tests without a
display. The build already refuses their includes of our own upper layers;
this check catches Qt's GUI modules, which share QtCore's include root and
so would compile as <QtGui/QImage> without a link error until much later.

Usage: check_core_includes.py SRC_DIR QT_INCLUDE_DIR
"""
import os
import re
import sys

CORE = ["platform", "formats", "analysis", "export", "document"]
FORBIDDEN_MODULES = ["QtGui", "QtWidgets", "QtPrintSupport", "QtNetwork", "QtOpenGL", "QtSvg"]
UPPER_LAYERS = ["view", "batch", "app", "blast", "enhance", "platform/ui", "lumiproc"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def module_headers(qt_root, module):
    folder = os.path.join(qt_root, module)
    return set(os.listdir(folder)) if os.path.isdir(folder) else set()


def core_files(src):
    for layer in CORE:
        top = os.path.join(src, layer)
        for name in sorted(os.listdir(top)):
            path = os.path.join(top, name)
            if os.path.isfile(path) and name.endswith((".h", ".cpp")):
                yield path


def problems(path, core_headers, gui_headers):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(2)
            module = header.split("/")[0]
            if module in FORBIDDEN_MODULES:
                yield number, header
            elif "/" not in header and header in gui_headers and header not in core_headers:
                yield number, header
            elif any(header.startswith(layer + "/") for layer in UPPER_LAYERS):
                yield number, header


def main():
    src, qt_root = sys.argv[1], sys.argv[2]
    core_headers = module_headers(qt_root, "QtCore")
    if not core_headers:
        print(f"no QtCore headers under {qt_root}")
        return 2
    gui_headers = set()
    for module in FORBIDDEN_MODULES:
        gui_headers |= module_headers(qt_root, module)
    found = 0
    for path in core_files(src):
        for number, header in problems(path, core_headers, gui_headers):
            print(f"{os.path.relpath(path, src)}:{number}: a core layer includes {header}")
            found += 1
    print(f"{found} wrong-way includes in the core layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
