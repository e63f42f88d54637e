"""A script run the way a user does it: import the file through the dialog, pick and bind the
practice target, start, and read what the target received and what the debug window logged."""

from gui_case import DesktopTestCase, read_events
from program_names import DEBUG_TITLE, SCRIPT_ENDED
from program_tasks import (BACKGROUND_ONE_PASS, bind, import_script, log_messages, script_rows,
                           wait_for_log, wait_for_status)
from waiting import wait_until

SCRIPT = ["移动:20,30", "鼠标:左键单击", "延时:10", "文本:中文ab"]


class ScriptImportTest(DesktopTestCase):
    def test_the_file_dialog_imports_a_script_into_the_list_in_order(self):
        lines = SCRIPT + ["键盘:Enter(回车)", "执行子脚本:子.txt|2次"]
        program = self.start_program(self.make_data_dir(scripts={"run.txt": lines, "other.txt": ["延时:5"]}))
        self.assertEqual(script_rows(program), [])
        import_script(program, "run.txt")
        rows = script_rows(program)
        self.assertEqual([row for row in rows if row in lines], lines, f"rows: {rows}")
        # A second import replaces the list.
        import_script(program, "other.txt")
        self.assertNotIn(SCRIPT[0], script_rows(program))
        self.assertIn("延时:5", script_rows(program))


class ScriptRunTest(DesktopTestCase):
    def test_an_imported_script_runs_against_the_bound_window_and_is_logged(self):
        data_dir = self.make_data_dir(scripts={"run.txt": SCRIPT}, config_ini=BACKGROUND_ONE_PASS)
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program(data_dir)
        program.window(DEBUG_TITLE)

        import_script(program, "run.txt")
        rows = script_rows(program)
        for line in SCRIPT:
            self.assertIn(line, rows)
        self.assertEqual([row for row in rows if row in SCRIPT], SCRIPT, "the lines keep their order")

        bind(program, window)
        program.press("按钮_脚本开始停止")
        wait_for_status(program, SCRIPT_ENDED)

        # The run ends once its last text is sent; the target reports it when it gets to it.
        def typed():
            return "".join(e["text"] for e in read_events(events) if e["type"] == "text")

        wait_until(lambda: typed() == "中文ab", 15, "the run's text", describe=lambda: f"typed: {typed()!r}")
        received = read_events(events)
        clicks = [e for e in received if e["type"] == "button-press"]
        self.assertEqual([(e["x"], e["y"], e["button"], e["synthetic"]) for e in clicks], [(20, 30, 1, True)])
        self.assertEqual("".join(e["text"] for e in received if e["type"] == "text"), "中文ab")

        # The status and the log reach the window each on its own way: the last line may come later.
        wait_for_log(program, "执行脚本完成")
        messages = log_messages(program)
        expected = ["执行主脚本", "鼠标移动到:20,30", "鼠标;左键单击", "延时10", "向窗口发送文本-中文ab", "执行脚本完成"]
        self.assertEqual([m for m in messages if m in expected], expected, f"log: {messages}")
        self.assertEqual(program.text("按钮_脚本开始停止"), "执行脚本(Ctrl+F10)", "the caption comes back")

    def test_with_the_debug_window_closed_only_the_status_line_tells(self):
        data_dir = self.make_data_dir(scripts={"run.txt": SCRIPT}, config_ini=BACKGROUND_ONE_PASS)
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program(data_dir)
        program.show_page_of("按钮1")
        program.press("按钮1")
        program.window_gone(DEBUG_TITLE)

        import_script(program, "run.txt")
        bind(program, window)
        program.press("按钮_脚本开始停止")
        wait_for_status(program, SCRIPT_ENDED)
        self.assertTrue(any(e["type"] == "button-press" for e in read_events(events)), "the run still acts")

        program.show_page_of("按钮1")
        program.press("按钮1")
        program.window(DEBUG_TITLE)
        self.assertEqual(log_messages(program), [], "lines of a run while the window was closed are not kept")
