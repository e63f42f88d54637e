"""Closing the main window ends the program: no process stays, nothing is saved, and no key or
mouse button that a running script pressed is left down."""

import os
import signal

from gui_case import DesktopTestCase
from program_names import MAIN_TITLE, SCRIPT_RUNNING
from program_tasks import bind, import_script, wait_for_log, wait_for_status
from waiting import wait_until

# Foreground input (the real keyboard and pointer through XTest), without end.
FOREGROUND_ENDLESS = "\n".join([
    "[鼠标模式]", "模式=0", "[键盘模式]", "模式=0", "[文本模式]", "模式=0",
    "[循环次数]", "选择=0", "[循环时间]", "选择=0", "[无限循环]", "选择=1", "",
])


class ClosingCase(DesktopTestCase):
    def close_and_wait(self, program):
        before = {pid for pid, _ in self.session.leftovers()} - {program.pid}
        self.x.close(program.x_window(MAIN_TITLE))
        status = program.process.wait(20)
        self.assertEqual(status, 0, program.process.report())
        # Whatever the program started ended with it.
        wait_until(lambda: self.new_processes(before) == [], 15, "the program's processes to end",
                   describe=lambda: f"still running: {self.new_processes(before)}")

    def new_processes(self, before):
        return [(pid, command) for pid, command in self.session.leftovers() if pid not in before]


class ShutdownTest(ClosingCase):
    def test_closing_the_main_window_ends_the_program_without_saving(self):
        data_dir = self.make_data_dir()
        program = self.start_program(data_dir)
        program.type_into("编辑框_找色相似度", "0.5")
        self.close_and_wait(program)
        self.assertFalse(os.path.exists(os.path.join(data_dir, "config.ini")), "closing does not save")
        self.assertEqual(self.x.held(), [])


class ShutdownDuringARunTest(ClosingCase):
    def start_holding_run(self, name):
        """The program running a foreground script that holds Shift and the left button down."""
        script = ["移动:40,40", "鼠标:左键按下", "键盘:Shift|按住", "延时:60000"]
        data_dir = self.make_data_dir(scripts={"hold.txt": script}, config_ini=FOREGROUND_ENDLESS)
        _, window, _ = self.start_target("--size", "300x200", "--position", "700,120", "--title", name)
        program = self.start_program(data_dir)
        import_script(program, "hold.txt")
        bind(program, window)
        program.press("按钮_脚本开始停止")
        wait_for_status(program, SCRIPT_RUNNING)
        wait_for_log(program, "延时60000")  # the run waits with the key and the button down
        held = self.x.held()
        self.assertIn("button 1", held)
        self.assertTrue(any(line.startswith("key Shift") for line in held), held)
        return program, data_dir

    def test_closing_during_a_foreground_run_leaves_no_key_or_button_down(self):
        program, _ = self.start_holding_run("closed")
        self.close_and_wait(program)
        self.assertEqual(self.x.held(), [], "every key and button the run pressed is up again")

    def test_a_termination_signal_during_a_run_ends_it_as_closing_does(self):
        for number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=number.name):
                program, data_dir = self.start_holding_run(number.name)
                before = {pid for pid, _ in self.session.leftovers()} - {program.pid}
                settings = os.path.join(data_dir, "config.ini")
                with open(settings, "rb") as stream:
                    saved = stream.read()
                program.process.process.send_signal(number)
                self.assertEqual(program.process.wait(20), status, program.process.report())
                wait_until(lambda: self.new_processes(before) == [], 15, "the program's processes to end",
                           describe=lambda: f"still running: {self.new_processes(before)}")
                self.assertEqual(self.x.held(), [], "every key and button the run pressed is up again")
                with open(settings, "rb") as stream:
                    self.assertEqual(stream.read(), saved, "nothing is saved")
