"""Picking and binding the target window from outside: the target icon dragged onto a window,
the frame it blinks there, 绑定 with and without a picked window, the watch that notices the
bound window going away, the modes, the display mode that moves the window to the right edge,
and 隐藏/显示 moving the picked window off the screen and back."""

import time

import accessibility as ax
from gui_case import DesktopTestCase
from program_names import DEBUG_TITLE, MAIN_TITLE, STATUS
from program_tasks import answer_message_box, bind, message_box, pick_window, wait_for_status
from waiting import holds, wait_until

HANDLE = "标签_窗口句柄"
BIND = "按钮_绑定"
HIDE = "按钮_隐藏"
NO_WINDOW = "窗口不存在,绑定失败,请重新获取窗口。"
NO_WINDOW_CAPTION = "青梭提示!"
WINDOW_GONE = "游戏窗口不存在!"
WINDOW_GONE_CAPTION = "青梭提示"
STOPPED = "  程序已停止"
TICK = 0.2  # the picker's timer
TARGET_SIZE = (240, 160)


def inverse(colour):
    return f"{int(colour, 16) ^ 0xFFFFFF:06X}"


def frame_bands(width, height, thickness=3):
    """The (x, y) points of the frame drawn around a width by height window."""
    for y in range(height):
        for x in range(width):
            if x < thickness or y < thickness or x >= width - thickness or y >= height - thickness:
                yield x, y


def shows_frame(before, now):
    """now is before with the frame's bands inverted and the inside untouched."""
    height, width = len(before), len(before[0])
    if any(now[y][x] != inverse(before[y][x]) for x, y in frame_bands(width, height)):
        return False
    return now[height // 2][width // 2] == before[height // 2][width // 2]


def differences(before, now, limit=5):
    found = [(x, y, before[y][x], now[y][x]) for y in range(len(before)) for x in range(len(before[0]))
             if before[y][x] != now[y][x]]
    return f"{len(found)} pixels differ, first (x, y, before, now): {found[:limit]}"


class BindingCase(DesktopTestCase):
    def bind_enabled(self, program):
        return ax.enabled(program.control(BIND))

    def hide_caption(self, program):
        return program.control(HIDE).name

    def start_placed_target(self, position, title="练习目标", size=TARGET_SIZE):
        """A target at position (x, y); returns (process, window, events)."""
        return self.start_target("--size", f"{size[0]}x{size[1]}", "--position", f"{position[0]},{position[1]}",
                                 "--fill", "336699", title=title)

    def wait_for_place(self, window, place, what):
        """Waits until the window's top-level box has its top-left at place; returns the box."""

        def placed():
            box = self.x.top_level_box(window)
            return box if box[:2] == place else None

        return wait_until(placed, 10, what, describe=lambda: f"it is at {self.x.top_level_box(window)}")


class WindowPickTest(BindingCase):
    def test_dragging_the_icon_onto_a_window_names_it_and_leaves_no_frame(self):
        title = "练习目标"
        _, window, _ = self.start_placed_target((760, 600), title)
        program = self.start_program()
        program.raise_window()
        client = self.x.geometry(window)
        self.assertEqual(client[2:], TARGET_SIZE)
        before = self.x.capture(client)
        seen = {"frame": False, "status": None}

        def while_held():
            # The pointer rests on the window for several ticks; the frame shows on every other one.
            rest_until = time.monotonic() + 5 * TICK
            give_up = rest_until + 5
            while time.monotonic() < rest_until or (not seen["frame"] and time.monotonic() < give_up):
                seen["frame"] = seen["frame"] or shows_frame(before, self.x.capture(client))
            seen["status"] = program.text(STATUS)

        pick_window(program, window, while_held)
        # The picked id is the window's own, not the frame a window manager put around it.
        self.assertEqual(self.x.windows_named(title), [window], "the target is the one window of its title")
        self.assertEqual(program.text(HANDLE), str(window))
        self.assertEqual(seen["status"], f"  窗口句柄:{window} 窗口标题:{title}")
        self.assertTrue(seen["frame"], "the frame is drawn around the window under the pointer")

        # Letting go takes the frame away: the window shows as it did before, and stays so.
        wait_until(lambda: self.x.capture(client) == before, 5, "the frame to go",
                   describe=lambda: differences(before, self.x.capture(client)))
        time.sleep(3 * TICK)
        after = self.x.capture(client)
        self.assertEqual(after, before, differences(before, after))
        self.assertEqual(program.text(HANDLE), str(window), "the handle stays after the release")

    def test_binding_without_a_picked_window_is_refused_and_leaves_it_unbound(self):
        program = self.start_program()
        self.assertTrue(self.bind_enabled(program))
        program.press(BIND)
        message_box(program, NO_WINDOW)
        # The box is on the accessibility bus before a window manager has mapped its X window.
        wait_until(lambda: len(self.x.windows_named(NO_WINDOW_CAPTION)) == 1, 10, "the box to carry its caption",
                   describe=lambda: f"X windows of that title: {self.x.windows_named(NO_WINDOW_CAPTION)}")
        answer_message_box(program, NO_WINDOW)
        self.assertTrue(holds(lambda: self.bind_enabled(program), 1.0), f"{BIND} stays enabled: nothing is bound")

    def test_hide_without_a_picked_window_does_nothing(self):
        program = self.start_program()
        places = {title: self.x.top_level_box(program.x_window(title)) for title in (MAIN_TITLE, DEBUG_TITLE)}
        self.assertEqual(self.hide_caption(program), "隐藏")
        program.press(HIDE)
        self.assertTrue(holds(lambda: self.hide_caption(program) == "隐藏", 1.0),
                        f"the caption reads {self.hide_caption(program)!r}")
        for title, box in places.items():
            self.assertEqual(self.x.top_level_box(program.x_window(title)), box, f"{title} stays where it was")


class BoundWindowTest(BindingCase):
    def test_a_bound_window_that_goes_away_stops_everything_and_says_so(self):
        target, window, _ = self.start_placed_target((760, 600))
        program = self.start_program()
        program.select_item("组合框_鼠标模式", 1)
        program.select_item("组合框_键盘模式", 1)
        bind(program, window)
        target.kill()
        wait_for_status(program, STOPPED, timeout=10)
        self.assertTrue(self.bind_enabled(program), f"{BIND} is enabled again")
        message_box(program, WINDOW_GONE)
        self.assertEqual(len(self.x.windows_named(WINDOW_GONE_CAPTION)), 1, "the box carries its caption")
        self.assertEqual(program.text(STATUS), STOPPED)
        answer_message_box(program, WINDOW_GONE)
        self.assertTrue(holds(lambda: self.bind_enabled(program), 0.5))

    def test_choosing_another_mode_or_picking_again_while_bound_unbinds(self):
        _, window, _ = self.start_placed_target((760, 600))
        program = self.start_program()
        bind(program, window)
        held = []
        changes = {combo: (lambda combo=combo: program.select_item(combo, 1))
                   for combo in ("组合框_色图模式", "组合框_鼠标模式", "组合框_键盘模式")}
        # The end of a pick enables 绑定 anyway; its start is what unbinds.
        changes["a new pick"] = lambda: pick_window(program, window, lambda: held.append(self.bind_enabled(program)))
        for change, make in changes.items():
            with self.subTest(change=change):
                if self.bind_enabled(program):  # bound again with the window picked before
                    program.press(BIND)
                wait_until(lambda: not self.bind_enabled(program), 10, f"{BIND} to be disabled (bound)")
                make()
                wait_until(lambda: self.bind_enabled(program), 10, f"{BIND} to be enabled after {change}")
        self.assertEqual(held, [True], f"{BIND} is enabled while the icon is dragged")

    def test_display_mode_six_moves_the_window_past_the_right_edge(self):
        _, window, _ = self.start_placed_target((300, 500))
        program = self.start_program()
        program.select_item("组合框_色图模式", 5)
        before = self.x.top_level_box(window)
        bind(program, window)
        screen_width, _ = self.x.screen_size()
        client_width = self.x.geometry(window)[2]
        box = self.wait_for_place(window, (screen_width - client_width + 50, 0), "the window at the right edge")
        self.assertEqual(box[2:], before[2:], "the size does not change")
        self.assertEqual(self.x.geometry(window)[2:], TARGET_SIZE)


class HideShowTest(BindingCase):
    def hide(self, program, window):
        """Presses 隐藏 with window picked; returns where the window was."""
        place = self.x.top_level_box(window)[:2]
        program.press(HIDE)
        program.wait_for_text(HIDE, lambda caption: caption == "显示", "the caption 显示")
        # Wholly off the screen, frame and title bar included, also under a window manager that
        # keeps a part of every window on the screen when a program moves it (openbox a tenth).
        width, height = self.x.screen_size()

        def off_the_screen():
            x, y, w, h = box = self.x.top_level_box(window)
            return box if x >= width or y >= height or x + w <= 0 or y + h <= 0 else None

        wait_until(off_the_screen, 10, "the whole window off the screen",
                   describe=lambda: f"it is at {self.x.top_level_box(window)} on a {width}x{height} screen")
        return place

    def test_show_brings_back_the_hidden_window_not_a_later_pick(self):
        _, first, _ = self.start_placed_target((700, 560), "练习目标一")
        _, second, _ = self.start_placed_target((980, 560), "练习目标二")
        program = self.start_program()
        pick_window(program, first)
        first_box = self.x.top_level_box(first)
        place = self.hide(program, first)
        self.assertEqual(self.x.top_level_box(first)[2:], first_box[2:], "hiding keeps the size")

        second_box = self.x.top_level_box(second)
        pick_window(program, second)
        self.assertEqual(program.text(HANDLE), str(second))
        program.press(HIDE)
        program.wait_for_text(HIDE, lambda caption: caption == "隐藏", "the caption 隐藏")
        self.wait_for_place(first, place, "the first window back at its place")
        self.assertEqual(self.x.top_level_box(first), first_box, "it comes back whole")
        self.assertEqual(self.x.top_level_box(second), second_box, "the window picked later stays where it is")

    def test_closing_the_program_brings_a_hidden_window_back(self):
        _, window, _ = self.start_placed_target((700, 560))
        program = self.start_program()
        pick_window(program, window)
        place = self.hide(program, window)
        self.x.close(program.x_window(MAIN_TITLE))
        self.assertEqual(program.process.wait(20), 0, program.process.report())
        self.assertEqual(self.x.top_level_box(window)[:2], place, "the window is back on the screen")
