"""config.ini through the windows: what 保存 writes (GB18030, CR LF, every section), what a
later start reads back, what a hand-edited file shows, and a file that cannot be written."""

import os
import unittest

import accessibility as ax
from gui_case import DesktopTestCase
from program_names import DEBUG_TITLE, MAIN_TITLE
from waiting import wait_until

SECTIONS = ["鼠标模式", "键盘模式", "文本模式", "循环次数", "循环时间", "无限循环", "坐标偏移", "找图时间间隔",
            "找色时间间隔", "条件延时", "方向", "相似度", "图片范围",
            *[f"找色操作{n}" for n in range(1, 5)], *[f"找图操作{n}" for n in range(1, 5)]]
CONDITION_KEYS = ["启动条件", "条件", "满足", "鼠标", "鼠标操作", "键盘", "键盘操作", "脚本", "脚本名", "循环量",
                  "循环量属性"]


def parse_ini(raw):
    """[(section, [(key, value)])] of a GB18030 file whose every line ends in CR LF."""
    text = raw.decode("gb18030")
    assert text.endswith("\r\n"), f"the last line has no CR LF: {text[-20:]!r}"
    lines = text[:-2].split("\r\n")
    assert not any("\n" in line or "\r" in line for line in lines), "a line end other than CR LF"
    sections = []
    for line in lines:
        if not line.strip():
            continue
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        else:
            key, value = line.split("=", 1)
            sections[-1][1].append((key, value))
    return sections


class SettingsFileTest(DesktopTestCase):
    def config_path(self, data_dir):
        return os.path.join(data_dir, "config.ini")

    def save(self, program, data_dir):
        program.press("按钮_保存")
        path = self.config_path(data_dir)
        wait_until(lambda: os.path.isfile(path), 10, "config.ini to be written")
        with open(path, "rb") as stream:
            return stream.read()

    def test_save_writes_every_section_and_a_new_start_reads_it_back(self):
        data_dir = self.make_data_dir()
        program = self.start_program(data_dir)
        self.assertFalse(os.path.exists(self.config_path(data_dir)), "nothing is written before 保存")

        # As a user does it: keys typed, items chosen from the open list, boxes clicked.
        program.type_into("编辑框_找色相似度", "0.75")
        program.click("选择框_找色条件1")  # an unticked condition's row takes no input
        program.type_into("编辑框_找色脚本名1", "打怪.txt")
        program.select_item("组合框_鼠标模式", 2)
        program.click("单选框_循环秒")
        program.type_into("编辑框_循环秒", "30")
        self.assertTrue(program.checked("选择框_找色条件1"))
        self.assertTrue(program.checked("单选框_循环秒"))
        raw = self.save(program, data_dir)

        sections = parse_ini(raw)
        self.assertEqual([name for name, _ in sections], SECTIONS)
        values = {name: dict(keys) for name, keys in sections}
        for condition in [f"找色操作{n}" for n in range(1, 5)] + [f"找图操作{n}" for n in range(1, 5)]:
            self.assertEqual([key for key, _ in dict(sections)[condition]], CONDITION_KEYS, condition)
        expected = [
            ("鼠标模式", "模式", "2"), ("键盘模式", "模式", "0"), ("相似度", "找色相似度", "0.75"),
            ("相似度", "找图相似度", "0.9"), ("坐标偏移", "X", "10"), ("找色操作1", "启动条件", "0"),  # 0 = ticked
            ("找色操作2", "启动条件", "1"), ("找色操作1", "脚本名", "打怪.txt"), ("循环时间", "选择", "1"),
            ("循环时间", "时间", "30"), ("循环次数", "选择", "0"), ("无限循环", "选择", "0"),
        ]
        for section, key, value in expected:
            with self.subTest(section=section, key=key):
                self.assertEqual(values[section].get(key), value)
        self.assertIn("打怪.txt".encode("gbk"), raw, "Chinese text is stored as GBK bytes")
        self.assertNotIn("次数", values["循环次数"], "an unselected count is not written")

        program.process.stop()
        again = self.start_program(data_dir)
        self.assertEqual(again.text("编辑框_找色相似度"), "0.75")
        self.assertEqual(again.text("编辑框_找色脚本名1"), "打怪.txt")
        self.assertEqual(again.combo_text("组合框_鼠标模式"), "三(后台)")
        self.assertTrue(again.checked("选择框_找色条件1"))
        self.assertFalse(again.checked("选择框_找色条件2"))
        self.assertTrue(again.checked("单选框_循环秒"))
        self.assertEqual(again.text("编辑框_循环秒"), "30")
        self.assertEqual(again.text("编辑框_循环次"), "")

    def test_changes_made_through_the_accessibility_interface_are_saved(self):
        # An assistive tool sets a text, toggles a box and chooses a radio button without a key
        # press or a click; 保存 writes what it did.
        data_dir = self.make_data_dir()
        program = self.start_program(data_dir)
        program.set_text("编辑框_找色脚本名1", "打怪.txt")
        program.set_checked("选择框_找色条件1", True)
        program.show_page_of("单选框_循环秒")
        program.press("单选框_循环秒")
        self.assertTrue(program.checked("单选框_循环秒"))
        values = {name: dict(keys) for name, keys in parse_ini(self.save(program, data_dir))}
        self.assertEqual(values["找色操作1"].get("脚本名"), "打怪.txt")
        self.assertEqual(values["找色操作1"].get("启动条件"), "0")
        self.assertEqual(values["循环时间"].get("选择"), "1")

    def test_a_hand_edited_file_is_shown_as_written(self):
        data_dir = self.make_data_dir(config_ini="\n".join([
            "[鼠标模式]", "模式=9",  # past the last item: item 0
            "[键盘模式]", "模式=2",
            "[文本模式]", "模式=abc",  # not a number: item 0
            "[循环次数]", "选择=0", "次数=5",  # not selected: the count is not read
            "[循环时间]", "选择=1", "时间=45",
            "[相似度]", "找色相似度=0.66",
            "[坐标偏移]", "X=-3",
            "[找色操作1]", "启动条件=0", "脚本名=挂机脚本.txt", "满足=1", "循环量属性=7",
            "[找色操作2]", "启动条件=1",  # 1 means not ticked
            "[找图操作4]", "启动条件=0", "条件=图片.bmp|0.9",
            "",
        ]))
        program = self.start_program(data_dir)
        texts = {
            "编辑框_循环次": "", "编辑框_循环秒": "45", "编辑框_找色相似度": "0.66", "编辑框_偏移X": "-3",
            "编辑框_偏移Y": "",  # a key absent from an existing file empties the box
            "编辑框_找色脚本名1": "挂机脚本.txt", "编辑框_找图触发条件4": "图片.bmp|0.9",
        }
        combos = {"组合框_鼠标模式": "一(前台)", "组合框_键盘模式": "三(后台)", "组合框_文本模式": "一(后台)",
                  "组合框_找色条件1": "不满足", "组合框_找色脚本单位1": "次"}
        ticks = {"选择框_找色条件1": True, "选择框_找色条件2": False, "选择框_找图条件4": True,
                 "单选框_循环秒": True, "单选框_循环次": False, "单选框_无限循环": False}
        for name, expected in texts.items():
            with self.subTest(control=name):
                self.assertEqual(program.text(name), expected)
        for name, expected in combos.items():
            with self.subTest(control=name):
                self.assertEqual(program.combo_text(name), expected)
        for name, expected in ticks.items():
            with self.subTest(control=name):
                self.assertEqual(program.checked(name), expected)

    def test_a_config_ini_that_cannot_be_written_is_reported_in_a_message_box(self):
        read_only = "[相似度]\r\n找色相似度=0.66\r\n".encode("gb18030")

        def make_read_only(path):  # no write bit: refused even where root could write it
            with open(path, "wb") as stream:
                stream.write(read_only)
            os.chmod(path, 0o444)

        cases = {"read-only file": (make_read_only, "0.66"), "a folder in its place": (os.mkdir, "0.8")}
        for case, (make, shown) in cases.items():
            with self.subTest(case=case):
                data_dir = self.make_data_dir()
                path = self.config_path(data_dir)
                make(path)
                program = self.start_program(data_dir)
                self.assertEqual(program.text("编辑框_找色相似度"), shown, "a read-only file still loads")
                program.set_text("编辑框_找色相似度", "0.5")
                before = set(program.windows())
                program.press("按钮_保存")
                title = program.new_window(before, "a message box")
                box = program.window(title)
                # The box's text is its accessible name and the caption of its label.
                texts = [box.name] + [a.name for a in ax.descendants(box) if ax.role(a) == "label"]
                buttons = [a for a in ax.descendants(box) if ax.role(a) == "push button"]
                self.assertTrue(any("config.ini" in text for text in texts), f"the message names the file: {texts}")
                self.assertEqual(len(buttons), 1, "one OK button")
                ax.press(buttons[0])
                program.window_gone(title)
                self.assertEqual(set(program.windows()), {MAIN_TITLE, DEBUG_TITLE})
                if os.path.isdir(path):
                    self.assertEqual(os.listdir(path), [])
                else:
                    with open(path, "rb") as stream:
                        self.assertEqual(stream.read(), read_only, "the file is left as it was")
                self.assertEqual([n for n in os.listdir(data_dir) if n.startswith(".config.ini")], [],
                                 "no temporary file is left beside it")
                program.process.stop()
