#!/usr/bin/python3
"""Runs inside a terminal window and writes what the terminal hands it, one line each, to a
file: ready, clicked (a mouse button press the terminal reported), text CONTENT (what was
typed so far), key Return.

Usage: terminal_reader.py REPORT_FILE
"""

import os
import sys
import termios
import tty

report = open(sys.argv[1], "a", encoding="utf-8", buffering=1)
tty.setraw(0, termios.TCSANOW)
# Asks the terminal to report mouse button presses and releases as ESC [ M b x y.
os.write(1, b"\x1b[?1000h")
report.write("ready\n")
text = b""
pending = b""
while True:
    chunk = os.read(0, 1024)
    if not chunk:
        break
    pending += chunk
    while pending:
        if pending.startswith(b"\x1b[M"):
            if len(pending) < 6:
                break
            if pending[3] & 3 != 3:  # 3 is the release
                report.write("clicked\n")
            pending = pending[6:]
        elif pending[:1] == b"\x1b" and len(pending) < 3 and b"\x1b[M".startswith(pending):
            break  # the rest of the sequence is still coming
        elif pending[:1] in (b"\r", b"\n"):
            report.write("key Return\n")
            pending = pending[1:]
        else:
            text += pending[:1]
            pending = pending[1:]
            try:
                report.write(f"text {text.decode()}\n")
            except UnicodeDecodeError:
                pass  # a character whose other bytes are still coming
