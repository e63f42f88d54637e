"""The screenshot tool on a real X server: a rectangle dragged on the still of the screen over
the practice target is saved as a picture pixel for pixel, a name that is a path writes nothing,
and Ctrl+1 starts a capture that Escape ends, leaving the capture as it was. A transparent
picture made from a capture by clicking one of its colours is found by a script's find-picture
line on another background, where the plain capture is not. A message box the tool asks for
opens over the tool and leaves it over the main window."""

import os
import struct

import accessibility as ax
from gui_case import DesktopTestCase, read_events
from program_names import DEBUG_TITLE, MAIN_TITLE, SCRIPT_ENDED
from program_tasks import (BACKGROUND_ONE_PASS, answer_message_box, bind, import_script, log_messages,
                           wait_for_log, wait_for_status)
from waiting import wait_until

TOOL_TITLE = "青梭截图工具"
FRAME_TITLE = "截图选择框"
BAD_NAME = "图片名只能是一个名字,不能含有路径符号\"/\"、\"\\\"或控制字符"
SAVED = ".bmp 图片文件已经成功保存在图片文件夹里"
TRANSPARENT_SAVED = ".bmp 透明图片文件已经成功保存在图片文件夹里"
PROGRESS_DONE = "已完成:100%"
GREEN = 0x008000  # the transparent board's background by default (单选框1)


class Scene:
    """What the practice target shows: a fill and rectangles (x, y, width, height, 0xRRGGBB)
    painted in order, in client coordinates."""

    def __init__(self, size, fill, rects):
        self.size = size
        self.fill = fill
        self.rects = rects

    def target_args(self, position):
        args = ["--position", f"{position[0]},{position[1]}", "--size", f"{self.size[0]}x{self.size[1]}",
                "--fill", f"{self.fill:06X}"]
        for x, y, width, height, colour in self.rects:
            args += ["--rect", f"{x},{y},{width},{height},{colour:06X}"]
        return args

    def colour(self, x, y):
        shown = self.fill
        for left, top, width, height, colour in self.rects:
            if left <= x < left + width and top <= y < top + height:
                shown = colour
        return shown


# White, a red rectangle and a blue one inside it.
CUT_SCENE = Scene((200, 150), 0xFFFFFF, [(20, 30, 40, 25, 0xFF0000), (30, 35, 10, 5, 0x0000FF)])
CUT_POSITION = (600, 480)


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


def stored_rows(colour, width, height):
    """The rows of a 24-bit bottom-up BMP (bottom row first, blue-green-red, padded) whose pixel
    (x, y) is colour(x, y) (0xRRGGBB)."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = b"".join(bytes((c & 0xFF, c >> 8 & 0xFF, c >> 16)) for c in (colour(x, y) for x in range(width)))
        rows.append(row + b"\0" * (stride - len(row)))
    return rows


def expected_rows(scene, left, top, width, height):
    """The stored rows of the scene's rectangle at (left, top)."""
    return stored_rows(lambda x, y: scene.colour(left + x, top + y), width, height)


def read_picture(folder, name):
    with open(os.path.join(folder, "图片", name), "rb") as stream:
        return stream.read()


class ScreenshotCase(DesktopTestCase):
    def open_tool(self, data_dir):
        program = self.start_program(data_dir)
        program.show_page_of("按钮_截图")
        program.press("按钮_截图")
        program.window(TOOL_TITLE)
        return program

    def capture(self, program, window, start, end, check_frame=None):
        """Drags on the still from client point start to end of window and accepts the rectangle
        with a double click at end; returns once the tool shows the range. check_frame(frame)
        looks at the still's frame window while it shows."""
        self.x.raise_window(window)
        left, top, _, _ = self.x.geometry(window)
        program.press("按钮_截图", TOOL_TITLE)
        frame = program.x_window(FRAME_TITLE)
        if check_frame is not None:
            check_frame(frame)
        start, end = (left + start[0], top + start[1]), (left + end[0], top + end[1])
        self.x.drag(start, end)
        self.x.xdotool("click", "--repeat", "2", "--delay", "60", "1")
        program.window_gone(FRAME_TITLE)
        program.wait_for_text("编辑框_范围", lambda text: text == f"{end[0]},{end[1]},{start[0]},{start[1]}",
                              "the rectangle, top left first", TOOL_TITLE)

    def save(self, program, button, name, saved_text):
        program.set_text("编辑框_图片名称", name, TOOL_TITLE)
        program.press(button, TOOL_TITLE)
        answer_message_box(program, name + saved_text)


class ScreenshotToolTest(ScreenshotCase):
    def test_a_dragged_region_of_the_target_is_saved_exactly_and_a_path_as_name_writes_nothing(self):
        data_dir = self.make_data_dir()
        program = self.open_tool(data_dir)
        _, target, _ = self.start_target(*CUT_SCENE.target_args(CUT_POSITION))

        def still_covers_the_screen(frame):
            self.assertEqual(self.x.outer_box(frame), (0, 0, *self.x.screen_size()))
            self.assertIn("Override Redirect State: yes", self.x.run("xwininfo", "-id", str(frame)))

        # Dragged from the bottom right to the top left: client (15, 25) to (65, 60), over both
        # rectangles with white around them.
        self.capture(program, target, (65, 60), (15, 25), still_covers_the_screen)

        pictures = os.path.join(data_dir, "图片")
        program.set_text("编辑框_图片名称", "../外面", TOOL_TITLE)
        program.press("按钮_保存图片", TOOL_TITLE)
        answer_message_box(program, BAD_NAME)
        self.assertEqual(os.listdir(pictures), [])
        self.assertFalse(os.path.exists(os.path.join(data_dir, "外面.bmp")))

        self.save(program, "按钮_保存图片", "cut", SAVED)
        saved = read_picture(data_dir, "cut.bmp")
        width, height, rows = bmp_pixels(saved)
        self.assertEqual((width, height), (50, 35))
        self.assertEqual(rows, expected_rows(CUT_SCENE, 15, 25, 50, 35))

        # Ctrl+1 from anywhere starts a capture while the tool is open; Escape on the new still
        # gives the keyboard back and leaves the capture as it was.
        self.x.key("ctrl+1")
        program.x_window(FRAME_TITLE)
        self.x.key("Escape")
        program.window_gone(FRAME_TITLE)
        self.save(program, "按钮_保存图片", "again", SAVED)
        self.assertEqual(read_picture(data_dir, "again.bmp"), saved)


# A red block with a hole (client coordinates relative to the block), captured on white and
# looked for on a blue-grey fill where the hole shows another colour.
BLOCK = (40, 24)
HOLE = (10, 6, 16, 10)
RED = 0xFF0000


def block(x, y, hole_colour):
    hx, hy, hw, hh = HOLE
    return [(x, y, *BLOCK, RED), (x + hx, y + hy, hw, hh, hole_colour)]


# The capture runs from (30, 30) to (90, 70), the block at (40, 40) inside it. A grey mark in its
# top-left corner keeps the plain capture's corners unlike, so none of its pixels is transparent
# to the search: it holds the white around the block and the blue of the hole.
CAPTURE_FROM, CAPTURE_TO = (30, 30), (90, 70)
CAPTURE_SIZE = (CAPTURE_TO[0] - CAPTURE_FROM[0], CAPTURE_TO[1] - CAPTURE_FROM[1])
SOURCE_BLOCK = (40, 40)
SOURCE = Scene((200, 150), 0xFFFFFF, [(30, 30, 4, 4, 0x808080), *block(*SOURCE_BLOCK, 0x0000FF)])
# Another fill (far from white on every channel's tolerance) and a black hole.
OTHER_BLOCK = (150, 90)
OTHER = Scene((300, 200), 0x40A0E0, block(*OTHER_BLOCK, 0x000000))
OFFSET = (15, 15)
FIND_LINE = "寻找图片:({})|0,0,300,200|0.9|找到|鼠标操作|左键单击(偏移{},{})"


def transparent_colour(x, y):
    """The transparent picture of the capture with red clicked: the board is 3 pixels larger
    than the capture and shows capture pixel (x, y) at (x + 1, y + 1) where it is red, its green
    background elsewhere."""
    inside = 1 <= x <= CAPTURE_SIZE[0] and 1 <= y <= CAPTURE_SIZE[1]
    shown = SOURCE.colour(CAPTURE_FROM[0] + x - 1, CAPTURE_FROM[1] + y - 1) if inside else GREEN
    return shown if shown == RED else GREEN


class TransparentPictureTest(ScreenshotCase):
    def test_the_transparent_picture_of_a_capture_is_found_on_another_background_and_the_plain_one_is_not(self):
        plain, clear = "红块原图", "红块透明"
        script = [FIND_LINE.format(name + ".bmp", *OFFSET) for name in (plain, clear)]
        data_dir = self.make_data_dir(scripts={"find.txt": script}, config_ini=BACKGROUND_ONE_PASS)
        program = self.open_tool(data_dir)
        _, source, _ = self.start_target(*SOURCE.target_args(CUT_POSITION))
        self.capture(program, source, CAPTURE_TO, CAPTURE_FROM)
        self.save(program, "按钮_保存图片", plain, SAVED)
        width, height, rows = bmp_pixels(read_picture(data_dir, plain + ".bmp"))
        self.assertEqual((width, height), CAPTURE_SIZE)
        self.assertEqual(rows, expected_rows(SOURCE, *CAPTURE_FROM, *CAPTURE_SIZE))

        # A red pixel of the capture as the tool shows it, clicked where the screen shows it.
        red_at = (SOURCE_BLOCK[0] - CAPTURE_FROM[0] + 5, SOURCE_BLOCK[1] - CAPTURE_FROM[1] + 3)
        program.raise_window(TOOL_TITLE)
        board = program.control("画板2", TOOL_TITLE)
        wait_until(lambda: ax.extents(board)[2:] == CAPTURE_SIZE, 10, "画板2 to take the size of the capture",
                   describe=lambda: f"画板2 at {ax.extents(board)}")
        x, y, _, _ = ax.extents(board)
        point = (x + red_at[0], y + red_at[1])
        self.assertEqual(self.x.capture((*point, 1, 1)), [[f"{RED:06X}"]], f"the screen at {point}")
        self.x.click_at(*point)
        program.wait_for_text("标签_制作透明图片进度", lambda text: text == PROGRESS_DONE, repr(PROGRESS_DONE),
                              TOOL_TITLE, timeout=30)
        self.save(program, "按钮_保存图片1", clear, TRANSPARENT_SAVED)
        width, height, rows = bmp_pixels(read_picture(data_dir, clear + ".bmp"))
        self.assertEqual((width, height), (CAPTURE_SIZE[0] + 3, CAPTURE_SIZE[1] + 3))
        self.assertEqual(rows, stored_rows(transparent_colour, width, height), "only the red stays, on green")

        _, other, events = self.start_target(*OTHER.target_args((700, 120)), title="另一个目标")
        program.window(DEBUG_TITLE)
        program.select_item("组合框_色图模式", 1)  # reads the window's own contents, whatever covers it
        import_script(program, "find.txt")
        bind(program, other)
        program.press("按钮_脚本开始停止")
        wait_for_status(program, SCRIPT_ENDED)

        # The picture's top-left corner is one pixel up and left of the capture's, which held the
        # block 10 pixels in: found there on the other target, clicked at the offset from it.
        found = (OTHER_BLOCK[0] - (SOURCE_BLOCK[0] - CAPTURE_FROM[0]) - 1,
                 OTHER_BLOCK[1] - (SOURCE_BLOCK[1] - CAPTURE_FROM[1]) - 1)
        click = (found[0] + OFFSET[0], found[1] + OFFSET[1])
        def presses():
            return [(e["x"], e["y"], e["button"]) for e in read_events(events) if e["type"] == "button-press"]

        # The run ends once the click is sent; the target reports it when it gets to it.
        wait_until(presses, 15, "the click on the other target", describe=lambda: f"log: {log_messages(program)}")
        self.assertEqual(presses(), [(*click, 1)], "one click, by the transparent picture's line")
        # The status and the log reach the window each on its own way: the last line may come later.
        wait_for_log(program, "执行脚本完成")
        messages = log_messages(program)
        expected = ["执行主脚本", "找图条件不满足,无触发条件!",
                    f"图片找到，符合条件执行鼠标操作左键单击(偏移{OFFSET[0]},{OFFSET[1]})",
                    f"鼠标移动到:{click[0]},{click[1]}", "鼠标;左键单击", "执行脚本完成"]
        self.assertEqual([m for m in messages if m in expected], expected, f"log: {messages}")


class ToolMessageBoxTest(ScreenshotCase):
    def stacked_above(self, upper, lower):
        """True when the window upper shows above the window lower (their frames, if any)."""
        order = [int(line) for line in self.x.run(self.x.probe, "stacking").split()]
        return order.index(self.x.top_level(upper)) > order.index(self.x.top_level(lower))

    def test_a_box_the_tool_asks_for_opens_over_the_tool_and_leaves_the_stacking_alone(self):
        program = self.open_tool(self.make_data_dir())
        tool = program.x_window(TOOL_TITLE)
        main = program.x_window(MAIN_TITLE)
        wait_until(lambda: self.stacked_above(tool, main), 10, "the new tool over the main window")
        program.press("按钮_图片编辑", TOOL_TITLE)  # nothing captured yet: a box says so
        box = program.x_window("青梭提示")
        transient_for = self.x.run("xprop", "-id", str(box), "WM_TRANSIENT_FOR")
        self.assertEqual(int(transient_for.split("#")[-1], 16), tool, f"the box belongs to the tool: {transient_for}")
        answer_message_box(program, "请先截取你需要找的图片!")
        self.assertTrue(self.stacked_above(tool, main), "the main window did not come up over the tool")
