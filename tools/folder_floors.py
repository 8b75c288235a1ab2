#!/usr/bin/env python3
"""Checks that the folders of Source/ stack up without a cycle.

Each folder sits on a floor and may include only folders on lower floors: never a
folder on its own floor (sideways) nor above it (up). Each folder builds one library,
panel_<folder>, which links only the libraries of lower floors. The plain floor is
standard C++ alone: no framework, no system headers.

Given the build folder too, it reads the built libraries' symbols with nm: a library
whose undefined symbol is defined only by libraries on its own floor or above it needs
them to link, whatever its includes and links say. A symbol defined by the library
itself, by one on a lower floor, or by none of them (the framework, the system) is fine.

Usage: folder_floors.py <Source folder> [--libraries <build folder>] [--nm <nm program>]
Prints every breach as <file>:<line>: <why> and exits 1 if there is any.
"""

import argparse
import pathlib
import re
import subprocess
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


# nm's portable format: "<name> <type> [<value> <size>]"; its undefined types are U and,
# weak and needing no definition, w and v. Lower-case types other than those are local.
UNDEFINED = {"U"}
WEAK_UNDEFINED = {"w", "v"}


def read_symbols(nm_output):
    """The global symbols an archive (or object) defines and those it leaves undefined."""
    defined, undefined = set(), set()
    for line in nm_output.splitlines():
        fields = line.split()
        if len(fields) < 2 or len(fields[1]) != 1:
            continue  # a member's heading "<archive>[<member>]:" or a blank line
        symbol, kind = fields[0], fields[1]
        if kind in UNDEFINED:
            undefined.add(symbol)
        elif kind in WEAK_UNDEFINED:
            continue
        elif kind.isupper() or kind in ("u", "i"):
            defined.add(symbol)
    # A member's reference that another member of the same archive defines is the
    # library's own.
    return defined, undefined - defined


def find_library(build, folder):
    """The built panel_<folder> in the build folder: where CMake puts it, else anywhere below."""
    file_name = f"libpanel_{folder}.a"
    usual = build / "Source" / folder / file_name
    if usual.is_file():
        return usual
    return next(iter(sorted(build.rglob(file_name))), None)


def demangled(symbols):
    """Readable C++ names for mangled ones, in the same order (as they are without c++filt)."""
    try:
        result = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return list(symbols)
    names = result.stdout.splitlines()
    return names if len(names) == len(symbols) else list(symbols)


def check_symbols(tables, breaches, where=lambda folder: f"panel_{folder}"):
    """tables: folder -> (defined, undefined) of its library. Reports each undefined symbol
    that only libraries on the same floor or above define."""
    defined_by = {}
    for folder, (defined, _) in tables.items():
        for symbol in defined:
            defined_by.setdefault(symbol, []).append(folder)
    for folder in sorted(tables, key=lambda f: (FLOOR_OF[f], f)):
        floor = FLOOR_OF[folder]
        found = []
        for symbol in sorted(tables[folder][1]):
            owners = defined_by.get(symbol, [])
            if owners and all(FLOOR_OF[owner] >= floor for owner in owners):
                found.append((symbol, sorted(owners, key=lambda f: (FLOOR_OF[f], f))))
        for (symbol, owners), readable in zip(found, demangled([symbol for symbol, _ in found])):
            ways = ", ".join(f"panel_{owner} ({'sideways' if FLOOR_OF[owner] == floor else 'up'})" for owner in owners)
            breaches.append(f"{where(folder)}: needs {readable}, which only {ways} defines")


def check_built_libraries(build, nm, breaches):
    """Reads every folder's library in the build folder with nm and checks their symbols;
    returns how many it read."""
    tables, paths = {}, {}
    for folder in FLOOR_OF:
        if folder == ROOT:
            continue
        library = find_library(build, folder)
        if library is None:
            breaches.append(f"{build}: libpanel_{folder}.a not found; build the libraries first")
            continue
        result = subprocess.run([nm, "-P", str(library)], capture_output=True, text=True)
        if result.returncode != 0:
            breaches.append(f"{library}: {nm} failed: {result.stderr.strip()}")
            continue
        tables[folder], paths[folder] = read_symbols(result.stdout), library
    check_symbols(tables, breaches, where=lambda folder: str(paths[folder]))
    return len(tables)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the folder floors of Source/.")
    parser.add_argument("source", help="the Source folder")
    parser.add_argument("--libraries", metavar="BUILD", help="also check the symbols of the libraries built in this folder")
    parser.add_argument("--nm", default="nm", help="the nm program (default: nm)")
    args = parser.parse_args(argv[1:])
    source = pathlib.Path(args.source).resolve()
    breaches = []
    check_layout(source, breaches)
    check_includes(source, breaches)
    check_libraries(source, breaches)
    checked = check_built_libraries(pathlib.Path(args.libraries).resolve(), args.nm, breaches) if args.libraries else 0
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print(f"{name(ROOT)}: {len(FLOOR_OF) - 1} folders on {len(FLOORS)} floors, no include or link goes up or sideways")
    if checked:
        print(f"{checked} built libraries: every undefined symbol is defined by the library itself, a lower floor or none of them")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
