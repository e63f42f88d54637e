#!/usr/bin/python3
"""Runs the GUI end-to-end tests: each test class in a process of its own, on a private
desktop the class starts and ends itself.

Usage: run_gui_tests.py --program QINGSUO --target TARGET --probe PROBE --source ROOT
                        [--window-manager openbox] [--filter TEXT]... [--jobs N]

Classes share nothing (each has its own Xvfb, D-Bus session, accessibility bus and data
folder), so --jobs of them run side by side (default: $QINGSUO_E2E_JOBS, else 3); each class's
output is printed whole when it ends.

Exit status: 0 when every test passed, 1 when one failed, 77 when nothing could run (every
class skipped, for instance because the program has no GUI yet).
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import time
import traceback
import unittest

sys.dont_write_bytecode = True  # loading the tests leaves nothing in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
CLASS_TIMEOUT = 600
SKIPPED_ALL = 77


class DiagnosingResult(unittest.TextTestResult):
    """Adds what the programs of a failed test printed, and the desktop it ran on."""

    def _exc_info_to_string(self, err, test):
        text = super()._exc_info_to_string(err, test)
        diagnostics = getattr(test, "diagnostics", None)
        if callable(diagnostics):
            try:
                text += "\n" + diagnostics()
            except Exception:  # noqa: BLE001 - a broken report must not hide the failure
                text += "\n(no diagnostics: " + traceback.format_exc() + ")"
        return text


def test_classes(filters):
    loader = unittest.TestLoader()
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    names = []

    def walk(item):
        if isinstance(item, unittest.TestSuite):
            for inner in item:
                walk(inner)
        elif isinstance(item, unittest.loader._FailedTest):  # an import error: run it to show it
            names.append(item.id().rsplit(".", 1)[0] + "." + item._testMethodName)
        else:
            name = f"{type(item).__module__}.{type(item).__qualname__}"
            if name not in names:
                names.append(name)

    walk(suite)
    return [name for name in names if not filters or any(text in name for text in filters)]


def run_child(name):
    """Runs one test class here; the exit status says how it went."""
    sys.path.insert(0, HERE)
    suite = unittest.TestLoader().loadTestsFromName(name)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2, resultclass=DiagnosingResult).run(suite)
    if not result.wasSuccessful():
        return 1
    ran = result.testsRun - len(result.skipped)
    return 0 if ran > 0 else SKIPPED_ALL


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program")
    parser.add_argument("--target")
    parser.add_argument("--probe")
    parser.add_argument("--source")
    parser.add_argument("--window-manager", default="", choices=["", "none", "openbox"])
    parser.add_argument("--filter", action="append", default=[], help="run the classes whose name holds TEXT")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("QINGSUO_E2E_JOBS", "3")),
                        help="classes run side by side")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    options = parser.parse_args()
    if options.child:
        return run_child(options.child)

    def absolute(path):  # the programs start in their data folders
        return os.path.abspath(path) if path else ""

    env = dict(os.environ)
    env.update({
        "QINGSUO_E2E_PROGRAM": absolute(options.program),
        "QINGSUO_E2E_TARGET": absolute(options.target),
        "QINGSUO_E2E_PROBE": absolute(options.probe),
        "QINGSUO_E2E_SOURCE": absolute(options.source),
        "QINGSUO_E2E_WM": "" if options.window_manager == "none" else options.window_manager,
        "PYTHONDONTWRITEBYTECODE": "1",
    })
    sys.stdout.flush()
    wm = env["QINGSUO_E2E_WM"] or "none"

    def run_class(name):
        started = time.monotonic()
        try:
            done = subprocess.run([sys.executable, os.path.abspath(__file__), "--child", name], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=CLASS_TIMEOUT)
            status, output = done.returncode, done.stdout
        except subprocess.TimeoutExpired as timeout:
            status = 1
            output = (timeout.output or b"") + f"{name}: no end after {CLASS_TIMEOUT} s\n".encode()
        print(f"=== {name} (window manager: {wm})\n{output.decode(errors='replace')}"
              f"=== {name}: {describe(status)} in {time.monotonic() - started:.1f} s", flush=True)
        return status

    names = test_classes(options.filter)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        outcomes = dict(zip(names, pool.map(run_class, names)))

    print("\nSummary:")
    for name, status in outcomes.items():
        print(f"  {describe(status):8} {name}")
    if not outcomes:
        print("  no test classes found")
        return SKIPPED_ALL
    if any(status not in (0, SKIPPED_ALL) for status in outcomes.values()):
        return 1
    return SKIPPED_ALL if all(status == SKIPPED_ALL for status in outcomes.values()) else 0


def describe(status):
    return {0: "passed", SKIPPED_ALL: "skipped"}.get(status, "FAILED")


if __name__ == "__main__":
    sys.exit(main())
