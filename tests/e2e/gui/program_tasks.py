"""Tasks that take a user several steps: importing a script through the file dialog, binding a
window by dragging the target icon onto it, and reading the run log."""

import re

import accessibility as ax
from program_names import DEBUG_TITLE, LOG, MAIN_TITLE, SAVED
from waiting import wait_until

LOG_LINE = re.compile(r"^(\d{1,2})时(\d{1,2})分(\d{1,2})秒:(.*)$")

# A config.ini for a run in the background (mouse and keyboard events sent to the window), one pass.
BACKGROUND_ONE_PASS = "\n".join([
    "[鼠标模式]", "模式=1", "[键盘模式]", "模式=1", "[文本模式]", "模式=0",
    "[循环次数]", "选择=1", "次数=1", "[循环时间]", "选择=0", "[无限循环]", "选择=0", "",
])


def script_rows(program, name="超级列表框_脚本"):
    """The texts of the cells of a script list, row by row in reading order."""
    table = program.control(name)
    return [accessible.name for accessible in ax.descendants(table)
            if ax.role(accessible) in ("table cell", "list item") and accessible.name]


def import_script(program, file_name, button="按钮_导入脚本"):
    """Presses the import button, types file_name into the file dialog and confirms with Return;
    returns once the dialog has closed."""
    return _through_file_dialog(program, button, file_name, MAIN_TITLE, "a file dialog to open")


def save_script(program, file_name, button="按钮_保存脚本", window=MAIN_TITLE):
    """Presses the save button of window, types file_name into the file dialog, confirms with
    Return and answers the message that says the list was saved."""
    _through_file_dialog(program, button, file_name, window, "a file dialog to save")
    answer_message_box(program, SAVED)


def _through_file_dialog(program, button, file_name, window, what):
    before = set(program.windows())
    if window == MAIN_TITLE:
        program.show_page_of(button)
    program.press(button, window)
    dialog = program.new_window(before, what, timeout=15)
    dialog_window = program.window(dialog)
    # The file name box has the focus when the dialog opens; clicking into it makes sure of it.
    box = next((accessible for accessible in ax.descendants(dialog_window)
                if ax.role(accessible) == "text" and "EditableText" in accessible.get_interfaces()), None)
    if box is not None:
        program.x.click_box(ax.extents(box))
    program.x.key("ctrl+a")
    # xdotool can drop characters the keyboard lacks when the machine is busy: names typed here
    # are best kept to ASCII.
    program.x.type_text(file_name)
    program.x.key("Return")
    program.window_gone(dialog, timeout=15)
    return dialog


def held_handle(program):
    return program.text("标签_窗口句柄")


def shows_handle(text, window):
    """The handle label names window, in decimal or hexadecimal."""
    numbers = re.findall(r"0[xX][0-9a-fA-F]+|\d+", text)
    return any(int(number, 0) == window for number in numbers)


def pick_window(program, window, while_held=None):
    """Drags the target icon (图片框1) onto the window and lets go once the handle label names
    it, as a user picks a window; while_held() runs before the button is let go."""
    program.raise_window()
    icon = ax.extents(program.control("图片框1"))
    x, y, width, height = program.x.geometry(window)
    start = (icon[0] + icon[2] // 2, icon[1] + icon[3] // 2)
    over = (x + width // 2, y + height // 2)
    program.x.move_to(*start)
    program.x.xdotool("mousedown", "1")
    try:
        for step in range(1, 5):
            program.x.move_to(start[0] + (over[0] - start[0]) * step // 4, start[1] + (over[1] - start[1]) * step // 4)
        program.wait_for_text("标签_窗口句柄", lambda text: shows_handle(text, window), f"the window {window}")
        if while_held is not None:
            while_held()
    finally:
        program.x.xdotool("mouseup", "1")


def bind(program, window):
    """Picks the window and presses 绑定; returns once the bind button is disabled (bound)."""
    pick_window(program, window)
    button = program.control("按钮_绑定")
    ax.press(button)
    wait_until(lambda: not ax.enabled(button), 10, "按钮_绑定 to be disabled (bound)",
               describe=lambda: f"status: {program.text('标签_状态')!r}")


def log_messages(program):
    """The messages of the run log in the debug window, time stamps checked and taken off."""
    messages = []
    for line in program.text(LOG, DEBUG_TITLE).replace("\r\n", "\n").split("\n"):
        if not line:
            continue
        match = LOG_LINE.match(line)
        if match is None:
            raise AssertionError(f"a log line without its time of day: {line!r}")
        messages.append(match.group(4))
    return messages


def wait_for_log(program, message, timeout=30):
    return wait_until(lambda: message in log_messages(program), timeout, f"the log line {message!r}",
                      describe=lambda: f"log: {log_messages(program)[-10:]}")


def wait_for_status(program, text, timeout=30):
    return program.wait_for_text("标签_状态", lambda shown: shown == text, repr(text), MAIN_TITLE, timeout)


def message_box(program, text, timeout=10):
    """The message box saying text (its accessible name), once it shows."""
    return program.window(text, timeout)


def answer_message_box(program, text):
    """Presses the only button (OK) of the message box saying text and waits for it to close."""
    box = message_box(program, text)
    buttons = [accessible for accessible in ax.descendants(box) if ax.role(accessible) == "push button"]
    if len(buttons) != 1:
        raise AssertionError(f"the message box {text!r} has {len(buttons)} buttons")
    ax.press(buttons[0])
    program.window_gone(text)
