#!/usr/bin/env python3
"""Checks that every #include in src/ points down the layers, that the core stays free of
Qt and X11, and that Qt stays in the GUI.

Layers, top first: app -> hotkey -> binding -> watch -> runner -> automation -> script -> core.
A file may include its own layer and the layers below it. The platform backends
(automation/x11, runner/alsa) may include their own folder and what their parent layer may;
only the program (app) and the backend itself include a backend's headers. Everything but
src/app and the backends is the core: it includes no Qt, X11, XCB or ALSA headers. Qt is
included by src/app/gui and its tests (tests/gui, tests/gui_program, tests/x11_qt) only, and
by the Qt window that the end-to-end tests drive as a real application (tests/e2e/real_apps).

Usage: check_includes.py SOURCE_ROOT. Prints each offending include as file:line and exits 1.
"""
import os
import re
import sys

LAYERS = ["core", "script", "automation", "runner", "watch", "binding", "hotkey", "app"]
BACKENDS = ["automation/x11", "runner/alsa"]
PLATFORM_HEADER = re.compile(r"^(X11/|xcb/|Q|alsa/)")
QT_HEADER = re.compile(r"^Q")
GUI = "app/gui"
# The tests of the widgets, of the program's windows, and of the X11 backend beside Qt; the Qt
# application that the program's modes are tried against.
QT_TEST_FOLDERS = ("tests/gui/", "tests/gui_program/", "tests/x11_qt/", "tests/e2e/real_apps/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layer and the backend (or None) of a path relative to src/; None when outside."""
    parts = path.split("/")
    if parts[0] not in LAYERS:
        return None
    backend = next((b for b in BACKENDS if path.startswith(b + "/")), None)
    return parts[0], backend


def check_file(root, relative):
    """Yields (line number, include, why) for each include that breaks a rule."""
    source = folder_of(relative)
    layer, backend = source
    in_core = layer != "app" and backend is None
    with open(os.path.join(root, "src", relative), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            if bracket == "<":
                if in_core and PLATFORM_HEADER.match(name):
                    yield number, f"<{name}>", "the core includes no Qt, X11, XCB or ALSA headers"
                elif QT_HEADER.match(name) and not relative.startswith(GUI + "/"):
                    yield number, f"<{name}>", f"only src/{GUI} includes Qt"
                continue
            # A quoted include names a path under src/, or one relative to the including file.
            target = name if folder_of(name) else os.path.normpath(os.path.join(os.path.dirname(relative), name))
            found = folder_of(target)
            if found is None:
                continue
            their_layer, their_backend = found
            if LAYERS.index(their_layer) > LAYERS.index(layer):
                yield number, f'"{name}"', f"{their_layer} is above {layer}"
            elif their_backend and their_backend != backend and layer != "app":
                yield number, f'"{name}"', f"only the program and {their_backend} itself include the {their_backend} backend"


def check_tests(root):
    """Yields (path, line number, include) for each Qt include in tests/ outside the Qt tests."""
    tests = os.path.join(root, "tests")
    for folder, _, files in sorted(os.walk(tests)):
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            relative = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
            if relative.startswith(QT_TEST_FOLDERS):
                continue
            with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) == "<" and QT_HEADER.match(match.group(2)):
                        yield relative, number, f"<{match.group(2)}>"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = sys.argv[1]
    src = os.path.join(root, "src")
    problems = 0
    checked = 0
    for folder, _, files in sorted(os.walk(src)):
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            relative = os.path.relpath(os.path.join(folder, file), src).replace(os.sep, "/")
            if folder_of(relative) is None:
                print(f"src/{relative}: not in a layer's folder ({', '.join(LAYERS)})")
                problems += 1
                continue
            checked += 1
            for number, include, why in check_file(root, relative):
                print(f"src/{relative}:{number}: includes {include}: {why}")
                problems += 1
    for relative, number, include in check_tests(root):
        print(f"{relative}:{number}: includes {include}: only the Qt tests include Qt")
        problems += 1
    if checked == 0:
        print(f"no sources found under {src}")
        return 1
    print(f"{checked} files checked, {problems} wrong-way include(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
