"""The find-colour and find-picture monitors from outside, against the practice target: a
colour condition clicks where the target shows its colour and nothing more once stopped (by the
button or the hotkey); a transparent picture with an offset clicks the right point of a target
another window covers; a stop-all lets go of the key a monitor's script holds; and the message a
monitor shows on every pass stands alone and goes with a stop (the find-picture monitor ends
once it is answered); a condition in the wrong form says so in a box and in the log, and leaves
the monitor stopped; the rows a monitor's scripts run through are not announced to accessibility
tools one by one."""

import os
import struct
import time

import accessibility as ax
from accessible_events import AccessibleEvents
from gui_case import DesktopTestCase, key_events, read_events
from program_names import DEBUG_TITLE
from program_tasks import answer_message_box, bind, log_messages, message_box, wait_for_log, wait_for_status
from waiting import holds, wait_until

COLOUR_BUTTON = "按钮_找色开始停止"
PICTURE_BUTTON = "按钮_找图开始停止"
COLOUR_IDLE = "找色开始(Ctrl+F11)"
COLOUR_RUNNING = "找色停止(Ctrl+F11)"
PICTURE_IDLE = "找图开始(Ctrl+F12)"
PICTURE_RUNNING = "找图关闭(Ctrl+F12)"
NO_SCRIPT = "脚本文件打开失败！"
NO_SCRIPT_CAPTION = "青梭提示!"
STOPPED_ALL = "  程序已停止"
PASS_MS = 200  # each monitor's pause at the end of a pass
QUIET = 1.0  # seconds without a click that show a monitor stopped: five passes

# The target's patch, in client coordinates, and the colour it shows.
PATCH = (140, 70, 60, 50)
PATCH_COLOUR = "00AA55"
TARGET_FILL = "FFFFFF"

# Holds A down in the bound window and waits: a stop must let it go.
HOLD_SCRIPT = ["键盘:A|按住", "延时:60000"]

# A transparent picture: its corners (and all but the marks) are green, which the search skips.
MARK_SIZE = 16
MARK_KEY = 0x00FF00
MARK_PARTS = [(3, 3, 4, 4, 0xFF0000), (9, 8, 4, 5, 0xFFFF00), (3, 10, 3, 3, 0x0000FF)]


def settings(sections):
    """A config.ini text from {section: {key: value}}. Check boxes are stored inverted: "0" ticks."""
    lines = []
    for section, values in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in values.items()]
    return "\n".join(lines) + "\n"


def condition(what, n, text, when=0, mouse=False, key=False, script=None):
    """The settings of condition n of the "找色" or "找图" monitor: ticked, with text, "满足"
    (when 0) or "不满足" (1), a left click, the first key (an item index) and a script run once."""
    values = {"启动条件": "0", "条件": text, "满足": str(when), "鼠标": "0" if mouse else "1", "鼠标操作": "0",
              "键盘": "0" if key else "1", "键盘操作": "0", "脚本": "1" if script is None else "0",
              "脚本名": script or "", "循环量": "1", "循环量属性": "0"}
    return {f"{what}操作{n}": values}


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP file; pixel(x, y) gives 0xRRGGBB."""
    row_size = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            rgb = pixel(x, y)
            row += bytes((rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF))
        body += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as stream:
        stream.write(header + info + body)


def mark_pixel(x, y):
    for left, top, width, height, rgb in MARK_PARTS:
        if left <= x < left + width and top <= y < top + height:
            return rgb
    return MARK_KEY


def clicks(events):
    """(x, y, synthetic) of the left-button presses the target logged, in order."""
    return [(event["x"], event["y"], event["synthetic"]) for event in read_events(events)
            if event["type"] == "button-press" and event["button"] == 1]


class MonitorCase(DesktopTestCase):
    def start_bound(self, sections, target_args=(), scripts=None, pictures=None, display_mode=0):
        """The practice target with the patch, the program on the given settings bound to it in
        display_mode (an item of 组合框_色图模式); returns (program, target window, events file)."""
        base = {"找色时间间隔": {"时间": PASS_MS}, "找图时间间隔": {"时间": PASS_MS}, "条件延时": {"时间": 50}}
        data_dir = self.make_data_dir(scripts=scripts, config_ini=settings({**base, **sections}))
        for name, (width, height, pixel) in (pictures or {}).items():
            os.makedirs(os.path.join(data_dir, "图片"), exist_ok=True)
            write_bmp(os.path.join(data_dir, "图片", name), width, height, pixel)
        x, y, width, height = PATCH
        _, window, events = self.start_target("--size", "300x200", "--position", "700,120", "--fill", TARGET_FILL,
                                              "--rect", f"{x},{y},{width},{height},{PATCH_COLOUR}", *target_args)
        program = self.start_program(data_dir)
        program.window(DEBUG_TITLE)
        if display_mode:
            program.select_item("组合框_色图模式", display_mode)
        bind(program, window)
        return program, window, events

    def wait_for_caption(self, program, button, caption):
        program.wait_for_text(button, lambda text: text == caption, repr(caption))

    def wait_for_clicks(self, events, count, what):
        return wait_until(lambda: len(clicks(events)) >= count, 15, what,
                          describe=lambda: f"clicks: {clicks(events)}")

    def assert_quiet(self, events, what):
        """No new click after a stop, once a click that was under way has landed."""
        time.sleep(0.5)
        before = clicks(events)
        self.assertTrue(holds(lambda: clicks(events) == before, QUIET),
                        f"{what}: clicks went on: {clicks(events)[len(before):]}")


class ColourMonitorTest(MonitorCase):
    def test_a_colour_condition_clicks_where_the_colour_shows_until_stopped(self):
        px, py, _, _ = PATCH
        fires = (px + 10, py + 10)  # "满足" and the patch's colour is there
        wrong = (px + 30, py + 20)  # "满足" with a colour the point does not show
        absent = (px + 50, py + 40)  # "不满足" with that other colour: it is absent, so this fires
        sections = {
            **condition("找色", 1, f"{fires[0]},{fires[1]}|{PATCH_COLOUR}", mouse=True),
            **condition("找色", 2, f"{wrong[0]},{wrong[1]}|FF0000", mouse=True),
            **condition("找色", 3, f"{absent[0]},{absent[1]}|FF0000", when=1, mouse=True),
        }
        program, window, events = self.start_bound(sections)
        # Real clicks (XTest) land on what the screen shows: the target must be on top.
        self.x.raise_window(window)
        self.assertEqual(program.text(COLOUR_BUTTON), COLOUR_IDLE)

        stops = {
            "the button": lambda: program.press(COLOUR_BUTTON),
            "the hotkey": lambda: self.x.xdotool("key", "ctrl+F11"),
        }
        for way, stop in stops.items():
            with self.subTest(stopped_by=way):
                before = len(clicks(events))
                self.x.xdotool("key", "ctrl+F11")  # the hotkey starts it either way
                self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_RUNNING)
                # Three passes: conditions 1 and 3 click on each, condition 2 never.
                self.wait_for_clicks(events, before + 6, "three passes of clicks")
                stop()
                self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_IDLE)
                wait_for_status(program, "  找色已停止", timeout=10)
                self.assert_quiet(events, f"stopped by {way}")
                seen = clicks(events)[before:]
                self.assertEqual({(x, y) for x, y, _ in seen}, {fires, absent}, seen)
                self.assertFalse(any(synthetic for _, _, synthetic in seen), "real clicks in the normal mouse mode")

        wait_for_log(program, f"找色条件1,颜色{PATCH_COLOUR}相符,触发事件")
        messages = log_messages(program)
        self.assertIn(f"找色条件2,颜色{PATCH_COLOUR}不相符", messages)
        self.assertIn(f"找色条件3,颜色{PATCH_COLOUR}不相符,触发事件", messages)
        # The debug window names and paints the colour the monitor read last (all three read
        # the patch).
        self.assertEqual(program.text("标签_当前颜色", DEBUG_TITLE), PATCH_COLOUR)
        program.raise_window(DEBUG_TITLE)
        box = ax.extents(program.control("图片框_当前色", DEBUG_TITLE))
        centre = (box[0] + box[2] // 2 - 1, box[1] + box[3] // 2 - 1, 3, 3)
        wait_until(lambda: all(colour == PATCH_COLOUR for row in self.x.capture(centre) for colour in row), 10,
                   "the colour swatch painted in the patch's colour",
                   describe=lambda: f"it shows {self.x.capture(centre)}")

    def test_stop_all_lets_go_of_the_key_a_monitor_script_holds(self):
        px, py, _, _ = PATCH
        sections = {
            **condition("找色", 1, f"{px + 5},{py + 5}|{PATCH_COLOUR}", script="hold.txt"),
            "键盘模式": {"模式": 1},
        }
        program, window, events = self.start_bound(sections, scripts={"hold.txt": HOLD_SCRIPT})
        # Key events sent to the bound window; then real key presses (XTest), which the X server
        # holds down for the whole desktop until they are let go.
        for mode, keys in ((1, "window events"), (0, "real keys")):
            with self.subTest(keys=keys):
                if mode == 0:
                    program.select_item("组合框_键盘模式", mode)
                    bind(program, window)  # the stop-all before unbound it
                    self.focus(window)
                before = len(key_events(events, "a"))

                def seen():
                    return key_events(events, "a")[before:]

                delays = log_messages(program).count("延时60000")
                self.x.xdotool("key", "ctrl+F11")
                self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_RUNNING)
                wait_until(lambda: "key-press" in seen(), 15, "A pressed in the target",
                           describe=lambda: f"A: {seen()}")
                wait_until(lambda: log_messages(program).count("延时60000") > delays, 15, "the script's delay")
                self.x.xdotool("key", "ctrl+F9")
                wait_for_status(program, STOPPED_ALL, timeout=10)
                self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_IDLE)
                wait_until(lambda: seen()[-1] == "key-release" and self.x.held() == [], 10, "A let go",
                           describe=lambda: f"A: {seen()}; held: {self.x.held()}; events: {read_events(events)[-30:]}")
                let_go = seen()
                self.assertTrue(holds(lambda: seen() == let_go, QUIET), f"the monitor ran on: A: {seen()}")
                self.assertEqual(self.x.held(), [])

    def test_the_message_of_every_pass_stands_alone_and_goes_with_a_stop(self):
        px, py, _, _ = PATCH
        program, _, _ = self.start_bound(condition("找色", 1, f"{px + 5},{py + 5}|{PATCH_COLOUR}", script="none.txt"))
        program.press(COLOUR_BUTTON)
        self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_RUNNING)

        def boxes():
            return len(self.x.windows_named(NO_SCRIPT_CAPTION))

        message_box(program, NO_SCRIPT)
        # The monitor waits for the answer: many passes' time later there is still one box.
        self.assertTrue(holds(lambda: boxes() == 1, 5 * PASS_MS / 1000), f"{boxes()} boxes")
        answer_message_box(program, NO_SCRIPT)
        message_box(program, NO_SCRIPT)  # the next pass asks again
        self.assertEqual(boxes(), 1)

        # A stop ends the wait: the box goes without an answer.
        self.x.xdotool("key", "ctrl+F11")
        self.wait_for_caption(program, COLOUR_BUTTON, COLOUR_IDLE)
        program.window_gone(NO_SCRIPT)
        self.assertTrue(holds(lambda: boxes() == 0, QUIET), "no box comes back after the stop")


    def test_the_rows_its_scripts_run_through_are_not_announced_one_by_one(self):
        # Qt keeps what it makes for each list cell it announces until the program ends: a
        # monitor running its script on every pass must not announce every row it runs.
        px, py, _, _ = PATCH
        sections = {**condition("找色", 1, f"{px + 5},{py + 5}|{PATCH_COLOUR}", script="steps.txt"),
                    "找色时间间隔": {"时间": 10}}
        program, _, _ = self.start_bound(sections, scripts={"steps.txt": ["延时:1", "延时:1", "延时:1"]})
        cells = AccessibleEvents(program.pid, "object:state-changed:focused", "object:state-changed:selected",
                                 "focus:")
        captions = AccessibleEvents(program.pid, "object:property-change:accessible-name")
        try:
            program.press(COLOUR_BUTTON)
            captions.wait_for(lambda heard: any(event[2] == COLOUR_RUNNING for event in heard), 10,
                              "the running caption to be announced")
            wait_until(lambda: log_messages(program).count("执行脚本完成") >= 20, 30, "20 script runs",
                       describe=lambda: f"log: {log_messages(program)[-5:]}")
            program.press(COLOUR_BUTTON)
            # Each program's events arrive in order: once the stopped caption is heard, so is
            # every announcement made before it.
            captions.wait_for(lambda heard: any(event[2] == COLOUR_IDLE for event in heard), 10,
                              "the stopped caption to be announced")
            cells.pump()
            announced = [event for event in cells.events if event[1] in ("table cell", "tree item", "list item")]
            self.assertEqual(announced[:5], [], f"{len(announced)} announcements of list cells")
        finally:
            cells.close()
            captions.close()


class PictureMonitorTest(MonitorCase):
    def test_a_transparent_picture_clicks_at_its_offset_in_a_covered_window(self):
        # The marks of the picture drawn on the target, away from the patch; around them the
        # target shows its own fill, not the picture's green.
        at = (40, 120)
        marks = []
        for left, top, width, height, rgb in MARK_PARTS:
            marks += ["--rect", f"{at[0] + left},{at[1] + top},{width},{height},{rgb:06X}"]
        sections = {
            **condition("找图", 1, "mark.bmp", mouse=True),
            "坐标偏移": {"X": 7, "Y": 5},
            "鼠标模式": {"模式": 1},  # button events sent to the bound window
        }
        pictures = {"mark.bmp": (MARK_SIZE, MARK_SIZE, mark_pixel)}
        # Item 1 reads the window's own contents, covered or not.
        program, window, events = self.start_bound(sections, marks, pictures=pictures, display_mode=1)

        client = self.x.geometry(window)
        _, cover, cover_events = self.start_target("--size", f"{client[2]}x{client[3]}", "--position",
                                                   f"{client[0]},{client[1]}", "--fill", "884422", title="遮挡窗口")
        self.x.raise_window(cover)
        where = (client[0] + at[0], client[1] + at[1], MARK_SIZE, MARK_SIZE)
        wait_until(lambda: all(colour == "884422" for row in self.x.capture(where) for colour in row), 10,
                   "the cover over the marks", describe=lambda: f"the screen shows {self.x.capture(where)}")

        program.set_checked("选择框_显示图片", True, DEBUG_TITLE)  # shows the found area
        program.press(PICTURE_BUTTON)
        self.wait_for_caption(program, PICTURE_BUTTON, PICTURE_RUNNING)
        self.wait_for_clicks(events, 2, "two passes of clicks")
        program.press(PICTURE_BUTTON)
        self.wait_for_caption(program, PICTURE_BUTTON, PICTURE_IDLE)
        self.assert_quiet(events, "stopped")
        seen = clicks(events)
        self.assertEqual(set(seen), {(at[0] + 7, at[1] + 5, True)}, seen)
        self.assertEqual(clicks(cover_events), [], "the cover is not clicked")
        wait_for_log(program, "找图条件1,mark.bmp找到,触发事件")

        # The debug window shows the 60 x 60 pixels of the window from the found place: the
        # marks on the target's fill, placed as in the picture.
        program.raise_window(DEBUG_TITLE)
        box = ax.extents(program.control("图片框_找到的图", DEBUG_TITLE))

        def shows_the_marks():
            shown = self.x.capture(box)
            colours = {colour for row in shown for colour in row}
            red = next((x, y) for y, row in enumerate(shown) for x, colour in enumerate(row) if colour == "FF0000")
            yellow = next((x, y) for y, row in enumerate(shown) for x, colour in enumerate(row) if colour == "FFFF00")
            left, top = MARK_PARTS[0][:2]
            return colours == {TARGET_FILL, "FF0000", "FFFF00", "0000FF"} and \
                (yellow[0] - red[0], yellow[1] - red[1]) == (MARK_PARTS[1][0] - left, MARK_PARTS[1][1] - top)

        wait_until(shows_the_marks, 10, "the found area in the debug window",
                   describe=lambda: f"it shows {sorted({c for row in self.x.capture(box) for c in row})}")

    def test_a_script_that_cannot_be_opened_ends_the_monitor_once_answered(self):
        # "不满足" with a picture the target does not show: the condition holds on every pass.
        sections = condition("找图", 1, "mark.bmp", when=1, script="none.txt")
        program, _, _ = self.start_bound(sections, pictures={"mark.bmp": (MARK_SIZE, MARK_SIZE, mark_pixel)})
        program.press(PICTURE_BUTTON)
        self.wait_for_caption(program, PICTURE_BUTTON, PICTURE_RUNNING)
        answer_message_box(program, NO_SCRIPT)
        self.wait_for_caption(program, PICTURE_BUTTON, PICTURE_IDLE)
        wait_for_status(program, "  找图已停止", timeout=10)
        self.assertTrue(holds(lambda: NO_SCRIPT not in program.windows(), QUIET), "no pass comes after the message")


class MonitorRefusalTest(MonitorCase):
    def refused(self, program, button, idle, message, log_line):
        """Pressing button shows message and logs log_line; once answered the monitor is stopped."""
        program.press(button)
        answer_message_box(program, message)
        self.wait_for_caption(program, button, idle)
        wait_for_log(program, log_line)

    def test_a_condition_in_the_wrong_form_says_why_and_leaves_the_monitor_stopped(self):
        sections = {**condition("找色", 1, ""), **condition("找图", 1, "mark.bmp"),
                    "图片范围": {"左上X": "500", "右下X": "400"}}
        program, _, _ = self.start_bound(sections, pictures={"mark.bmp": (MARK_SIZE, MARK_SIZE, mark_pixel)})
        self.refused(program, COLOUR_BUTTON, COLOUR_IDLE, "条件1格式有错误#1！", "找色条件1格式有错误:条件是空的")
        program.set_text("编辑框_找色触发条件1", "120,85")
        self.refused(program, COLOUR_BUTTON, COLOUR_IDLE, "条件1格式有错误#1！", '找色条件1格式有错误:缺少"|"')
        program.set_text("编辑框_找色触发条件1", "120,85|FF0000")
        program.set_checked("选择框_找色条件2", True)
        program.set_text("编辑框_找色触发条件2", "100|FF0000")
        self.refused(program, COLOUR_BUTTON, COLOUR_IDLE, "条件2格式有错误#2！", "找色条件2格式有错误")
        self.refused(program, PICTURE_BUTTON, PICTURE_IDLE, "右下横坐标不能≤右上横坐标",
                     "找图范围有错误:右下横坐标不能≤右上横坐标")
        self.assertEqual(program.text("标签_状态"), "  找图已停止")
        self.assertFalse(any(message.startswith(("找色条件1,", "找图条件1,")) for message in log_messages(program)),
                         "nothing was probed")
