#!/usr/bin/env python3
"""Checks that control names have one home: src/core/control_names.h.

A control's name (按钮_开始, 编辑框_找色触发条件1 ...) is its widget's objectName, what the
settings file and the scripts reach it by, and what the end-to-end tests look it up by; a typo
in it fails only at run time. So:
  - each declaration of control_names.h has the name itself as its identifier;
  - each declared name is used by a window table (src/core/windows/), else it is dead or
    misspelt;
  - src/ outside control_names.h and the tables writes no control name as a literal: it uses
    the symbol (control::按钮_开始) or the condition-row builder (control::ConditionControl);
  - the C++ tests and the end-to-end tests (tests/e2e, Python and shell), which may keep
    literals, write only names that a table holds; a C++ test of the machinery that makes up
    windows of its own says so with the comment "check_control_names: own controls".
The names of the tables are the literals of src/core/windows/*.cpp that look like control
names, the declared names those tables use, and the names of the condition-row builder (its
parts, monitor words and condition count are read from control_names.h).

Usage: check_control_names.py SOURCE_ROOT. Prints each fault as file:line and exits 1.
"""
import io
import os
import re
import sys
import tokenize

HEADER = "src/core/control_names.h"
TABLES = "src/core/windows"
DECLARATION = re.compile(r'^\s*inline constexpr char (\w+)\[\] = "([^"]*)";')
DECLARATION_START = re.compile(r"^\s*inline constexpr char\b")
# The kinds of control a name starts with (see control_builders.h), longest first so that
# 透明标签 is not read as 标签.
KINDS = ("按钮", "编辑框", "组合框", "选择框", "单选框", "超级列表框", "图片框", "选择夹", "富文本框", "时钟", "标签",
         "透明标签", "分组框", "外形框", "画板", "超文本浏览框", "气球提示框", "通用对话框")
KIND = "|".join(sorted(KINDS, key=len, reverse=True))
# A kind, then "_" and more or a digit: 按钮_开始, 标签12. A bare kind ("编辑框_") is a piece
# that code joins into a name, and a window's name (选择框窗口) does not look like one.
LOOKS_LIKE_NAME = re.compile(r"^(?:%s)(?:_\w|\d)\w*$" % KIND)
NAME_IN_TEXT = re.compile(r"(?<!\w)(?:%s)(?:_\w|\d)\w*" % KIND)
# A C++ test that builds windows of its own says so with this comment; its names are not the
# program's.
OWN_CONTROLS = "check_control_names: own controls"
PART = re.compile(r'\{ConditionPart::\w+, "([^"]+)", "([^"]+)"\}')


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def cpp_literals(text):
    """Yields (line, value) for each ordinary string literal of C++ source outside comments and
    #include lines."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c == "#" and re.match(r"#\s*include", text[i:i + 20]):
            i = text.find("\n", i) if "\n" in text[i:] else n
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            yield line, text[open_paren + 1:end - len(delimiter) - 2]
            line += text.count("\n", i, end)
            i = end
        elif c == "'" and not (i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield line, text[i + 1:j]
            i = j + 1
        else:
            i += 1


def python_strings(text):
    """Yields (line, value) for each string of a Python file (f-strings: their text parts)."""
    for token in tokenize.generate_tokens(io.StringIO(text).readline):
        if token.type == tokenize.STRING or token.type == getattr(tokenize, "FSTRING_MIDDLE", -1):
            yield token.start[0], token.string


def shell_words(text):
    """Yields (line, text) for each line of a shell script without its comment."""
    for number, line in enumerate(text.split("\n"), 1):
        yield number, re.sub(r"(^|\s)#.*$", "", line)


def header_facts(root):
    """The declarations (line, identifier, value) and the condition-row builder's names."""
    text = read(os.path.join(root, HEADER))
    declarations = []
    for number, line in enumerate(text.split("\n"), 1):
        match = DECLARATION.match(line)
        if match:
            declarations.append((number, match.group(1), match.group(2)))
        elif DECLARATION_START.match(line):
            declarations.append((number, None, line.strip()))
    count = re.search(r"kConditionCount = (\d+);", text)
    words = re.search(r"kMonitorWords\[\] = \{([^}]*)\}", text)
    composed = set()
    if count and words:
        for kind, purpose in PART.findall(text):
            for word in re.findall(r'"([^"]+)"', words.group(1)):
                for n in range(1, int(count.group(1)) + 1):
                    composed.add(f"{kind}{word}{purpose}{n}")
    return declarations, composed


def files_under(root, folder, endings):
    for here, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for file in sorted(files):
            if file.endswith(endings):
                yield os.path.relpath(os.path.join(here, file), root)


def check(root):
    faults = []
    declarations, composed = header_facts(root)
    declared = {}
    for number, identifier, value in declarations:
        if identifier is None:
            faults.append(f"{HEADER}:{number}: not a declaration of the form inline constexpr char NAME[] = \"NAME\";")
        elif identifier != value:
            faults.append(f'{HEADER}:{number}: {identifier} is declared as "{value}": the identifier must be the name')
        else:
            declared[identifier] = number

    # What the tables hold, and which declared names they use.
    table_names = set(composed)
    used_by_tables = set()
    for path in files_under(root, TABLES, (".cpp", ".h")):
        text = read(os.path.join(root, path))
        for _, value in cpp_literals(text):
            if LOOKS_LIKE_NAME.match(value):
                table_names.add(value)
                used_by_tables.add(value)
        used_by_tables.update(re.findall(r"\bcontrol::(\w+)", text))
    for name, number in declared.items():
        if name in used_by_tables:
            table_names.add(name)
        else:
            faults.append(f"{HEADER}:{number}: {name} is declared but no window table uses it")

    # src/: symbols only.
    for path in files_under(root, "src", (".cpp", ".h")):
        if path == HEADER or path.startswith(TABLES + "/"):
            continue
        for number, value in cpp_literals(read(os.path.join(root, path))):
            if value in table_names or LOOKS_LIKE_NAME.match(value):
                use = f"control::{value}" if value in declared else "a symbol of control_names.h"
                faults.append(f'{path}:{number}: the control name "{value}" is written as a literal; use {use}')

    # The tests: literals allowed, but only names of the tables.
    def unknown(path, number, value):
        faults.append(f'{path}:{number}: "{value}" looks like a control name but no window table holds it')

    e2e = os.path.join("tests", "e2e") + os.sep
    for path in files_under(root, "tests", (".cpp", ".h")):
        if path.startswith(e2e):
            continue  # the Qt application the end-to-end tests drive has controls of its own
        text = read(os.path.join(root, path))
        if OWN_CONTROLS in text:
            continue  # a test of the machinery, on windows it makes up
        for number, value in cpp_literals(text):
            if LOOKS_LIKE_NAME.match(value) and value not in table_names:
                unknown(path, number, value)
    for path in files_under(root, os.path.join("tests", "e2e"), (".py", ".sh")):
        text = read(os.path.join(root, path))
        pieces = python_strings(text) if path.endswith(".py") else shell_words(text)
        for number, piece in pieces:
            for match in NAME_IN_TEXT.finditer(piece):
                name = match.group(0)
                rest = piece[match.end():]
                # f"编辑框_找色触发条件{n}" and "...%d" % n end a name with its condition's digit.
                if rest[:1] in ("{", "%", "$") and any(
                        t.startswith(name) and t[len(name):].isdigit() for t in table_names):
                    continue
                if name not in table_names:
                    unknown(path, number, name)
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("control names: every name declared once, used by a table, and written nowhere else in src/")


if __name__ == "__main__":
    main()
