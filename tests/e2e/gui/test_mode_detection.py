"""自动图色模式 from outside, against the practice target: the window goes past the screen's right
edge, a background mode reads the part that is off the screen (Composite), and the program says
which mode; afterwards the target is back where it was, nothing is bound, and a user's own
图片/测试.bmp is the same file as before."""

import os

import accessibility as ax
from gui_case import DesktopTestCase
from program_tasks import answer_message_box, message_box, pick_window
from waiting import wait_until

DETECT = "按钮_自动图色模式"
BIND = "按钮_绑定"
CAPTION = "青梭提示!"
NO_WINDOW = "请先取窗口句柄"
MODE_TWO = "后台图色模式支持模式二"
SIZE = (240, 160)
# Four colours in the client's bottom-right corner, so that the reference area's corners differ
# (a picture with four corners of one colour would be transparent in that colour).
CORNER = [piece for x, y, colour in ((190, 110, "FF0000"), (215, 110, "00FF00"), (190, 135, "0000FF"),
                                     (215, 135, "FFFF00"))
          for piece in ("--rect", f"{x},{y},25,25,{colour}")]
USERS_PICTURE = b"BM the user's own picture, which no detection may replace"


class ModeDetectionTest(DesktopTestCase):
    def detect_enabled(self, program):
        return ax.enabled(program.control(DETECT))

    def test_finds_a_background_mode_and_puts_the_target_back(self):
        data = self.make_data_dir()
        pictures = os.path.join(data, "图片")
        os.makedirs(pictures)
        users_picture = os.path.join(pictures, "测试.bmp")
        with open(users_picture, "wb") as stream:
            stream.write(USERS_PICTURE)
        _, window, _ = self.start_target("--size", f"{SIZE[0]}x{SIZE[1]}", "--position", "300,400",
                                         "--fill", "336699", *CORNER)
        program = self.start_program(data)
        pick_window(program, window)
        place = self.x.top_level_box(window)
        self.x.raise_window(window)  # nothing of the program's covers it at the screen's edge
        screen_width, _ = self.x.screen_size()

        program.press(DETECT)
        wait_until(lambda: not self.detect_enabled(program), 10, f"{DETECT} to be greyed out")
        wait_until(lambda: self.x.top_level_box(window)[0] == screen_width - place[2] + 50, 20,
                             "the target 50 pixels past the screen's right edge",
                             describe=lambda: f"it is at {self.x.top_level_box(window)}")
        message_box(program, MODE_TWO, timeout=30)
        self.assertEqual(len(self.x.windows_named(CAPTION)), 1, "the box carries its caption")
        self.assertEqual(self.x.top_level_box(window), place, "the target is back where it was")
        self.assertFalse(self.detect_enabled(program), f"{DETECT} stays greyed out until the message is answered")
        answer_message_box(program, MODE_TWO)

        wait_until(lambda: self.detect_enabled(program), 10, f"{DETECT} to be enabled again")
        self.assertTrue(ax.enabled(program.control(BIND)), "nothing is left bound")
        with open(users_picture, "rb") as stream:
            self.assertEqual(stream.read(), USERS_PICTURE, "the user's 测试.bmp is untouched")
        self.assertEqual(os.listdir(pictures), ["测试.bmp"], "nothing else is left in the pictures folder")

    def test_without_a_picked_window_it_says_so_and_stays_usable(self):
        _, window, _ = self.start_target("--size", f"{SIZE[0]}x{SIZE[1]}", "--position", "300,400")
        place = self.x.top_level_box(window)
        program = self.start_program()
        program.press(DETECT)
        message_box(program, NO_WINDOW)
        self.assertEqual(len(self.x.windows_named(CAPTION)), 1, "the box carries its caption")
        answer_message_box(program, NO_WINDOW)
        wait_until(lambda: self.detect_enabled(program), 10, f"{DETECT} to be enabled again")
        self.assertEqual(self.x.top_level_box(window), place, "no window was moved")
