#!/usr/bin/python3
"""The real program's resident memory while both monitors run scripts for minutes on end: the
find-colour and find-picture monitors watch the practice target with a pass every 10 ms, each
of their four conditions holds on every pass and runs a short script. On a throw-away desktop
(Xvfb with an accessibility bus) that the script starts and ends itself. Prints VmRSS (from
/proc/<pid>/status) before the start and at the end of every minute (with the status texts
read over the next second, which show that the scripts still run), then after the stop, and
fails (exit status 1) when a minute after the first ends more than --allow MB above the first.

  tools/bench/monitor_soak.py --program build/qingsuo --target build/tools/target/target \\
      --probe build/tests/e2e/probe [--minutes 10] [--debug-window] [--pass-ms 10] [--allow 5]

The debug window opens with the program; it is closed before the start unless --debug-window
keeps it open (then the run log and the colour swatch take every line and colour too).
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # importing the test helpers leaves nothing in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "gui"))
sys.path.insert(0, HERE)

from desktop_session import DesktopSession  # noqa: E402
from gui_case import new_data_dir  # noqa: E402
from monitor_idle_cpu import start_target, write_bmp  # noqa: E402
from program_names import DEBUG_TITLE  # noqa: E402
from program_process import ProgramProcess  # noqa: E402
from program_tasks import bind  # noqa: E402
from running_program import RunningProgram  # noqa: E402
from waiting import wait_until  # noqa: E402
from x_tools import XTools  # noqa: E402

# The target's patch, in client coordinates, and its colour: every colour condition probes a
# point of it and holds.
PATCH = (20, 20, 80, 60)
PATCH_COLOUR = "00AA55"
# What each condition runs once when it holds: short, so that the passes go on at their pace.
SCRIPT = {"soak.txt": ["延时:1", "延时:1"]}
# Pictures the target never shows; the picture conditions hold while they are not found
# ("不满足"), searched in a small rectangle so that the searches stay cheap.
PICTURE_SIZE = 8
SEARCH_RECT = ("0", "0", "60", "60")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as stream:
        for line in stream:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmRSS for {pid}")


def statuses_seen(program, samples=20):
    """The status texts read over a second: the scripts' own ones show that they still run."""
    seen = set()
    for _ in range(samples):
        seen.add(program.text("标签_状态").strip())
        time.sleep(1 / samples)
    return sorted(seen)


def settings(pass_ms):
    """config.ini: both monitors at the given pace, no pause between conditions, four ticked
    conditions each that hold on every pass and run the script once."""
    sections = {"找色时间间隔": {"时间": pass_ms}, "找图时间间隔": {"时间": pass_ms}, "条件延时": {"时间": 0}}
    px, py, _, _ = PATCH
    for n in range(1, 5):
        common = {"启动条件": "0", "鼠标": "1", "鼠标操作": "0", "键盘": "1", "键盘操作": "0", "脚本": "0",
                  "脚本名": "soak.txt", "循环量": "1", "循环量属性": "0"}
        # Check boxes are stored inverted: "0" ticks.
        sections[f"找色操作{n}"] = {**common, "条件": f"{px + 5 * n},{py + 5 * n}|{PATCH_COLOUR}", "满足": "0"}
        sections[f"找图操作{n}"] = {**common, "条件": f"p{n}.bmp", "满足": "1"}
    lines = []
    for section, values in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in values.items()]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--minutes", type=int, default=10)
    parser.add_argument("--pass-ms", type=int, default=10, help="each monitor's pause after a pass")
    parser.add_argument("--debug-window", action="store_true", help="keep the debug window open")
    parser.add_argument("--allow", type=float, default=5, help="MB a later minute may lie above the first")
    options = parser.parse_args()

    session = DesktopSession(screen="1280x1024x24").start()
    processes = []
    try:
        session.export()
        x = XTools(session.env, os.path.abspath(options.probe))
        px, py, pw, ph = PATCH
        target, window = start_target(session, options.target, "--size", "200x150", "--position", "700,120",
                                      "--fill", "FFFFFF", "--rect", f"{px},{py},{pw},{ph},{PATCH_COLOUR}")
        processes.append(target)
        data = new_data_dir(session.root, SCRIPT, settings(options.pass_ms))
        folder = os.path.join(data, "图片")
        os.makedirs(folder, exist_ok=True)
        for n in range(1, 5):
            write_bmp(os.path.join(folder, f"p{n}.bmp"), PICTURE_SIZE, PICTURE_SIZE,
                      lambda x_, y_, n=n: ((x_ * 31 + n * 50) % 256, (y_ * 17 + 7) % 256, (n * 60 + 3) % 256))
        process = ProgramProcess(session, [os.path.abspath(options.program), "--data-dir", data], cwd=data)
        processes.append(process)
        program = RunningProgram(process, x)
        program.wait_for_window()
        program.window(DEBUG_TITLE)
        for name, value in zip(("编辑框_左上X", "编辑框_左上Y", "编辑框_右下X", "编辑框_右下Y"), SEARCH_RECT):
            program.set_text(name, value)
        bind(program, window)
        if not options.debug_window:
            program.show_page_of("按钮1")
            program.press("按钮1")  # toggles the debug window
            program.window_gone(DEBUG_TITLE)
        time.sleep(2)
        print(f"before the start: {resident_mb(process.pid):.1f} MB", flush=True)

        program.press("按钮_找色开始停止")
        program.press("按钮_找图开始停止")
        wait_until(lambda: "停止" in program.text("按钮_找色开始停止") and "关闭" in program.text("按钮_找图开始停止"),
                   10, "both monitors to run",
                   describe=lambda: f"{program.text('按钮_找色开始停止')!r}, {program.text('按钮_找图开始停止')!r}")
        start = time.monotonic()
        figures = []
        for minute in range(1, options.minutes + 1):
            time.sleep(max(0.0, start + 60 * minute - time.monotonic()))
            if not process.running():
                raise AssertionError(f"the program ended: {process.report()}")
            figures.append(resident_mb(process.pid))
            print(f"minute {minute}: {figures[-1]:.1f} MB; status lines seen: {statuses_seen(program)}", flush=True)
        program.press("按钮_找色开始停止")
        program.press("按钮_找图开始停止")
        wait_until(lambda: "开始" in program.text("按钮_找色开始停止") and "开始" in program.text("按钮_找图开始停止"),
                   10, "both monitors to stop")
        time.sleep(5)
        print(f"5 s after the stop: {resident_mb(process.pid):.1f} MB", flush=True)
    finally:
        for process in reversed(processes):
            process.stop()
        session.stop()

    growth = max(figures[1:], default=figures[0]) - figures[0]
    print(f"most above minute 1: {growth:.1f} MB (allowed {options.allow} MB)")
    return 0 if growth <= options.allow else 1


if __name__ == "__main__":
    sys.exit(main())
