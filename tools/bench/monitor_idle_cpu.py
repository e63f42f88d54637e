#!/usr/bin/python3
"""The CPU the real program uses while both monitors watch the practice target at their
default pace (a pass every 1000 ms, 100 ms between conditions unless --gap says otherwise),
four conditions each: read from /proc over a span of seconds, on a throw-away desktop (Xvfb
with an accessibility bus) that the script starts and ends itself. Prints the program's CPU in per cent of one core
while it only idles, then with both monitors running, and the busiest threads.

  tools/bench/monitor_idle_cpu.py --program build/qingsuo --target build/tools/target/target \\
      --probe build/tests/e2e/probe [--seconds 20] [--size 400x300] [--gap 0]

The colour conditions probe four points of the target; the picture conditions search for
four 32x32 pictures that the target does not show, the dearest case (every position is
looked at), in the monitor's default rectangle (the whole window).
"""

import argparse
import os
import struct
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "gui"))

from desktop_session import DesktopSession  # noqa: E402
from gui_case import new_data_dir, read_events  # noqa: E402
from program_process import ProgramProcess  # noqa: E402
from program_tasks import bind  # noqa: E402
from running_program import RunningProgram  # noqa: E402
from waiting import wait_until  # noqa: E402
from x_tools import XTools  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid, task=None):
    """User plus system time of the process (or one of its threads) so far."""
    path = f"/proc/{pid}/stat" if task is None else f"/proc/{pid}/task/{task}/stat"
    with open(path) as stream:
        fields = stream.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime (fields 14 and 15)


def threads(pid):
    """{thread id: (name, CPU seconds)} of the process."""
    found = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as stream:
                name = stream.read().strip()
            found[task] = (name, cpu_seconds(pid, task))
        except OSError:
            pass  # the thread ended meanwhile
    return found


def measure(pid, seconds, what):
    """Prints the process's CPU over the span, in per cent of one core, and its busiest threads."""
    before_threads = threads(pid)
    before = cpu_seconds(pid)
    start = time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds(pid) - before
    elapsed = time.monotonic() - start
    after_threads = threads(pid)
    print(f"{what}: {100 * used / elapsed:.2f} % of one core ({used:.2f} s of CPU in {elapsed:.1f} s)")
    busiest = sorted(((cpu - before_threads.get(task, (name, 0))[1], name, task)
                      for task, (name, cpu) in after_threads.items()), reverse=True)[:5]
    for used_by, name, task in busiest:
        if used_by > 0:
            print(f"    thread {task} {name!r}: {100 * used_by / elapsed:.2f} %")
    return 100 * used / elapsed


def start_target(session, target, *args):
    """The practice target on the session with the given arguments; returns (process, window)
    once it is ready."""
    events = tempfile.mktemp(prefix="target-", suffix=".jsonl", dir=session.root)
    process = ProgramProcess(session, [os.path.abspath(target), "--title", "练习目标", "--events", events, *args],
                             name="target")

    def ready():
        for event in read_events(events):
            if event.get("type") == "ready":
                return event["window"]
        return None

    return process, wait_until(ready, 15, "the practice target to be ready")


def write_bmp(path, width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b)."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + bytes(row_bytes - len(row)))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as stream:
        stream.write(header + info + data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--size", default="400x300", help="the target window's size")
    parser.add_argument("--gap", help="编辑框_条件间延时 in ms (the form's default: 100)")
    options = parser.parse_args()
    width, height = (int(part) for part in options.size.split("x"))

    # The target to the right of the program's main window, so that picking it finds it.
    left, top = 700, 120
    session = DesktopSession(screen=f"{max(1280, left + width + 20)}x{max(1024, top + height + 20)}x24").start()
    processes = []
    try:
        session.export()
        x = XTools(session.env, os.path.abspath(options.probe))
        target, window = start_target(session, options.target, "--size", options.size, "--position", f"{left},{top}")
        processes.append(target)

        data = new_data_dir(session.root)
        folder = os.path.join(data, "图片")
        os.makedirs(folder, exist_ok=True)
        for n in range(1, 5):
            write_bmp(os.path.join(folder, f"p{n}.bmp"), 32, 32,
                      lambda px, py, n=n: ((px * 8 + n * 50) % 256, (py * 8) % 256, (px * py + n * 30) % 256))
        process = ProgramProcess(session, [os.path.abspath(options.program), "--data-dir", data], cwd=data)
        processes.append(process)
        program = RunningProgram(process, x)
        program.wait_for_window()
        bind(program, window)

        for n in range(1, 5):
            program.set_text(f"编辑框_找色触发条件{n}", f"{20 * n},{15 * n}|123456")
            program.set_checked(f"选择框_找色条件{n}", True)
            program.set_text(f"编辑框_找图触发条件{n}", f"p{n}.bmp")
            program.set_checked(f"选择框_找图条件{n}", True)
        if options.gap is not None:
            program.set_text("编辑框_条件间延时", options.gap)
        time.sleep(2)
        idle = measure(process.pid, options.seconds / 2, "idle, bound, no monitor")

        program.press("按钮_找色开始停止")
        program.press("按钮_找图开始停止")
        wait_until(lambda: "停止" in program.text("按钮_找色开始停止") and "关闭" in program.text("按钮_找图开始停止"),
                   10, "both monitors to run",
                   describe=lambda: f"{program.text('按钮_找色开始停止')!r}, {program.text('按钮_找图开始停止')!r}")
        time.sleep(2)
        running = measure(process.pid, options.seconds,
                          f"both monitors at 1000 ms, {options.gap or 'default'} ms between conditions, "
                          f"target {options.size}")
        print(f"monitors' share: {running - idle:.2f} % of one core")
        program.press("按钮_找色开始停止")
        program.press("按钮_找图开始停止")
    finally:
        for process in reversed(processes):
            process.stop()
        session.stop()


if __name__ == "__main__":
    main()
