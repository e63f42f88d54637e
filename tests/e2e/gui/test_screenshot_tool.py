"""The screenshot tool on a real X server: a rectangle dragged on the still of the screen over
the practice target is saved as a picture pixel for pixel, a name that is a path writes nothing,
and Ctrl+1 starts a capture that Escape ends, leaving the capture as it was."""

import os
import struct

from gui_case import DesktopTestCase
from program_tasks import answer_message_box

TOOL_TITLE = "青梭截图工具"
FRAME_TITLE = "截图选择框"
BAD_NAME = "图片名只能是一个名字,不能含有路径符号\"/\"、\"\\\"或控制字符"
SAVED = ".bmp 图片文件已经成功保存在图片文件夹里"

# The target: white, a red rectangle and a blue one inside it (client coordinates).
TARGET_ARGS = ["--position", "600,480", "--size", "200x150",
               "--rect", "20,30,40,25,FF0000", "--rect", "30,35,10,5,0000FF"]


def target_colour(x, y):
    if 30 <= x < 40 and 35 <= y < 40:
        return (0x00, 0x00, 0xFF)
    if 20 <= x < 60 and 30 <= y < 55:
        return (0xFF, 0x00, 0x00)
    return (0xFF, 0xFF, 0xFF)


def bmp_pixels(data):
    """(width, height, rows of the pixel array as stored) of a 24-bit bottom-up BMP."""
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        raise AssertionError(f"not a 24-bit bottom-up BMP: {bits} bits, height {height}")
    stride = (width * 3 + 3) // 4 * 4
    if len(data) != offset + stride * height:
        raise AssertionError(f"{len(data)} bytes for {width} x {height}")
    return width, height, [data[offset + row * stride:offset + (row + 1) * stride] for row in range(height)]


def expected_rows(left, top, width, height):
    """The stored rows (bottom row first, blue-green-red, padded) of the target's client area."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(top, top + height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (target_colour(x, y) for x in range(left, left + width)))
        rows.append(row + b"\0" * (stride - len(row)))
    return rows


class ScreenshotToolTest(DesktopTestCase):
    def test_a_dragged_region_of_the_target_is_saved_exactly_and_a_path_as_name_writes_nothing(self):
        data_dir = self.make_data_dir()
        program = self.start_program(data_dir)
        program.show_page_of("按钮_截图")
        program.press("按钮_截图")
        program.window(TOOL_TITLE)
        _, target, _ = self.start_target(*TARGET_ARGS)
        self.x.raise_window(target)
        left, top, _, _ = self.x.geometry(target)

        program.press("按钮_截图", TOOL_TITLE)
        frame = program.x_window(FRAME_TITLE)
        self.assertEqual(self.x.outer_box(frame), (0, 0, *self.x.screen_size()))
        self.assertIn("Override Redirect State: yes", self.x.run("xwininfo", "-id", str(frame)))

        # Dragged from the bottom right to the top left: client (15, 25) to (65, 60), over both
        # rectangles with white around them.
        start, end = (left + 65, top + 60), (left + 15, top + 25)
        self.x.drag(start, end)
        self.x.xdotool("click", "--repeat", "2", "--delay", "60", "1")
        program.window_gone(FRAME_TITLE)
        program.wait_for_text("编辑框_范围", lambda text: text == f"{end[0]},{end[1]},{start[0]},{start[1]}",
                              "the rectangle, top left first", TOOL_TITLE)

        pictures = os.path.join(data_dir, "图片")
        program.set_text("编辑框_图片名称", "../外面", TOOL_TITLE)
        program.press("按钮_保存图片", TOOL_TITLE)
        answer_message_box(program, BAD_NAME)
        self.assertEqual(os.listdir(pictures), [])
        self.assertFalse(os.path.exists(os.path.join(data_dir, "外面.bmp")))

        program.set_text("编辑框_图片名称", "cut", TOOL_TITLE)
        program.press("按钮_保存图片", TOOL_TITLE)
        answer_message_box(program, "cut" + SAVED)
        with open(os.path.join(pictures, "cut.bmp"), "rb") as stream:
            saved = stream.read()
        width, height, rows = bmp_pixels(saved)
        self.assertEqual((width, height), (50, 35))
        self.assertEqual(rows, expected_rows(15, 25, 50, 35))

        # Ctrl+1 from anywhere starts a capture while the tool is open; Escape on the new still
        # gives the keyboard back and leaves the capture as it was.
        self.x.key("ctrl+1")
        program.x_window(FRAME_TITLE)
        self.x.key("Escape")
        program.window_gone(FRAME_TITLE)
        program.set_text("编辑框_图片名称", "again", TOOL_TITLE)
        program.press("按钮_保存图片", TOOL_TITLE)
        answer_message_box(program, "again" + SAVED)
        with open(os.path.join(pictures, "again.bmp"), "rb") as stream:
            self.assertEqual(stream.read(), saved)
