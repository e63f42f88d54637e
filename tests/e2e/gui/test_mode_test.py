"""The mode test and the magnifier from outside, against the practice target: 按钮_测试 delivers
its click, key and text to the bound target while the program's windows go on answering; the
magnifier of the screenshot tool takes the arrow keys from the window with the focus and moves
the pointer one pixel per press, and gives them back when it closes."""

import accessibility as ax
import test_hotkeys
from gui_case import read_events
from program_tasks import answer_message_box, bind, message_box, wait_for_status
from waiting import wait_until

TEST = "按钮_测试"
FINISHED = "测试完成！"
NOT_BOUND = "先绑定游戏窗口"
SCREENSHOT_TITLE = "青梭截图工具"
MAGNIFIER = "放大镜窗口"
MAGNIFIER_BUTTON = "按钮_放大镜"
# Background mouse and keyboard (events sent to the bound window), text mode one.
BACKGROUND = "\n".join(["[鼠标模式]", "模式=1", "[键盘模式]", "模式=1", "[文本模式]", "模式=0", ""])


def texts(events):
    return "".join(event["text"] for event in read_events(events) if event["type"] == "text")


class ModeTestTest(test_hotkeys.HotkeyCase):
    def test_the_click_key_and_text_reach_the_target_while_the_window_answers(self):
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program(self.make_data_dir(config_ini=BACKGROUND))
        bind(program, window)
        button = program.control(TEST)

        program.press(TEST)
        # The test waits 300 ms after each input on its own thread: the window answers meanwhile,
        # and tells that its button is greyed out before the text has reached the target.
        wait_until(lambda: not ax.enabled(button) and texts(events) == "", 10,
                   f"{TEST} greyed out while the test is under way",
                   describe=lambda: f"received text {texts(events)!r}")
        message_box(program, FINISHED, timeout=20)
        self.assertFalse(ax.enabled(button), "greyed out until the message is answered")
        received = read_events(events)
        clicks = [(e["x"], e["y"], e["button"], e["synthetic"]) for e in received if e["type"] == "button-press"]
        self.assertEqual(clicks, [(20, 20, 1, True)])
        self.assertEqual(test_hotkeys.key_events(events, "F2"), ["key-press", "key-release"])
        self.assertEqual(texts(events), "ceshi!")
        answer_message_box(program, FINISHED)
        wait_until(lambda: ax.enabled(button), 10, f"{TEST} enabled again")

    def test_without_a_bound_window_it_asks_for_one(self):
        _, _, events = self.start_target("--size", "300x200", "--position", "700,120")
        program = self.start_program()
        program.press(TEST)
        answer_message_box(program, NOT_BOUND)
        self.assertEqual([e for e in read_events(events) if e["type"] in ("button-press", "key-press", "text")], [])


class MagnifierTest(test_hotkeys.HotkeyCase):
    def open_screenshot_tool(self, program):
        program.press("按钮_截图")
        program.window(SCREENSHOT_TITLE)

    def magnifier_caption(self, program, caption):
        program.wait_for_text(MAGNIFIER_BUTTON, lambda text: text == caption, repr(caption), SCREENSHOT_TITLE)

    def test_the_arrows_nudge_the_pointer_while_it_is_open_and_are_given_back(self):
        _, window, events = self.start_target("--size", "300x200", "--position", "700,400")
        program = self.start_program()
        self.open_screenshot_tool(program)
        program.press(MAGNIFIER_BUTTON, SCREENSHOT_TITLE)
        self.magnifier_caption(program, "关闭放大镜")
        program.window(MAGNIFIER)

        self.focus(window)
        x, y = self.x.pointer()
        for key, expected in (("Left", (x - 1, y)), ("Down", (x - 1, y + 1)), ("Right", (x, y + 1)),
                              ("Up", (x, y))):
            self.press(key)
            wait_until(lambda: self.x.pointer() == expected, 10, f"{key}: the pointer at {expected}",
                       describe=lambda: f"it is at {self.x.pointer()}")
        self.press("Left")
        program.wait_for_text("标签_坐标2", lambda text: text == f"屏幕坐标:{x - 1},{y}", "the pointer's place",
                              MAGNIFIER)
        for key in ("Left", "Right", "Up", "Down"):
            # The registry lets go of the keyboard as it takes a press, so a release may follow
            # to the focused window; the press itself never does.
            self.assertNotIn("key-press", test_hotkeys.key_events(events, key),
                             f"{key} is not pressed in the focused window")

        program.press(MAGNIFIER_BUTTON, SCREENSHOT_TITLE)
        self.magnifier_caption(program, "打开放大镜")
        program.window_gone(MAGNIFIER)
        self.focus(window)
        here = self.x.pointer()
        self.press("Left")
        wait_until(lambda: "key-press" in test_hotkeys.key_events(events, "Left"), 10, "Left in the target")
        self.assertEqual(self.x.pointer(), here, "the pointer stays where it is")
        self.press("ctrl+F9")  # the user's hotkeys were registered again
        wait_for_status(program, "  程序已停止")
