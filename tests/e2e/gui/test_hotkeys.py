"""The global hotkeys from outside: key presses reach the program through its grabs on the root
window while the focus is in another program's window, a held hotkey acts once, a hotkey saved
in the hotkey window works at once, and a second program on the same desktop is told which
combinations it could not take. Stop-all works while a script holds a modifier, and a run started
by Ctrl+F10 waits for the user's Ctrl to go up before its first click."""

import configparser
import os
import time
import unittest

import accessibility as ax
from gui_case import DesktopTestCase, key_events, read_events
from program_names import DEBUG_TITLE, EDIT_PAGE, MAIN_TITLE, SCRIPT_RUNNING, SETTINGS_PAGE, WELCOME_START
from program_tasks import bind, import_script, log_messages, wait_for_log, wait_for_status
from waiting import wait_until

START_STOP = "按钮_脚本开始停止"
HOTKEY_TITLE = "快捷键设置"
STOPPED_ALL = "  程序已停止"
SCRIPT_STOPPED = "  脚本已停止"
ALL_FAILED = "  快捷键_全部停止_脚本热键_找色热键_找图热键_单步测试热键注册失败!"

# Holds A down in the bound window and waits: a stop must let it go.
HOLD_SCRIPT = ["键盘:A|按住", "延时:60000"]
STEP_SCRIPT = ["键盘:S"]  # for the editor: a single step presses S
# Background mouse and keyboard (events sent to the bound window), without end.
BACKGROUND_ENDLESS = "\n".join([
    "[鼠标模式]", "模式=1", "[键盘模式]", "模式=1", "[文本模式]", "模式=0",
    "[循环次数]", "选择=0", "[循环时间]", "选择=0", "[无限循环]", "选择=1", "",
])
# Real (XTest) mouse and keyboard: what a foreground run holds, the server holds.
FOREGROUND_ENDLESS = BACKGROUND_ENDLESS.replace("模式=1", "模式=0")
FOREGROUND_ONCE = FOREGROUND_ENDLESS.replace("[循环次数]\n选择=0", "[循环次数]\n选择=1\n次数=1").replace(
    "[无限循环]\n选择=1", "[无限循环]\n选择=0")
STOP_BOUND = 2.0  # seconds; generous, the machine is shared


def presses(events, keysym):
    """The presses of keysym the target logged. The program takes a hotkey's presses and lets go
    of the keyboard at once, so the window with the focus sees the hotkey's release alone."""
    return [kind for kind in key_events(events, keysym) if kind == "key-press"]


class HotkeyCase(DesktopTestCase):
    def start_bound(self):
        """The practice target and the program bound to it in the background modes, the hold
        script in the main list; the focus is given to the target, as a user at work in it has
        it. Returns (program, target window, events file)."""
        scripts = {"hold.txt": HOLD_SCRIPT, "step.txt": STEP_SCRIPT}
        data_dir = self.make_data_dir(scripts=scripts, config_ini=BACKGROUND_ENDLESS)
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program(data_dir)
        program.window(DEBUG_TITLE)
        import_script(program, "hold.txt")
        bind(program, window)
        self.focus(window)
        self.data_dir = data_dir
        return program, window, events

    def press(self, *keys):
        """Real key presses (XTest) that go wherever the X server sends them."""
        self.x.xdotool("key", *keys)

    def wait_running(self, program, hotkey):
        program.wait_for_text(START_STOP, lambda text: text == f"停止脚本({hotkey})", "the run's caption")
        wait_for_status(program, SCRIPT_RUNNING)

    def wait_idle(self, program, hotkey, timeout=10):
        program.wait_for_text(START_STOP, lambda text: text == f"执行脚本({hotkey})", "the idle caption",
                              timeout=timeout)


class ScriptHotkeyTest(HotkeyCase):
    def test_the_script_hotkey_starts_and_stops_a_run_while_another_window_has_the_focus(self):
        program, window, events = self.start_bound()
        self.assertEqual(program.text(START_STOP), "执行脚本(Ctrl+F10)")

        self.press("ctrl+F10")
        self.wait_running(program, "Ctrl+F10")
        wait_until(lambda: key_events(events, "a") == ["key-press"], 10, "A held down in the target",
                   describe=lambda: f"A: {key_events(events, 'a')}")
        wait_for_log(program, "延时60000")

        started = time.monotonic()
        self.press("ctrl+F10")
        wait_until(lambda: key_events(events, "a") == ["key-press", "key-release"], 10, "A let go in the target",
                   interval=0.01, describe=lambda: f"A: {key_events(events, 'a')}")
        released = time.monotonic() - started
        self.wait_idle(program, "Ctrl+F10")
        idle = time.monotonic() - started
        print(f"\n  stop by hotkey: A let go after {released * 1000:.0f} ms, idle caption read after "
              f"{idle * 1000:.0f} ms", flush=True)
        self.assertLess(released, STOP_BOUND)
        self.assertEqual(program.text("标签_状态"), SCRIPT_STOPPED)
        # The grab took both presses: the window with the focus saw Ctrl but never F10 go down.
        self.assertEqual(presses(events, "F10"), [])
        self.assertEqual(key_events(events, "a"), ["key-press", "key-release"], "nothing runs after the stop")
        self.assertEqual(self.x.held(), [])

    def start_and_stop_all(self):
        program, window, events = self.start_bound()
        self.press("ctrl+F10")
        self.wait_running(program, "Ctrl+F10")
        wait_until(lambda: key_events(events, "a") == ["key-press"], 10, "A held down in the target")
        wait_for_log(program, "延时60000")
        self.press("ctrl+F9")
        wait_for_status(program, STOPPED_ALL)
        return program, events

    def test_the_stop_all_hotkey_stops_the_run_and_unbinds(self):
        program, events = self.start_and_stop_all()
        bind_button = program.control("按钮_绑定")
        wait_until(lambda: ax.enabled(bind_button), 10, "按钮_绑定 to be enabled (unbound)")
        self.wait_idle(program, "Ctrl+F10")
        self.assertEqual(presses(events, "F9"), [])

    # Stop-all unbinds at once, before the stopped run lets go of what it held: the unbinding
    # itself sends the window the releases.
    def test_the_stop_all_hotkey_lets_go_of_the_key_a_background_run_holds(self):
        _, events = self.start_and_stop_all()
        wait_until(lambda: key_events(events, "a") == ["key-press", "key-release"], 10, "A let go in the target",
                   describe=lambda: f"A: {key_events(events, 'a')}")

    def test_a_held_hotkey_acts_once_whichever_key_is_let_go_first(self):
        program, window, events = self.start_bound()
        # The server repeats a held key: held in the target, a plain key arrives many times.
        self.x.xdotool("keydown", "b")
        time.sleep(1.5)
        self.x.xdotool("keyup", "b")
        repeats = key_events(events, "b", synthetic=False).count("key-press")
        self.assertGreater(repeats, 1, "the X server does not repeat a held key; the hold below would prove nothing")
        print(f"\n  a key held 1.5 s arrived {repeats} times", flush=True)
        program.show_page(EDIT_PAGE)
        import_script(program, "step.txt", "按钮_导入编辑脚本")
        self.focus(window)

        for first, second in (("F10", "ctrl"), ("ctrl", "F10")):
            with self.subTest(let_go_first=first):
                before = len(key_events(events, "a"))
                starts = log_messages(program).count("执行主脚本")
                self.x.xdotool("keydown", "ctrl", "keydown", "F10")
                time.sleep(1.5)
                self.x.xdotool("keyup", first)
                time.sleep(0.5)  # the other key goes on repeating alone
                self.x.xdotool("keyup", second)
                self.wait_running(program, "Ctrl+F10")
                time.sleep(0.5)  # repeats still queued would toggle it now
                self.assertEqual(program.text(START_STOP), "停止脚本(Ctrl+F10)")
                self.assertEqual(key_events(events, "a")[before:], ["key-press"], "one run, started once")
                self.assertEqual(log_messages(program).count("执行主脚本"), starts + 1)
                # The next press is a press again: it stops the run.
                self.press("ctrl+F10")
                self.wait_idle(program, "Ctrl+F10")
                wait_until(lambda: key_events(events, "a")[before:] == ["key-press", "key-release"], 10,
                           "A let go", describe=lambda: f"A: {key_events(events, 'a')[before:]}")
        self.assertEqual(key_events(events, "s"), [], "no repeat passed for the plain F10 of the single step")
        # That F10 alone is the single step's hotkey: it steps the editor's line.
        self.press("F10")
        wait_until(lambda: key_events(events, "s") == ["key-press", "key-release"], 10, "the single step's S",
                   describe=lambda: f"S: {key_events(events, 's')}")
        self.assertEqual(presses(events, "F10"), [])


class HeldModifierTest(HotkeyCase):
    def start_foreground(self, scripts, config_ini=FOREGROUND_ENDLESS):
        data_dir = self.make_data_dir(scripts=scripts, config_ini=config_ini)
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program(data_dir)
        program.window(DEBUG_TITLE)
        return program, window, events

    def test_stop_all_stops_a_run_that_holds_a_modifier_and_lets_it_go(self):
        # Not Alt: Ctrl+Alt with a function key is the keyboard map's console switch, which the
        # X server acts on itself (the hotkey window offers no such combination either).
        held_keys = {"Shift": "Shift_L", "Win": "Super_L"}
        scripts = {f"hold{index}.txt": [f"键盘:{key}|按住", "延时:60000"] for index, key in enumerate(held_keys)}
        program, window, events = self.start_foreground(scripts)
        for index, (key, keysym) in enumerate(held_keys.items()):
            with self.subTest(held=key):
                import_script(program, f"hold{index}.txt")
                bind(program, window)
                self.focus(window)
                self.press("ctrl+F10")
                self.wait_running(program, "Ctrl+F10")
                wait_until(lambda: f"key {keysym}" in self.x.held(), 10, f"{key} held by the run",
                           describe=lambda: f"held: {self.x.held()}")
                wait_for_log(program, "延时60000")
                # The server sees Ctrl+F9 with the run's modifier down as well.
                self.press("ctrl+F9")
                wait_for_status(program, STOPPED_ALL)
                self.wait_idle(program, "Ctrl+F10")
                wait_until(lambda: self.x.held() == [], 10, "every key let go",
                           describe=lambda: f"held: {self.x.held()}")
                self.assertEqual(presses(events, "F9"), [], "the program took Ctrl+F9")

    def test_a_run_started_by_its_hotkey_clicks_without_the_hotkeys_ctrl(self):
        program, window, events = self.start_foreground({"click.txt": ["移动:40,50", "鼠标:左键单击"]}, FOREGROUND_ONCE)
        import_script(program, "click.txt")
        bind(program, window)
        self.x.raise_window(window)
        self.focus(window)
        before = len(read_events(events))

        def clicks():
            return [event for event in read_events(events)[before:] if event["type"] == "button-press"]

        # A hand lets go of Ctrl a moment after F10; one xdotool call, so that Ctrl always goes up.
        self.x.xdotool("keydown", "ctrl", "keydown", "F10", "keyup", "F10", "sleep", "0.3", "keyup", "ctrl")
        wait_until(clicks, 15, "the run's click")
        self.wait_idle(program, "Ctrl+F10")
        self.assertEqual(len(clicks()), 1, clicks())
        self.assertEqual((clicks()[0]["x"], clicks()[0]["y"]), (40, 50))
        self.assertNotIn("modifiers", clicks()[0], "the click came without Ctrl")
        self.assertNotIn("快捷键的修饰键1秒内没有松开,照常开始", log_messages(program))


class SavedHotkeyTest(HotkeyCase):
    def test_a_hotkey_saved_in_the_hotkey_window_works_at_once_and_the_old_one_is_let_go(self):
        program, window, events = self.start_bound()
        program.show_page(SETTINGS_PAGE)
        program.press("按钮_快捷键设置")
        program.window(HOTKEY_TITLE)
        program.select_item("组合框_脚本快捷功能键", 3, HOTKEY_TITLE)  # Alt
        program.type_into("编辑框_脚本主热键", "F8", HOTKEY_TITLE)
        program.press("按钮_快捷键保存", HOTKEY_TITLE)
        self.wait_idle(program, "Alt+F8")
        settings = configparser.ConfigParser()
        with open(os.path.join(self.data_dir, "config.ini"), encoding="gb18030") as stream:
            settings.read_file(stream)
        self.assertEqual(dict(settings["脚本快捷键"]), {"功能键": "3", "主键": "F8"})

        # The hotkey window is still open: the new hotkey works before it closes.
        self.focus(window)
        self.press("alt+F8")
        self.wait_running(program, "Alt+F8")
        wait_until(lambda: key_events(events, "a") == ["key-press"], 10, "A held down in the target")
        # Nobody holds Ctrl+F10 now: it reaches the window with the focus, and the run goes on.
        self.press("ctrl+F10")
        wait_until(lambda: "key-press" in key_events(events, "F10", synthetic=False), 10, "F10 in the target")
        self.press("alt+F8")
        self.wait_idle(program, "Alt+F8")
        wait_until(lambda: key_events(events, "a") == ["key-press", "key-release"], 10, "A let go",
                   describe=lambda: f"A: {key_events(events, 'a')}")
        self.assertEqual(presses(events, "F8"), [], "the new hotkey is taken by the program")
        program.press("按钮_快捷键关闭", HOTKEY_TITLE)
        program.window_gone(HOTKEY_TITLE)


class HotkeyClashTest(HotkeyCase):
    def test_a_second_program_names_the_clashes_and_a_closed_program_leaves_no_grab(self):
        first = self.start_program()
        second = self.start_program()
        wait_for_status(second, ALL_FAILED)
        self.assertTrue(first.text("标签_状态").startswith(WELCOME_START), first.text("标签_状态"))

        # The first program's windows, told apart from the second's by their owner.
        windows = [int(found) for found in self.x.xdotool("search", "--all", "--onlyvisible", "--pid", str(first.pid),
                                                           "--name", "^" + MAIN_TITLE + "$").split()]
        self.assertEqual(len(windows), 1, windows)
        self.x.close(windows[0])
        self.assertEqual(first.process.wait(20), 0, first.process.report())

        third = self.start_program()
        self.assertTrue(third.text("标签_状态").startswith(WELCOME_START), third.text("标签_状态"))
        self.press("ctrl+F9")  # answered by the program that holds it
        wait_for_status(third, STOPPED_ALL)
        self.assertEqual(second.text("标签_状态"), ALL_FAILED, "the second program took nothing meanwhile")
