#!/usr/bin/python3
"""`qingsuo run` against windows of real toolkits, in each family of input modes, on a private
desktop under openbox; what each application reports receiving must be what the README's table
"which mode for which application" says.

Each application is a small receiver with a button and an entry (a terminal program for xterm)
that writes what reaches it to a report file: "clicked" when its button fires (a reported mouse
press in the terminal), "text CONTENT" whenever the entry changes, "key Return" when Return
reaches the entry. One script clicks the button, types a short text and presses Enter. The
window is started afresh for every run: in the foreground family it is activated first, in the
others a screen-sized cover window is active above it.

Usage: test_real_apps.py --program QINGSUO --qt-receiver QT_RECEIVER --source ROOT [unittest args]
Exit status 77 (skipped) when a tool the tests need is missing.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gui"))
from desktop_session import DesktopSession  # noqa: E402
from waiting import Abort, wait_until  # noqa: E402

# At bind time the run log says when the window's toolkit ignores what the chosen modes send as
# events ("输入提示:" naming GTK, xterm or Tk): once in the background runs of those three, never
# for Qt nor in the modes that work.
EXPECT_TOOLKIT_LINES = True

SKIPPED = 77
SYSTEM_PYTHON = "/usr/bin/python3"  # has the GTK bindings (python3-gi)
OPTIONS = None  # set by main()

# family: (mouse, keyboard, text mode)
FAMILIES = {
    "foreground": ("normal", "normal", "1"),
    "background": ("windows", "windows", "0"),
    "dx": ("dx", "dx", "1"),
}
APPLICATIONS = ("Tk", "Qt 6", "GTK 3", "xterm")
KINDS = ("clicks", "keys", "text")
TYPED = "Hi 42"  # a capital (Shift), a blank and digits
# A quiet time after the run before what has not arrived counts as lost: the program syncs
# after each input call, so what a receiver will get is on its way when the run ends.
QUIET = 1.5

README_HEADING = "which mode for which application"

# Typed in the long-text run: the ASCII printable characters but the colon (which ends a text
# line), and two sets of Chinese characters, the second used only in the last line so that
# borrowed keycodes are mapped anew during the run.
ASCII_CHARACTERS = "".join(chr(code) for code in range(0x21, 0x7F) if chr(code) != ":")
CHINESE_FIRST = "青梭中文测试输入顺序字符汉"
CHINESE_SECOND = "天地玄黄宇宙洪荒日月盈昃"


def long_text_lines(count=15, length=200):
    """count lines of length characters, a third of them Chinese, the same on every run."""
    state = 12345
    lines = []
    for number in range(count):
        chinese = CHINESE_SECOND if number == count - 1 else CHINESE_FIRST
        line = ""
        while len(line) < length:
            state = (state * 1103515245 + 12345) % 2**31
            pool = chinese if state % 3 == 0 else ASCII_CHARACTERS
            line += pool[(state >> 8) % len(pool)]
        lines.append(line)
    return lines


# --- the README's table -------------------------------------------------------------------------

def readme_table(path):
    """{(application, family): frozenset of kinds} from the table under the README's heading."""
    with open(path, encoding="utf-8") as readme:
        lines = readme.read().splitlines()
    start = next((i for i, line in enumerate(lines)
                  if line.startswith("#") and line.lstrip("#").strip().lower() == README_HEADING), None)
    if start is None:
        raise AssertionError(f"the README has no heading '{README_HEADING}'")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows:
            break
    if len(rows) < 3:
        raise AssertionError("no table under the README's heading")
    header, rule, body = rows[0], rows[1], rows[2:]
    if not all(set(cell) <= set(":-") for cell in rule):
        raise AssertionError(f"the table's second row is not a rule: {rule}")
    families = [cell.split()[0].lower() if cell else "" for cell in header[1:]]
    if sorted(families) != sorted(FAMILIES):
        raise AssertionError(f"the table's columns are {header[1:]}, not the families {list(FAMILIES)}")
    table = {}
    for row in body:
        if len(row) != len(header):
            raise AssertionError(f"a row of {len(row)} cells in a table of {len(header)} columns: {row}")
        application = row[0].replace("*", "").strip()
        for family, cell in zip(families, row[1:]):
            table[(application, family)] = parse_cell(cell)
    applications = sorted({application for application, _ in table})
    if applications != sorted(APPLICATIONS):
        raise AssertionError(f"the table's rows are {applications}, not {sorted(APPLICATIONS)}")
    return table


def parse_cell(cell):
    """'clicks, keys, text', 'clicks only' or 'nothing' as a set of kinds."""
    words = cell.lower().replace(" only", "").strip()
    if words == "nothing":
        return frozenset()
    kinds = [word.strip() for word in words.split(",")]
    if not kinds or any(kind not in KINDS for kind in kinds) or len(set(kinds)) != len(kinds):
        raise AssertionError(f"the cell '{cell}' is neither 'nothing' nor a list of {', '.join(KINDS)}")
    return frozenset(kinds)


def describe(kinds):
    return ", ".join(kind for kind in KINDS if kind in kinds) or "nothing"


# --- what a receiver reported ---------------------------------------------------------------------

class Report:
    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as report:
                return report.read().splitlines()
        except FileNotFoundError:
            return []

    def ready(self):
        """The words after "ready" once the receiver said it is up, else None."""
        for line in self.lines():
            if line == "ready" or line.startswith("ready "):
                return line.split()[1:]
        return None

    def received(self):
        """(kinds that arrived as they should, what arrived otherwise) from the report."""
        lines = self.lines()
        clicks = lines.count("clicked")
        returns = lines.count("key Return")
        texts = [line[len("text "):] if line.startswith("text ") else "" for line in lines
                 if line.startswith("text ") or line == "text"]
        text = texts[-1] if texts else ""
        kinds, odd = set(), []
        if clicks == 1:
            kinds.add("clicks")
        elif clicks:
            odd.append(f"{clicks} clicks")
        if returns == 1:
            kinds.add("keys")
        elif returns:
            odd.append(f"{returns} Returns")
        if text == TYPED:
            kinds.add("text")
        elif text:
            odd.append(f"the text {text!r} instead of {TYPED!r}")
        return frozenset(kinds), odd


def toolkit_lines(run_log):
    """The run-log lines whose text (after the time stamp the log puts first) starts with 输入提示:."""
    found = []
    for line in run_log.splitlines():
        text = re.sub(r"^\d+时\d+分\d+秒:", "", line)
        if text.startswith("输入提示:"):
            found.append(text)
    return found


TOOLKIT_WORDS = {"Tk": "Tk", "GTK 3": "GTK", "xterm": "xterm", "Qt 6": None}


# --- the tests ------------------------------------------------------------------------------------

class RealApplications(unittest.TestCase):
    """One run per application and mode family; each compared with the README's table."""

    measured = {}
    started = False

    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "wish", "xterm")
                   if shutil.which(tool) is None]
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Gtk', '3.0')"],
                               capture_output=True)
        if probe.returncode != 0:
            missing.append("GTK 3 for python3 (python3-gi, gir1.2-gtk-3.0)")
        if missing:
            raise unittest.SkipTest("missing (scripts/install-deps installs them): " + ", ".join(missing))
        cls.expected = readme_table(os.path.join(OPTIONS.source, "README.md"))
        cls.session = DesktopSession(window_manager="openbox").start()
        cls.work = tempfile.mkdtemp(prefix="qingsuo-real-apps-")
        cls.data = os.path.join(cls.work, "data")
        for folder in ("脚本", "图片"):
            os.makedirs(os.path.join(cls.data, folder))
        cls.runs = 0
        try:
            cls.cover = cls.start_cover()
        except BaseException:
            cls.tearDownClass()
            raise
        cls.started = True

    @classmethod
    def tearDownClass(cls):
        leftovers = cls.session.stop()
        shutil.rmtree(cls.work, ignore_errors=True)
        if cls.measured:
            print("\nmeasured:", file=sys.stderr)
            for (application, family), kinds in sorted(cls.measured.items()):
                print(f"  {application:6} {family:10} {describe(kinds)}", file=sys.stderr)
        if leftovers:
            raise AssertionError(f"processes left running: {leftovers}")

    # --- the desktop --------------------------------------------------------------------------

    @classmethod
    def x(cls, *args, check=True):
        result = subprocess.run(list(args), env=cls.session.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    @classmethod
    def windows(cls):
        """{title: (id, width, height)} of the top-level windows, as `qingsuo windows` lists them."""
        found = {}
        for line in cls.x(OPTIONS.program, "windows").splitlines():
            fields = line.split("\t")
            if len(fields) == 5:
                width, height = (int(value) for value in fields[3].split("x"))
                found[fields[4]] = (int(fields[0]), width, height)
        return found

    @classmethod
    def window_titled(cls, title, process):
        def listed():
            if process.poll() is not None:
                raise Abort(f"the window '{title}' closed before it was listed (status {process.returncode})")
            return cls.windows().get(title)

        return wait_until(listed, 20, f"the window '{title}' in `qingsuo windows`",
                          describe=lambda: f"listed: {sorted(cls.windows())}")

    @classmethod
    def active_window(cls):
        out = cls.x("xprop", "-root", "_NET_ACTIVE_WINDOW")
        found = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return int(found.group(1), 16) if found else 0

    @classmethod
    def stacking(cls):
        """The managed windows from bottom to top, as the window manager stacks them."""
        out = cls.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
        return [int(found, 16) for found in re.findall(r"0x[0-9a-fA-F]+", out)]

    @classmethod
    def activate(cls, window):
        """Activates the window through the window manager and waits until it is the active one
        and on top of the others. The window manager does not always raise a window it focuses
        (a window mapped while another holds the focus may stay below it even once activated),
        so the window is raised as well: a foreground click goes to whatever is on top."""
        cls.x("xdotool", "windowactivate", str(window), check=False)

        def in_front():
            if cls.active_window() != window:
                return False
            if (cls.stacking() or [window])[-1] == window:
                return True
            cls.x("xdotool", "windowraise", str(window), check=False)
            return False

        wait_until(in_front, 10, f"window {window} to be active and on top",
                   describe=lambda: f"the active window is {cls.active_window()}, the top one {cls.stacking()[-1:]}")

    @classmethod
    def pointer_meets(cls, window):
        """Whether the pointer is over the window (under a window manager: over the frame it sits in)."""
        shell = cls.x("xdotool", "getmouselocation", "--shell", check=False)
        under = re.search(r"^WINDOW=(\d+)", shell, re.M)
        if not under:
            return False
        if int(under.group(1)) == window:
            return True
        return re.search(rf"\b{window:#x}\b", cls.x("xwininfo", "-tree", "-id", under.group(1), check=False)) is not None

    @classmethod
    def bring_under_pointer(cls, window, point):
        """Waits until the window is what the pointer finds at the point (in its client area),
        raising it while it is not: a window can be active and top of the window manager's list
        while the pointer still meets another window there (a frame or a window on its way)."""
        def found():
            cls.x("xdotool", "mousemove", "--window", str(window), str(point[0]), str(point[1]), check=False)
            if cls.pointer_meets(window):
                return True
            cls.x("xdotool", "windowraise", str(window), check=False)
            return False

        wait_until(found, 10, f"window {window} under the pointer at {point}",
                   describe=lambda: cls.x("xdotool", "getmouselocation", check=False).strip())

    @classmethod
    def start_cover(cls):
        """A screen-sized Tk window that covers the receivers and holds the focus for the
        background and dx runs."""
        width, height = (int(value) for value in cls.x("xdotool", "getdisplaygeometry").split())
        script = os.path.join(cls.work, "cover.tcl")
        with open(script, "w", encoding="utf-8") as out:
            out.write(f"wm title . {{qingsuo cover}}\nwm geometry . {width}x{height}+0+0\n")
        process = cls.session.spawn("cover", ["wish", script])
        window, _, _ = cls.window_titled("qingsuo cover", process)
        return window

    # --- one run --------------------------------------------------------------------------------

    def start_receiver(self, application, report, title, *extra):
        if application == "Tk":
            argv = ["wish", os.path.join(HERE, "tk_receiver.tcl"), report, title]
        elif application == "Qt 6":
            argv = [OPTIONS.qt_receiver, report, title, *extra]
        elif application == "GTK 3":
            argv = [SYSTEM_PYTHON, os.path.join(HERE, "gtk_receiver.py"), report, title]
        else:
            argv = ["xterm", "-T", title, "-geometry", "60x10", "-e", SYSTEM_PYTHON,
                    os.path.join(HERE, "terminal_reader.py"), report]
        log = open(report + ".log", "wb")
        process = self.session.spawn(application, argv, stdout=log, stderr=log)
        log.close()
        return process

    def write_script(self, name, lines):
        with open(os.path.join(self.data, "脚本", name), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode("gb18030"))

    def measure(self, application, family):
        """Runs the script against a fresh window of the application in the family's modes;
        returns (kinds received, odd arrivals, run log)."""
        type(self).runs += 1
        name = f"run{self.runs}"
        report_path = os.path.join(self.work, name + ".report")
        report = Report(report_path)
        title = f"qingsuo {application} {family} {self.runs}"
        process = self.start_receiver(application, report_path, title)
        try:
            wait_until(lambda: report.ready() is not None or process.poll() is not None, 20,
                       f"{application} to report that it is up", describe=lambda: self.receiver_log(report_path))
            if process.poll() is not None:
                self.fail(f"{application} ended with {process.returncode}: {self.receiver_log(report_path)}")
            window, width, height = self.window_titled(title, process)
            ready = report.ready()
            if ready:  # the button's place in the window's client area
                x, y, button_width, button_height = (int(value) for value in ready)
                point = (x + button_width // 2, y + button_height // 2)
            else:  # a terminal: anywhere in it
                point = (width // 2, height // 2)
            self.activate(window if family == "foreground" else self.cover)
            if family == "foreground":
                self.bring_under_pointer(window, point)
            mouse, keyboard, text_mode = FAMILIES[family]
            self.write_script(name + ".txt", [f"移动:{point[0]},{point[1]}", "鼠标:左键单击", f"文本:{TYPED}",
                                              "键盘:Enter(回车)"])
            run = subprocess.run([OPTIONS.program, "run", name + ".txt", "--window", str(window), "--mouse", mouse,
                                  "--keyboard", keyboard, "--text-mode", text_mode, "--data-dir", self.data],
                                 env=self.session.env, capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, f"qingsuo run failed: {run.stdout}{run.stderr}")
            # Return comes last: once it is there the rest has been handled; else wait for quiet.
            deadline = time.monotonic() + QUIET
            while time.monotonic() < deadline and "key Return" not in report.lines():
                time.sleep(0.05)
            time.sleep(0.3)
            kinds, odd = report.received()
            self.last_run = self.run_details(report, window, point)
            return kinds, odd, run.stdout
        finally:
            if process.poll() is None:
                process.terminate()
                process.wait(10)

    def run_details(self, report, window, point):
        """What a failure message needs to tell a lost input from a misplaced one."""
        presses = [line for line in report.lines()
                   if line.startswith(("pressed ", "released ", "window event ", "ready", "text", "key "))]
        pointer = self.x("xdotool", "getmouselocation", check=False).strip()
        place = self.x("xwininfo", "-id", str(window), check=False)
        corner = re.search(r"Absolute upper-left X:\s+(-?\d+).*?Absolute upper-left Y:\s+(-?\d+)", place, re.S)
        where = f"at {corner.group(1)},{corner.group(2)}" if corner else "not found"
        return (f"the script clicked {point} in window {window} ({where}); after the run the pointer: {pointer}; "
                f"over the window: {self.pointer_meets(window)}; presses the receiver saw: {presses or 'none'}; "
                f"active window: {self.active_window()}")

    def receiver_log(self, report_path):
        try:
            with open(report_path + ".log", encoding="utf-8", errors="replace") as log:
                return "its output: " + (log.read()[-1500:] or "(none)")
        except OSError:
            return "no output"

    def check_application(self, application):
        for family in FAMILIES:
            with self.subTest(family=family):
                expected = self.expected[(application, family)]
                kinds, odd, run_log = self.measure(application, family)
                if kinds != expected and not odd:
                    # A fresh window is now and then still settling with the window manager
                    # when the script runs (a first click that never reaches it, once in some
                    # twenty runs under load); a second window shows whether that was all.
                    print(f"\n{application}, {family}: {describe(kinds)} on the first try ({self.last_run}); "
                          "once more with a new window", file=sys.stderr)
                    kinds, odd, run_log = self.measure(application, family)
                self.measured[(application, family)] = kinds
                self.assertEqual(odd, [], f"{application}, {family}: arrivals other than the script's")
                self.assertEqual(describe(kinds), describe(expected),
                                 f"{application} in the {family} modes received other than the README says; "
                                 + self.last_run)
                if EXPECT_TOOLKIT_LINES:
                    self.check_toolkit_lines(application, family, run_log)

    def check_toolkit_lines(self, application, family, run_log):
        lines = toolkit_lines(run_log)
        word = TOOLKIT_WORDS[application]
        if word is None or family != "background":
            self.assertEqual(lines, [], f"a toolkit hint for {application} in the {family} modes")
        else:
            self.assertEqual(len(lines), 1, f"one toolkit hint for {application}: {run_log}")
            self.assertIn(word, lines[0])

    def test_tk(self):
        self.check_application("Tk")

    def test_qt(self):
        self.check_application("Qt 6")

    def test_gtk(self):
        self.check_application("GTK 3")

    def test_xterm(self):
        self.check_application("xterm")

    def test_long_text_reaches_qt_in_order_under_load(self):
        """Some 3000 characters, a third of them Chinese (on borrowed keycodes, mapped anew
        midway for a second set), typed line by line into the Qt window while two busy processes
        keep the cores loaded: every line arrives whole and in order.

        The run waits after its last line and is stopped once the window has them all: a stop
        gives the borrowed keycodes back no earlier than the end of a run does (next test)."""
        self.check_long_texts(stop_run=True)

    def test_long_text_survives_the_end_of_the_run(self):
        """As above, with the program ending right after its last line. A receiver reads the
        keyboard map anew only when it gets round to the map's change notice (Qt, through
        xkbcommon): had the program given its borrowed keycodes back as it ended, the Chinese
        characters of the last line would arrive as nothing under load (two runs in three). It
        hands them to a keeper process that gives them back later, and ends at once."""
        self.check_long_texts(stop_run=False)

    def check_long_texts(self, stop_run):
        lines = long_text_lines()
        script = []
        for line in lines:
            script += [f"文本:{line}", "键盘:Enter(回车)"]
        if stop_run:
            script.append("延时:600000")
        self.write_script("long.txt", script)
        busy = [self.session.spawn("busy", ["/bin/sh", "-c", "while :; do :; done"]) for _ in range(2)]
        try:
            for family in ("background", "dx"):
                with self.subTest(family=family):
                    self.check_long_text(family, lines, stop_run)
        finally:
            for process in busy:
                process.terminate()
                process.wait(10)

    def check_long_text(self, family, lines, stop_run):
        type(self).runs += 1
        report_path = os.path.join(self.work, f"long{self.runs}.report")
        report = Report(report_path)
        title = f"qingsuo long text {family} {self.runs}"
        process = self.start_receiver("Qt 6", report_path, title, "lines")
        try:
            wait_until(lambda: report.ready() is not None, 20, "the Qt window to report that it is up",
                       describe=lambda: self.receiver_log(report_path))
            window, _, _ = self.window_titled(title, process)
            self.activate(self.cover)
            mouse, keyboard, text_mode = FAMILIES[family]
            output = open(report_path + ".run", "w+", encoding="utf-8")
            run = subprocess.Popen([OPTIONS.program, "run", "long.txt", "--window", str(window), "--mouse", mouse,
                                    "--keyboard", keyboard, "--text-mode", text_mode, "--data-dir", self.data],
                                   env=self.session.env, stdout=output, stderr=subprocess.STDOUT, text=True)

            def arrived():
                return [line[len("line "):] for line in report.lines() if line.startswith("line ")]

            def state():
                ended = run.poll()
                return f"{len(arrived())} arrived; the run " + ("goes on" if ended is None else f"ended with {ended}")

            try:
                wait_until(lambda: len(arrived()) >= len(lines), 180, f"{len(lines)} lines in the Qt window",
                           describe=state)
                if stop_run:
                    run.send_signal(signal.SIGINT)  # as the stop button
                self.assertEqual(run.wait(60), 130 if stop_run else 0,
                                 "qingsuo run: " + (output.seek(0) or output.read()[-2000:]))
            finally:
                if run.poll() is None:
                    run.kill()
                    run.wait()
                output.close()
            time.sleep(0.3)  # nothing more comes
            got = arrived()
            for number, (sent, received) in enumerate(zip(lines, got), 1):
                if sent != received:
                    at = next((i for i, (a, b) in enumerate(zip(sent, received)) if a != b), min(len(sent), len(received)))
                    self.fail(f"line {number} differs from character {at} on: sent {sent[at:at + 20]!r}, "
                              f"received {received[at:at + 20]!r}")
            self.assertEqual(len(got), len(lines), "more lines arrived than were typed")
        finally:
            if process.poll() is None:
                process.terminate()
                process.wait(10)


class ReadmeTable(unittest.TestCase):
    """The parser of the README's table, on small tables."""

    def parse(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".md", encoding="utf-8", delete=False) as out:
            out.write(text)
        try:
            return readme_table(out.name)
        finally:
            os.unlink(out.name)

    HEADER = "## Which mode for which application\n\n| Application | foreground (a) | background (b) | dx (c) |\n|---|---|---|---|\n"
    ROWS = ("| Tk | clicks, keys, text | nothing | clicks, keys, text |\n"
            "| Qt 6 | clicks, keys, text | clicks, keys, text | clicks, keys, text |\n"
            "| GTK 3 | keys, text | nothing | clicks, keys, text |\n"
            "| xterm | clicks only | clicks | text, keys |\n")

    def test_cells_read_as_sets_of_kinds(self):
        table = self.parse("# Title\n\n" + self.HEADER + self.ROWS + "\nMore text.\n")
        self.assertEqual(table[("Tk", "background")], frozenset())
        self.assertEqual(table[("xterm", "foreground")], frozenset({"clicks"}))
        self.assertEqual(table[("xterm", "dx")], frozenset({"keys", "text"}))
        self.assertEqual(len(table), 12)

    def test_malformed_tables_are_refused(self):
        cases = {
            "no heading": self.HEADER.replace("Which mode", "What mode") + self.ROWS,
            "a row missing": self.HEADER + self.ROWS.rsplit("| xterm", 1)[0],
            "an unknown word": self.HEADER + self.ROWS.replace("clicks only", "clicks mostly"),
            "a family missing": self.HEADER.replace("dx (c)", "other") + self.ROWS,
            "a short row": self.HEADER + self.ROWS.replace("| nothing | clicks, keys, text |\n", "| nothing |\n", 1),
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(AssertionError):
                    self.parse(text)

    def test_toolkit_lines_are_found_after_the_time_stamp(self):
        log = ("19时41分23秒:输入提示: GTK 忽略后台输入\n19时41分23秒:鼠标;左键单击\n输入提示:Tk\n"
               "19时41分24秒:向窗口发送文本-输入提示:no\n")
        self.assertEqual(toolkit_lines(log), ["输入提示: GTK 忽略后台输入", "输入提示:Tk"])


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt-receiver", required=True)
    parser.add_argument("--source", required=True)
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.program = os.path.abspath(OPTIONS.program)
    OPTIONS.qt_receiver = os.path.abspath(OPTIONS.qt_receiver)
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    result = program.result
    if not result.wasSuccessful():
        return 1
    # Skipped: the applications could not be started (the table's parser alone ran).
    return 0 if RealApplications.started else SKIPPED

if __name__ == "__main__":
    sys.exit(main())
