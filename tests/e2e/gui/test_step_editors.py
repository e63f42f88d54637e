"""The step editors the way a user works them: fields filled, "插入" pressed, the list saved with
the editor's own save button, and the file read back."""

import os

import accessibility as ax
from gui_case import DesktopTestCase
from program_names import ADVANCED_EDITOR_TITLE, MAIN_TITLE
from program_tasks import save_script, script_rows
from waiting import wait_until

EDIT_LIST = "超级列表框_脚本编辑"


def read_script(data_dir, name):
    with open(os.path.join(data_dir, "脚本", name), "rb") as stream:
        return stream.read()


def rows_of(program, window=MAIN_TITLE):
    """The texts of the cells of the window's editor list, row by row."""
    table = program.control(EDIT_LIST, window)
    return [accessible.name for accessible in ax.descendants(table)
            if ax.role(accessible) in ("table cell", "list item") and accessible.name]


def wait_for_rows(program, expected, window=MAIN_TITLE):
    wait_until(lambda: all(line in rows_of(program, window) for line in expected), 15,
               f"the editor list to show {expected}", describe=lambda: f"rows: {rows_of(program, window)}")


class StepEditorTest(DesktopTestCase):
    def test_the_quick_editor_builds_lines_that_its_save_button_writes(self):
        data_dir = self.make_data_dir(scripts={"keep.txt": ["延时:1"]})
        program = self.start_program(data_dir)
        program.show_page_of("编辑框_坐标X")
        program.type_into("编辑框_坐标X", "20")
        program.type_into("编辑框_坐标Y", "30")
        program.select_item("组合框_鼠标操作", 0)
        program.type_into("编辑框_延时", "500")
        program.press("按钮_插入")
        lines = ["移动:20,30", "鼠标:左键单击", "延时:500"]
        wait_for_rows(program, lines)
        self.assertEqual(program.text("编辑框_坐标X"), "", "the fields are cleared")

        # The alarm's count comes with the choice of the control word.
        program.select_item("组合框_控制", 1)
        self.assertEqual(program.combo_text("组合框_控制2"), "1次")
        program.press("按钮_插入")
        lines.append("报警:1次")
        wait_for_rows(program, lines)

        save_script(program, "quick.txt")
        self.assertEqual(read_script(data_dir, "quick.txt"), "".join(line + "\r\n" for line in lines).encode("gb18030"))

    def test_the_advanced_editor_builds_into_its_own_list_and_saves_it(self):
        data_dir = self.make_data_dir(scripts={"keep.txt": ["延时:1"]})
        program = self.start_program(data_dir)
        program.show_page_of("按钮_高级脚本编辑器")
        program.press("按钮_高级脚本编辑器")
        program.window(ADVANCED_EDITOR_TITLE)
        keys = program.combo_items("组合框_组合键键盘", ADVANCED_EDITOR_TITLE)
        program.select_item("组合框_组合键键盘", keys.index("A"), ADVANCED_EDITOR_TITLE)
        program.set_checked("选择框_脚本颜色判断", True, ADVANCED_EDITOR_TITLE)
        program.type_into("编辑框_脚本颜色判断", "120,85|FF8800", ADVANCED_EDITOR_TITLE)
        program.select_item("组合框_跳转_子脚本", 0, ADVANCED_EDITOR_TITLE)
        program.type_into("编辑框_跳转_脚本名", "12", ADVANCED_EDITOR_TITLE)
        # The mouse action of the find-picture step brings its own fields, filled with defaults.
        actions = program.combo_items("组合框_跳转_子脚本1", ADVANCED_EDITOR_TITLE)
        program.select_item("组合框_跳转_子脚本1", actions.index("鼠标操作"), ADVANCED_EDITOR_TITLE)
        self.assertEqual(program.combo_text("组合框_找图鼠标操作", ADVANCED_EDITOR_TITLE), "左键单击")
        program.set_checked("选择框_脚本找图", True, ADVANCED_EDITOR_TITLE)
        program.press("按钮_插入", ADVANCED_EDITOR_TITLE)
        lines = ["组合键:Ctrl+A", "颜色判断:120,85|FF8800|满足|跳转到|12",
                 "寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)"]
        wait_for_rows(program, lines, ADVANCED_EDITOR_TITLE)
        self.assertEqual(rows_of(program), [], "the main window's editor list is another")

        save_script(program, "advanced.txt", window=ADVANCED_EDITOR_TITLE)
        self.assertEqual(read_script(data_dir, "advanced.txt"), "".join(line + "\r\n" for line in lines).encode("gb18030"))

    def test_the_advanced_editor_puts_its_script_into_the_run_list(self):
        data_dir = self.make_data_dir()
        program = self.start_program(data_dir)
        program.show_page_of("按钮_高级脚本编辑器")
        program.press("按钮_高级脚本编辑器")
        program.window(ADVANCED_EDITOR_TITLE)
        program.type_into("编辑框_延时", "250", ADVANCED_EDITOR_TITLE)
        program.type_into("编辑框_发送文本", "abc", ADVANCED_EDITOR_TITLE)
        program.press("按钮_插入", ADVANCED_EDITOR_TITLE)
        lines = ["文本:abc", "延时:250"]
        wait_for_rows(program, lines, ADVANCED_EDITOR_TITLE)

        program.press("按钮_调试", ADVANCED_EDITOR_TITLE)
        program.show_page_of("超级列表框_脚本")
        expected = ["1", "文本:abc", "2", "延时:250"]
        wait_until(lambda: script_rows(program) == expected, 15, "the run list to show the edited rows",
                   describe=lambda: f"rows: {script_rows(program)}")
