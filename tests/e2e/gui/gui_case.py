"""The test fixture: one private desktop per test class, programs started per test (or per
class), everything ended and checked for leftovers afterwards, and what the programs printed
attached to every failure."""

import json
import os
import shutil
import tempfile
import unittest

from desktop_session import DesktopSession
from program_process import ProgramProcess
from running_program import RunningProgram
from waiting import Abort, wait_until
from x_tools import XTools


class Config:
    """What the runner passes in: the programs under test and the source tree."""

    def __init__(self):
        self.program = os.environ.get("QINGSUO_E2E_PROGRAM", "")
        self.target = os.environ.get("QINGSUO_E2E_TARGET", "")
        self.probe = os.environ.get("QINGSUO_E2E_PROBE", "")
        self.source = os.environ.get("QINGSUO_E2E_SOURCE", "")
        self.window_manager = os.environ.get("QINGSUO_E2E_WM", "") or None


class DesktopTestCase(unittest.TestCase):
    """Base of the GUI tests. Subclasses that need no desktop set needs_desktop = False."""

    needs_desktop = True

    @classmethod
    def setUpClass(cls):
        cls.config = Config()
        cls.session = None
        if cls.needs_desktop:
            cls.session = DesktopSession(cls.config.window_manager).start()
            cls.addClassCleanup(cls._end_session)
            cls.session.export()
            cls.x = XTools(cls.session.env, cls.config.probe, managed=cls.session.window_manager is not None)
        cls.class_programs = []

    @classmethod
    def _end_session(cls):
        for program in cls.class_programs:
            program.process.stop()
        leftovers = cls.session.stop()
        if leftovers:
            raise AssertionError(f"processes still running after the session ended: {leftovers}")

    def setUp(self):
        self.programs = []

    # --- diagnostics, added to a failure by the runner -----------------------------------------

    def diagnostics(self):
        parts = [program.process.report() for program in self.programs + type(self).class_programs]
        if self.session is not None:
            parts.append(f"desktop: DISPLAY={self.session.display}, window manager: "
                         f"{self.session.window_manager or 'none'}")
        return "\n".join(parts)

    # --- folders and programs ------------------------------------------------------------------

    def make_data_dir(self, scripts=None, config_ini=None):
        """A fresh data folder (see new_data_dir), removed with the session."""
        root = self.session.root if self.session is not None else None
        folder = new_data_dir(root, scripts, config_ini)
        if root is None:
            self.addCleanup(shutil.rmtree, folder, True)
        return folder

    @classmethod
    def make_class_data_dir(cls, scripts=None, config_ini=None):
        return new_data_dir(cls.session.root, scripts, config_ini)

    @classmethod
    def _start(cls, owner, data_dir, args, wait=True, env=None):
        process = ProgramProcess(cls.session, [cls.config.program, *args, "--data-dir", data_dir], extra_env=env,
                                 cwd=data_dir)
        program = RunningProgram(process, cls.x)
        owner.append(program)
        if wait:
            program.wait_for_window()
        return program

    def start_program(self, data_dir=None, args=(), wait=True, env=None):
        """Starts the program with no command (its GUI) on a data folder; waits for the main
        window unless told not to. env adds to the program's environment (None removes a
        variable); the update notice is off unless env names its server. Ended after the test."""
        data_dir = data_dir or self.make_data_dir()
        program = type(self)._start(self.programs, data_dir, args, wait, env)
        self.addCleanup(program.process.stop)
        return program

    @classmethod
    def start_class_program(cls, data_dir, args=()):
        """A program shared by the tests of a class (for tests that only read)."""
        return cls._start(cls.class_programs, data_dir, args)

    def start_target(self, *args, title="练习目标"):
        """Opens the practice target window; returns (process, X window id, events file)."""
        # A file of its own: an earlier test's target must not answer for this one.
        events = tempfile.mktemp(prefix="target-", suffix=".jsonl", dir=self.session.root)
        process = ProgramProcess(self.session, [self.config.target, "--title", title, "--events", events, *args],
                                 name="target")
        self.programs.append(RunningProgram(process, self.x))
        self.addCleanup(process.stop)

        def ready():
            if not process.running():
                raise Abort("the target ended")
            for event in read_events(events):
                if event.get("type") == "ready":
                    return event["window"]
            return None

        window = wait_until(ready, 15, "the practice target to be ready", describe=process.report)
        return process, window, events

    def focus(self, window):
        """Clicks into the window and makes sure it has the keyboard focus (without a window
        manager a click does not move it)."""
        x, y, width, height = self.x.geometry(window)
        self.x.click_at(x + width // 2, y + height // 2)
        if self.session.window_manager is None:
            self.x.run(self.config.probe, "focus", str(window))
        wait_until(lambda: self.x.xdotool("getwindowfocus").strip() == str(window), 10,
                   f"the focus in window {window}", describe=lambda: f"focus: {self.x.xdotool('getwindowfocus')}")


def new_data_dir(root, scripts=None, config_ini=None):
    """A fresh data folder under root; scripts {name: [lines]} are written in GB18030 with CR LF
    line ends, and so is config_ini (text) when given."""
    folder = tempfile.mkdtemp(prefix="data-", dir=root)
    if scripts:
        os.makedirs(os.path.join(folder, "脚本"), exist_ok=True)
        for name, lines in scripts.items():
            write_gb18030(os.path.join(folder, "脚本", name), "".join(line + "\r\n" for line in lines))
    if config_ini is not None:
        text = config_ini.replace("\r\n", "\n").replace("\n", "\r\n")
        write_gb18030(os.path.join(folder, "config.ini"), text)
    return folder


def write_gb18030(path, text):
    with open(path, "wb") as stream:
        stream.write(text.encode("gb18030"))


def key_events(events, keysym, synthetic=None):
    """The key-press/key-release types the target logged in the file events for keysym, in order."""
    return [event["type"] for event in read_events(events)
            if event["type"] in ("key-press", "key-release") and event["keysym"].lower() == keysym.lower()
            and (synthetic is None or event["synthetic"] == synthetic)]


def read_events(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return [json.loads(line) for line in stream if line.strip()]
    except FileNotFoundError:
        return []
