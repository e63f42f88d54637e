"""The colour and coordinate picker on a real X server: held down on the icon 图片框3 and
dragged over a known pixel of the practice target, it writes that pixel's point and colour into
the find-colour page's example box and the coordinate boxes, in the picked window's client
coordinates and in screen coordinates; the release ends the pick and takes the still away."""

import re

import accessibility as ax
from gui_case import DesktopTestCase
from program_tasks import pick_window
from waiting import wait_until

# A target whose client pixel (30, 40), and only that one, is 05A0FF: a pick one pixel off, or
# a still shown one pixel off, reads white.
TARGET_SIZE = (200, 150)
RECT = "30,40,1,1,05A0FF"
POINT = (30, 40)


class ColourPickerTest(DesktopTestCase):
    def test_the_picker_writes_the_point_and_colour_in_window_and_screen_coordinates(self):
        program = self.start_program()
        icon = ax.extents(program.control("图片框3"))
        # The target goes into the screen's corner farthest from the icon, so that it covers
        # neither the icon nor the other way round, wherever the main window was put.
        screen_width, screen_height = self.x.screen_size()
        x = 20 if icon[0] > screen_width // 2 else screen_width - TARGET_SIZE[0] - 40
        y = 20 if icon[1] > screen_height // 2 else screen_height - TARGET_SIZE[1] - 60
        _, target, _ = self.start_target("--size", f"{TARGET_SIZE[0]}x{TARGET_SIZE[1]}", "--position", f"{x},{y}",
                                         "--rect", RECT)
        pick_window(program, target)
        program.raise_window()
        self.x.raise_window(target)
        left, top, _, _ = self.x.geometry(target)
        screen_point = (left + POINT[0], top + POINT[1])

        covering_before = self.screen_covers()
        for item, point in ((0, POINT), (1, screen_point)):
            with self.subTest(coordinates=("window", "screen")[item]):
                program.select_item("组合框_找色坐标类型", item)
                icon = ax.extents(program.control("图片框3"))
                self.pick(icon, screen_point)
                try:
                    wait_until(lambda: self.screen_covers() - covering_before, 10, "the still to cover the screen")
                    program.wait_for_text("编辑框_找色触发条件", lambda text, p=point: text == f"{p[0]},{p[1]}|05A0FF",
                                          f"the point {point} and its colour")
                    for box, value in (("编辑框_坐标X", point[0]), ("编辑框_坐标Y", point[1]),
                                       ("编辑框_测试X", point[0]), ("编辑框_测试Y", point[1])):
                        self.assertEqual(program.text(box), str(value), box)
                finally:
                    self.x.xdotool("mouseup", "1")
                wait_until(lambda: not self.screen_covers() - covering_before, 10, "the still to go",
                           describe=lambda: f"covering: {self.screen_covers()}")
                self.assertEqual(program.text("编辑框_找色触发条件"), f"{point[0]},{point[1]}|05A0FF",
                                 "the release leaves the last point")

    def pick(self, icon, over):
        """Presses on the icon and moves, holding the button, over the point `over`."""
        start = (icon[0] + icon[2] // 2, icon[1] + icon[3] // 2)
        self.x.move_to(*start)
        self.x.xdotool("mousedown", "1")
        for step in range(1, 5):
            self.x.move_to(start[0] + (over[0] - start[0]) * step // 4, start[1] + (over[1] - start[1]) * step // 4)

    def screen_covers(self):
        """The viewable windows that are children of the root and exactly as big as the screen."""
        width, height = self.x.screen_size()
        out = self.x.run("xwininfo", "-root", "-children")
        found = set()
        for window, w, h, x, y in re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", out, re.M):
            if (int(w), int(h), int(x), int(y)) == (width, height, 0, 0):
                state = self.x.run("xwininfo", "-id", window, check=False)
                if "IsViewable" in state:
                    found.add(int(window, 16))
        return found
