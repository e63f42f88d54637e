#!/usr/bin/python3
"""Times the GUI program on a private Xvfb, each figure beside its peer from the same run:

  start-up     process start to the main window mapped (X) and to the window on the
               accessibility bus, with the accessibility bridge on and off
  memory       resident memory (VmRSS) of the idle program after start, bridge on and off
  runner       no-op script lines (延时:0) per second with the debug window open and closed:
               a run of a fixed number of passes, timed from the start button to the status
               line's "  脚本结束"

Run by hand, not by ctest; figures vary with the machine's load.
Usage: tools/bench/gui_benchmark.py BUILD_DIR [--starts N] [--lines N] [--passes N] [--window-manager openbox]
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "gui"))
sys.dont_write_bytecode = True

import accessibility as ax  # noqa: E402
from desktop_session import DesktopSession  # noqa: E402
from gui_case import new_data_dir, read_events  # noqa: E402
from program_names import DEBUG_TITLE, MAIN_TITLE, SCRIPT_ENDED  # noqa: E402
from program_process import ProgramProcess  # noqa: E402
from program_tasks import bind, import_script, wait_for_status  # noqa: E402
from running_program import RunningProgram  # noqa: E402
from waiting import wait_until  # noqa: E402
from x_tools import XTools  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def start_once(session, x, program, accessible):
    """Seconds to the X window and to the accessible window (None when the bridge is off),
    and the resident memory of the idle program two seconds after its window showed."""
    extra = {} if accessible else {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None}  # None: not set at all
    data_dir = new_data_dir(session.root)
    started = time.monotonic()
    process = ProgramProcess(session, [program, "--data-dir", data_dir], extra_env=extra, cwd=data_dir)
    try:
        # Looked for every 10 ms (xdotool's own --sync looks only every half second).
        wait_until(lambda: x.windows_named(MAIN_TITLE), 60, "the main window", interval=0.01)
        mapped = time.monotonic() - started
        on_bus = None
        if accessible:
            RunningProgram(process, x).wait_for_window(MAIN_TITLE, 60)
            on_bus = time.monotonic() - started
        time.sleep(2)  # idle: start-up work done, no input
        return mapped, on_bus, resident_kib(process.pid)
    finally:
        process.stop()


def runner_speed(session, x, config, lines, passes, debug_open):
    """No-op lines per second of a run of passes × lines 延时:0 lines."""
    script = ["延时:0"] * lines
    ini = "\n".join(["[循环次数]", "选择=1", f"次数={passes}", "[循环时间]", "选择=0", "[无限循环]", "选择=0", ""])
    data_dir = new_data_dir(session.root, scripts={"noop.txt": script}, config_ini=ini)
    events = os.path.join(session.root, f"bench-target-{time.monotonic_ns()}.jsonl")
    target = ProgramProcess(session, [config.target, "--title", "练习目标", "--events", events,
                                      "--position", "700,100"], name="target")
    program = RunningProgram(ProgramProcess(session, [config.program, "--data-dir", data_dir], cwd=data_dir), x)
    try:
        window = wait_until(lambda: next((e["window"] for e in read_events(events) if e["type"] == "ready"), None),
                            15, "the practice target")
        program.wait_for_window()
        program.window(DEBUG_TITLE)
        if not debug_open:
            program.show_page_of("按钮1")
            program.press("按钮1")
            program.window_gone(DEBUG_TITLE)
        import_script(program, "noop.txt")
        bind(program, window)
        button = program.control("按钮_脚本开始停止")
        started = time.monotonic()
        ax.press(button)
        wait_for_status(program, SCRIPT_ENDED, timeout=600)
        elapsed = time.monotonic() - started
        return lines * passes / elapsed, elapsed
    finally:
        program.process.stop()
        target.stop()


class Config:
    def __init__(self, build):
        self.program = os.path.join(build, "qingsuo")
        self.target = os.path.join(build, "tools", "target", "target")
        self.probe = os.path.join(build, "tests", "e2e", "probe")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the build folder (holds qingsuo, tools/target/target, tests/e2e/probe)")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--lines", type=int, default=200, help="延时:0 lines in the script")
    parser.add_argument("--passes", type=int, default=250)
    parser.add_argument("--window-manager", default="", choices=["", "openbox"])
    options = parser.parse_args()
    config = Config(os.path.abspath(options.build))  # the programs start in their data folders
    for path in (config.program, config.target, config.probe):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build qingsuo, target and e2e_probe first")

    session = DesktopSession(options.window_manager or None).start()
    session.export()
    x = XTools(session.env, config.probe, managed=bool(options.window_manager))
    try:
        print(f"Xvfb {session.display}, window manager: {options.window_manager or 'none'}, "
              f"{options.starts} starts each\n")
        on = [start_once(session, x, config.program, True) for _ in range(options.starts)]
        off = [start_once(session, x, config.program, False) for _ in range(options.starts)]
        print("start-up (median [min-max] seconds)          bridge on            bridge off")
        print(f"  to the main window mapped (X)         {spread([r[0] for r in on]):>20} {spread([r[0] for r in off]):>20}")
        print(f"  to the window on the accessibility bus{spread([r[1] for r in on]):>20} {'-':>20}")
        print(f"resident memory, idle (median KiB)      {statistics.median(r[2] for r in on):>20.0f} "
              f"{statistics.median(r[2] for r in off):>20.0f}")
        print()
        opened = runner_speed(session, x, config, options.lines, options.passes, True)
        closed = runner_speed(session, x, config, options.lines, options.passes, False)
        print(f"runner, {options.lines} × 延时:0, {options.passes} passes   debug window open   debug window closed")
        print(f"  lines per second                      {opened[0]:>20.0f} {closed[0]:>20.0f}")
        print(f"  seconds for the run                   {opened[1]:>20.2f} {closed[1]:>20.2f}")
    finally:
        leftovers = session.stop()
        if leftovers:
            print(f"left running and ended: {leftovers}", file=sys.stderr)
    return 0


def spread(values):
    return f"{statistics.median(values):.3f} [{min(values):.3f}-{max(values):.3f}]"


if __name__ == "__main__":
    sys.exit(main())
