"""The main window as the user first sees it: title, window class, pages, controls with their
captions and defaults, and the debug window that 按钮1 opens and closes."""

import accessibility as ax
from gui_case import DesktopTestCase
from program_names import DEBUG_TITLE, LOG, MAIN_CLASS, MAIN_TITLE, STATUS, TAB_CAPTIONS, TAB_CONTROL, WELCOME_START
from waiting import wait_until

# (window, control name, accessible role, accessible name or None when it is not fixed)
CONTROLS = [
    (MAIN_TITLE, "按钮_保存", "push button", "保存"),
    (MAIN_TITLE, "按钮_绑定", "push button", "绑定"),
    (MAIN_TITLE, "按钮_全部停止", "push button", "全停(Ctrl+F9)"),
    (MAIN_TITLE, "按钮_导入脚本", "push button", "导入脚本"),
    (MAIN_TITLE, "按钮1", "push button", "调试信息窗口"),
    (MAIN_TITLE, "选择框_保护盾", "check box", "启用保护盾"),
    (MAIN_TITLE, "编辑框_找色相似度", "text", "找色相似度"),  # named by the label beside it
    (MAIN_TITLE, "组合框_鼠标模式", "combo box", None),
    (MAIN_TITLE, STATUS, "label", None),
    (DEBUG_TITLE, LOG, "text", None),
]

# What a start without config.ini shows.
DEFAULT_TEXTS = {
    "编辑框_循环次": "1", "编辑框_循环秒": "", "编辑框_偏移X": "10", "编辑框_偏移Y": "10",
    "编辑框_找图时间间隔": "1000", "编辑框_找色时间间隔": "1000", "编辑框_条件间延时": "100",
    "编辑框_方向": "0", "编辑框_找图相似度": "0.9", "编辑框_找色相似度": "0.8", "编辑框_找色循环1": "1",
}
COMBO_ITEMS = {
    "组合框_鼠标模式": ["一(前台)", "二(后台)", "三(后台)", "四(后台)", "五(后台)", "六(后台)"],
    "组合框_键盘模式": ["一(前台)", "二(后台)", "三(后台)"],
    "组合框_文本模式": ["一(后台)", "二(后台)", "三(前台)"],
    "组合框_找色坐标类型": ["取窗口坐标", "取屏幕坐标"],
    "组合框_找色条件1": ["满足", "不满足"],
    "组合框_找色脚本单位1": ["次", "秒", "无限"],
}


class MainWindowTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.program = cls.start_class_program(cls.make_class_data_dir())

    def test_title_and_window_class(self):
        window = self.program.x_window(MAIN_TITLE)
        self.assertEqual(self.x.window_name(window), MAIN_TITLE)
        self.assertEqual(self.x.wm_class(window)[1], MAIN_CLASS)
        self.assertIn(MAIN_TITLE, self.x.visible_windows().values())

    def test_page_captions_keep_their_leading_blanks(self):
        self.assertEqual(ax.tab_captions(self.program.control(TAB_CONTROL)), TAB_CAPTIONS)

    def test_controls_carry_their_names_roles_and_captions(self):
        for window, name, role, caption in CONTROLS:
            with self.subTest(control=name):
                accessible = self.program.control(name, window)
                self.assertEqual(ax.role(accessible), role)
                if caption is not None:
                    self.assertEqual(accessible.name, caption)

    def test_windows_read_as_frames_named_by_their_titles(self):
        # A screen reader announces a frame by its name; Qt's default, a nameless filler, it skips.
        for title in (MAIN_TITLE, DEBUG_TITLE):
            with self.subTest(window=title):
                window = self.program.window(title)
                self.assertEqual(ax.role(window), "frame")
                self.assertEqual(window.name, title)

    def test_radio_buttons_read_as_radio_buttons(self):
        # Qt reports a checkable button without auto-exclusivity as a check box.
        for name in ("单选框_循环次", "单选框_循环秒", "单选框_无限循环"):
            with self.subTest(control=name):
                self.assertEqual(ax.role(self.program.control(name)), "radio button")
        self.assertEqual(self.program.control("单选框_无限循环").name, "无限循环")

    def test_a_start_without_settings_shows_the_form_defaults(self):
        for name, expected in DEFAULT_TEXTS.items():
            with self.subTest(control=name):
                self.assertEqual(self.program.text(name), expected)
        for name, items in COMBO_ITEMS.items():
            with self.subTest(control=name):
                self.assertEqual(self.program.combo_items(name), items)
                self.assertEqual(self.program.combo_text(name), items[0])
        self.assertEqual(self.program.combo_text("组合框_测试键盘操作"), "F2")

    def test_status_line_greets(self):
        self.assertTrue(self.program.text(STATUS).startswith(WELCOME_START), repr(self.program.text(STATUS)))

    def wait_for_debug_window_beside_the_main_window(self):
        """The debug window opens on the screen over nothing of the main window (there is room
        beside it on the test screen), wherever the two windows are."""
        width, height = self.x.screen_size()

        def beside():
            main = self.x.top_level_box(self.program.x_window(MAIN_TITLE))
            debug = self.x.top_level_box(self.program.x_window(DEBUG_TITLE))
            x, y, w, h = debug
            apart = x >= main[0] + main[2] or main[0] >= x + w or y >= main[1] + main[3] or main[1] >= y + h
            on_screen = x >= 0 and y >= 0 and x + w <= width and y + h <= height
            return (main, debug) if apart and on_screen else None

        wait_until(beside, 10, "the debug window beside the main window, on the screen",
                   describe=lambda: (f"main window at {self.x.top_level_box(self.program.x_window(MAIN_TITLE))}, "
                                     f"debug window at {self.x.top_level_box(self.program.x_window(DEBUG_TITLE))}"))

    def test_debug_window_opens_at_start_and_button1_toggles_it(self):
        program = self.program
        program.window(DEBUG_TITLE)
        self.assertEqual(len(self.x.windows_named(DEBUG_TITLE)), 1)
        self.wait_for_debug_window_beside_the_main_window()
        program.show_page_of("按钮1")
        program.press("按钮1")
        program.window_gone(DEBUG_TITLE)
        self.assertEqual(self.x.windows_named(DEBUG_TITLE), [])
        program.press("按钮1")
        program.window(DEBUG_TITLE)
        self.assertEqual(len(self.x.windows_named(DEBUG_TITLE)), 1)
        self.wait_for_debug_window_beside_the_main_window()
        self.assertIn(MAIN_TITLE, program.windows(), "the main window stays")
