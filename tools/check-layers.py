#!/usr/bin/env python3
"""Fails when a source file includes a header its target does not depend on.

The targets and their dependencies are read from the CMakeLists.txt files of the library and
program folders (quorvel_library, add_executable, target_link_libraries), so CMake stays the one
place that says who may use whom. A file belongs to the target that compiles it; a header
belongs to the target that compiles the source of the same name beside it, otherwise to the
library of its folder. A target may list files of the folders below its own (a header without a
source too): they belong to it and are checked with it. A target may include the headers of its
own folder, of the targets it links, and of what they link publicly (their DEPS), as CMake passes
usage requirements on. A target that does not link Qt may not include a Qt header.

Usage: tools/check-layers.py [repository folder]   (exit status 1 when something is wrong)
"""

import os
import re
import sys

# Folders whose CMakeLists.txt define no library or program of the layers.
SKIPPED_FOLDERS = {"tests", "bench", "build", "cmake", "data", "examples", ".ci", ".git"}
SOURCE_SUFFIXES = (".cpp", ".h")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>", re.M)
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*(/|$)|Q[A-Z][A-Za-z]*$)")


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.is_library = False
        self.sources = set()  # paths relative to the repository
        self.public = []
        self.private = []


def cmake_calls(text, command):
    """The argument lists of every call of `command` in a CMake file (comments removed)."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b%s\s*\(([^)]*)\)" % re.escape(command), text):
        yield match.group(1).split()


def read_targets(root):
    targets = {}
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative
        subfolders[:] = sorted(
            s for s in subfolders if not (relative == "" and s in SKIPPED_FOLDERS) and not s.startswith(".")
        )
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        for args in cmake_calls(text, "quorvel_library"):
            target = targets.setdefault(args[0], Target(args[0], relative))
            target.is_library = True
            section = None
            for word in args[1:]:
                if word in ("SOURCES", "DEPS", "PRIVATE_DEPS"):
                    section = word
                elif section == "SOURCES":
                    target.sources.add(os.path.join(relative, word))
                elif section == "DEPS":
                    target.public.append(word)
                elif section == "PRIVATE_DEPS":
                    target.private.append(word)
        for args in cmake_calls(text, "add_executable"):
            target = targets.setdefault(args[0], Target(args[0], relative))
            target.sources.update(os.path.join(relative, word) for word in args[1:])
        for args in cmake_calls(text, "target_link_libraries"):
            target = targets.get(args[0])
            if target is None:
                continue
            into = target.public
            for word in args[1:]:
                if word in ("PUBLIC", "INTERFACE"):
                    into = target.public
                elif word == "PRIVATE":
                    into = target.private
                else:
                    into.append(word)
    return targets


def reachable(target, targets):
    """The target, what it links, and what those link publicly, transitively."""
    seen = {target.name}
    pending = target.public + target.private
    while pending:
        name = pending.pop()
        if name in seen:
            continue
        seen.add(name)
        if name in targets:
            pending.extend(targets[name].public)
    return seen


def owners(targets):
    """Maps every file of a target folder to the target it belongs to."""
    by_source = {}
    folder_library = {}
    for target in targets.values():
        for source in target.sources:
            by_source[source] = target
        if target.is_library:
            folder_library.setdefault(target.folder, target)
    return by_source, folder_library


def owner_of(path, by_source, folder_library):
    if path in by_source:
        return by_source[path]
    stem, _ = os.path.splitext(path)
    if stem + ".cpp" in by_source:
        return by_source[stem + ".cpp"]
    return folder_library.get(os.path.dirname(path))


def check(root):
    targets = read_targets(root)
    by_source, folder_library = owners(targets)
    folders = {t.folder for t in targets.values()}
    faults = []
    # The files of each target folder, and those a target lists from the folders below its own.
    paths = {os.path.join(folder, name) for folder in folders
             for name in os.listdir(os.path.join(root, folder) if folder else root)}
    paths.update(by_source)
    for path in sorted(paths):
        if not path.endswith(SOURCE_SUFFIXES) or not os.path.isfile(os.path.join(root, path)):
            continue
        target = owner_of(path, by_source, folder_library)
        if target is None:
            faults.append(f"{path}: belongs to no library or program of its folder")
            continue
        allowed = reachable(target, targets)
        links_qt = any(dep.startswith("Qt6::") for dep in allowed)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for header in QUOTED_INCLUDE.findall(text):
            if header.endswith(".moc"):
                continue
            if not os.path.isfile(os.path.join(root, header)):
                faults.append(f"{path}: includes \"{header}\", which is not a file of the repository")
                continue
            used = owner_of(os.path.normpath(header), by_source, folder_library)
            if used is None:
                faults.append(f"{path}: includes \"{header}\", which no library owns")
            elif used.name not in allowed:
                faults.append(
                    f"{path}: {target.name} includes \"{header}\" of {used.name}, which it does not link"
                )
        if not links_qt:
            for header in ANGLE_INCLUDE.findall(text):
                if QT_HEADER.match(header):
                    faults.append(f"{path}: {target.name} includes <{header}> but does not link Qt")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} include(s) cross the layers", file=sys.stderr)
        return 1
    print("check-layers: every include stays within what its target links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
