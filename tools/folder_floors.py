#!/usr/bin/env python3
"""Checks that the folders of Source/ stack up without a cycle.

Each folder sits on a floor and may include only folders on lower floors: never a
folder on its own floor (sideways) nor above it (up). Each folder builds one library,
panel_<folder>, which links only the libraries of lower floors. The plain floor is
standard C++ alone: no framework, no system headers.

Usage: folder_floors.py <Source folder>
Prints every breach as <file>:<line>: <why> and exits 1 if there is any.
"""

import pathlib
import re
import sys

# Bottom first. Source/ itself (Main.cpp) stands on top of all of them.
FLOORS = [
    ["engine", "pictures"],
    ["platform"],
    ["device_link", "looks"],
    ["shell"],
    ["presets", "effect_pad"],
    ["recorder"],
    ["pages"],
]
PLAIN = {"engine", "pictures"}
ROOT = ""  # the files directly in Source/

FLOOR_OF = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
FLOOR_OF[ROOT] = len(FLOORS)

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]*)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]*)>")
LIBRARY = re.compile(r"\badd_library\s*\(\s*([A-Za-z0-9_]+)")
EXECUTABLE = re.compile(r"\badd_executable\s*\(")
LINKS = re.compile(r"\btarget_link_libraries\s*\(\s*([A-Za-z0-9_]+)([^)]*)\)", re.S)
PANEL_LIBRARY = re.compile(r"\bpanel_([a-z_]+)\b")


def folder_of(path, source):
    parts = path.relative_to(source).parts
    return parts[0] if len(parts) > 1 else ROOT


def name(folder):
    return "Source/" + (folder + "/" if folder else "")


def check_layout(source, breaches):
    present = {p.name for p in source.iterdir() if p.is_dir()}
    for folder in sorted(present - set(FLOOR_OF)):
        breaches.append(f"{name(folder)}: a folder on no floor; give it one in {pathlib.Path(__file__).name}")
    for folder in sorted(set(FLOOR_OF) - present - {ROOT}):
        breaches.append(f"{name(folder)}: on a floor but missing")


def check_includes(source, breaches):
    for path in sorted(source.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        own = folder_of(path, source)
        if own not in FLOOR_OF:
            continue  # reported by check_layout
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            where = f"{path.relative_to(source.parent)}:{number}"
            quoted = QUOTED.match(line)
            if quoted:
                target = quoted.group(1).split("/")[0] if "/" in quoted.group(1) else None
                if target is None:
                    breaches.append(f'{where}: "{quoted.group(1)}" names no folder')
                elif target not in FLOOR_OF:
                    breaches.append(f'{where}: "{quoted.group(1)}" is in no folder of {name(ROOT)}')
                elif target != own and FLOOR_OF[target] >= FLOOR_OF[own]:
                    way = "sideways" if FLOOR_OF[target] == FLOOR_OF[own] else "up"
                    breaches.append(f"{where}: {name(own)} includes {name(target)}, {way} a floor")
                continue
            angled = ANGLED.match(line)
            if angled and own in PLAIN and ("/" in angled.group(1) or angled.group(1).endswith(".h")):
                breaches.append(f"{where}: {name(own)} is plain C++ but includes <{angled.group(1)}>")


def check_libraries(source, breaches):
    for folder, floor in FLOOR_OF.items():
        if folder == ROOT or not (source / folder).is_dir():
            continue
        cmake = source / folder / "CMakeLists.txt"
        if not cmake.is_file():
            breaches.append(f"{name(folder)}: builds no library (no CMakeLists.txt)")
            continue
        text = cmake.read_text(encoding="utf-8")
        where = cmake.relative_to(source.parent)
        libraries = LIBRARY.findall(text)
        if libraries != ["panel_" + folder]:
            breaches.append(f"{where}: builds {libraries or 'nothing'}; one library, panel_{folder}, expected")
        if EXECUTABLE.search(text):
            breaches.append(f"{where}: builds a program; programs live outside {name(ROOT)} folders")
        for target, linked in LINKS.findall(text):
            if folder in PLAIN:
                breaches.append(f"{where}: {target} is plain C++ but links {' '.join(linked.split())}")
                continue
            for other in PANEL_LIBRARY.findall(linked):
                if other in FLOOR_OF and FLOOR_OF[other] >= floor:
                    breaches.append(f"{where}: {target} links panel_{other}, which is not on a lower floor")


def main(argv):
    if len(argv) != 2:
        print("usage: folder_floors.py <Source folder>", file=sys.stderr)
        return 2
    source = pathlib.Path(argv[1]).resolve()
    breaches = []
    check_layout(source, breaches)
    check_includes(source, breaches)
    check_libraries(source, breaches)
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print(f"{name(ROOT)}: {len(FLOOR_OF) - 1} folders on {len(FLOORS)} floors, no include or link goes up or sideways")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
