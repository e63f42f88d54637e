"""Titles, control names and captions the tests look for, as the user sees them."""

MAIN_TITLE = "青梭1.173 免费版"
MAIN_CLASS = "TXGuiFoundation"
DEBUG_TITLE = "青梭调试信息窗口"
ADVANCED_EDITOR_TITLE = "青梭高级脚本编辑器"

TAB_CONTROL = "选择夹1"
TAB_CAPTIONS = [" 脚本", " 找色", " 找图", "脚本编辑", " 设置", "工具"]
SCRIPT_PAGE, COLOUR_PAGE, PICTURE_PAGE, EDIT_PAGE, SETTINGS_PAGE, TOOLS_PAGE = TAB_CAPTIONS

STATUS = "标签_状态"
LOG = "编辑框_日志"
WELCOME_START = "     欢迎使用青梭!"
SCRIPT_ENDED = "  脚本结束"
SCRIPT_RUNNING = "  脚本运行中..."
SAVED = "  保存成功"

# Controls by the page that shows them.
PAGE_OF = {
    "按钮_脚本开始停止": SCRIPT_PAGE, "单选框_循环次": SCRIPT_PAGE, "编辑框_循环次": SCRIPT_PAGE,
    "单选框_循环秒": SCRIPT_PAGE, "编辑框_循环秒": SCRIPT_PAGE, "单选框_无限循环": SCRIPT_PAGE,
    "超级列表框_脚本": SCRIPT_PAGE, "按钮_导入脚本": SCRIPT_PAGE,
    "选择框_找色条件1": COLOUR_PAGE, "编辑框_找色脚本名1": COLOUR_PAGE, "组合框_找色键盘触发1": COLOUR_PAGE,
    "选择框_找色条件2": COLOUR_PAGE, "编辑框_找色时间间隔": COLOUR_PAGE, "编辑框_找色循环1": COLOUR_PAGE,
    "编辑框_偏移X": PICTURE_PAGE, "编辑框_偏移Y": PICTURE_PAGE,
    "组合框_鼠标模式": SETTINGS_PAGE, "组合框_键盘模式": SETTINGS_PAGE, "组合框_文本模式": SETTINGS_PAGE,
    "组合框_色图模式": SETTINGS_PAGE, "编辑框_找色相似度": SETTINGS_PAGE, "编辑框_找图相似度": SETTINGS_PAGE,
    "编辑框_方向": SETTINGS_PAGE,
    "编辑框_坐标X": EDIT_PAGE, "编辑框_坐标Y": EDIT_PAGE, "组合框_鼠标操作": EDIT_PAGE, "编辑框_延时": EDIT_PAGE,
    "组合框_键盘操作": EDIT_PAGE, "组合框_控制": EDIT_PAGE, "组合框_控制2": EDIT_PAGE, "按钮_插入": EDIT_PAGE,
    "按钮_保存脚本": EDIT_PAGE, "按钮_高级脚本编辑器": EDIT_PAGE, "超级列表框_脚本编辑": EDIT_PAGE,
    "按钮1": TOOLS_PAGE, "按钮_截图": TOOLS_PAGE,
}
