#!/usr/bin/python3
"""Prints the program's CPU use with the magnifier open (refreshing every 100 ms) beside the same
program idle with it closed, on a private desktop. A measurement, not a test: the runner does not
pick it up (its name does not start with test_).

Usage: measure_magnifier_cpu.py --program QINGSUO --target TARGET --probe PROBE [--seconds N]
"""

import argparse
import os
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SECONDS = 10.0


def cpu_seconds(pid):
    """User plus system time the process has used, in seconds."""
    with open(f"/proc/{pid}/stat") as stream:
        fields = stream.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share(pid, seconds):
    """The process's CPU use over the next seconds, as a percentage of one core."""
    before, started = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - before) / (time.monotonic() - started)


def measurement():
    from gui_case import DesktopTestCase

    class MagnifierCpu(DesktopTestCase):
        def test_measure(self):
            program = self.start_program()
            program.press("按钮_截图")
            program.window("青梭截图工具")
            time.sleep(2)  # start-up work settles
            closed = share(program.pid, SECONDS)
            program.press("按钮_放大镜", "青梭截图工具")
            program.window("放大镜窗口")
            self.x.move_to(600, 500)
            opened = share(program.pid, SECONDS)
            print(f"\nmagnifier closed: {closed:.2f} % of one core; open (100 ms refresh): {opened:.2f} %; "
                  f"per refresh: {(opened - closed) * 0.1 / 100 * 1000:.2f} ms over {SECONDS:.0f} s each", flush=True)

    return MagnifierCpu


def main():
    global SECONDS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--window-manager", default="")
    parser.add_argument("--seconds", type=float, default=SECONDS)
    options = parser.parse_args()
    SECONDS = options.seconds
    os.environ.update({
        "QINGSUO_E2E_PROGRAM": os.path.abspath(options.program),
        "QINGSUO_E2E_TARGET": os.path.abspath(options.target),
        "QINGSUO_E2E_PROBE": os.path.abspath(options.probe),
        "QINGSUO_E2E_WM": "" if options.window_manager == "none" else options.window_manager,
    })
    suite = unittest.TestLoader().loadTestsFromTestCase(measurement())
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=1).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
