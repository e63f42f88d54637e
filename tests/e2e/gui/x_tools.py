"""The X side of the desktop: window lists, WM_CLASS, and real pointer and keyboard input
through xdotool (XTest), the way a user's hands reach the program."""

import re
import subprocess

from waiting import wait_until


class XTools:
    def __init__(self, env, probe=None, managed=False):
        self.env = env
        self.managed = managed  # a window manager runs: raising goes through it
        self.probe = probe  # the end-to-end probe: client geometry and held inputs as X sees them

    def run(self, *args, timeout=15, check=True):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args, **kwargs):
        return self.run("xdotool", *args, **kwargs)

    def windows_named(self, title, visible_only=True):
        """X ids of the windows whose title is exactly title."""
        args = ["search"]
        if visible_only:
            args.append("--onlyvisible")
        args += ["--name", "^" + re.escape(title) + "$"]
        out = self.xdotool(*args, check=False)
        return [int(line) for line in out.split()]

    def window_name(self, window):
        return self.xdotool("getwindowname", str(window), check=False).rstrip("\n")

    def visible_windows(self):
        """{X id: title} of every mapped window that has a title."""
        out = self.xdotool("search", "--onlyvisible", "--name", ".", check=False)
        return {int(line): self.window_name(int(line)) for line in out.split()}

    def wm_class(self, window):
        """(instance, class) of WM_CLASS."""
        out = self.run("xprop", "-id", str(window), "WM_CLASS")
        found = re.findall(r'"((?:[^"\\]|\\.)*)"', out)
        if len(found) != 2:
            raise AssertionError(f"no WM_CLASS on window {window}: {out.strip()}")
        return tuple(found)

    def geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen. Asked of the probe:
        under a window manager xdotool's answer is off by the frame."""
        out = self.run(self.probe, "geometry", str(window))
        return tuple(int(value) for value in out.split())

    def screen_size(self):
        """(width, height) of the screen."""
        width, height = self.xdotool("getdisplaygeometry").split()
        return int(width), int(height)

    def top_level(self, window):
        """The window's ancestor that is a child of the root: under a window manager the frame it
        put around the window, without one the window itself."""
        current = window
        while True:
            out = self.run("xwininfo", "-children", "-id", str(current))
            root = int(re.search(r"Root window id: (0x[0-9a-fA-F]+)", out).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-fA-F]+)", out).group(1), 16)
            if parent == root:
                return current
            current = parent

    def outer_box(self, window):
        """(x, y, width, height) of the window on the screen, its border included."""
        out = self.run("xwininfo", "-id", str(window))
        values = {key: int(value) for key, value in re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", out, re.M)}
        border = values["Border width"]
        return (values["Absolute upper-left X"] - border, values["Absolute upper-left Y"] - border,
                values["Width"] + 2 * border, values["Height"] + 2 * border)

    def top_level_box(self, window):
        """Where the window shows as a whole: the outer box of its top-level ancestor (the frame
        under a window manager)."""
        return self.outer_box(self.top_level(window))

    def capture(self, box):
        """What the screen shows in box (x, y, width, height): a list of rows of RRGGBB texts."""
        x, y, width, height = box
        rows = self.run(self.probe, "capture", str(x), str(y), str(width), str(height)).split()
        if len(rows) != height or any(len(row) != 6 * width for row in rows):
            raise AssertionError(f"the capture of {box} came back with {len(rows)} rows")
        return [[row[i:i + 6] for i in range(0, len(row), 6)] for row in rows]

    def held(self):
        """The keys and pointer buttons X reports down ("key NAME", "button N")."""
        return [line for line in self.run(self.probe, "held").splitlines() if line.strip()]

    def close(self, window):
        """Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does."""
        self.run(self.probe, "close", str(window))

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def move_to(self, x, y):
        """Moves the pointer and waits until X reports it there (xdotool's own --sync waits
        forever when the pointer is already in place)."""
        self.xdotool("mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), 10, f"the pointer at ({x}, {y})",
                   describe=lambda: f"it is at {self.pointer()}")

    def click_at(self, x, y, button=1):
        self.move_to(x, y)
        self.xdotool("click", str(button))

    def click_box(self, box, button=1):
        x, y, width, height = box
        self.click_at(x + width // 2, y + height // 2, button)

    def drag(self, start, end, button=1):
        """Presses at start, moves in a few steps to end and releases there."""
        self.move_to(*start)
        self.xdotool("mousedown", str(button))
        steps = 4
        for step in range(1, steps + 1):
            self.move_to(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)
        self.xdotool("mouseup", str(button))

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", "--", text)

    def raise_window(self, window):
        """Brings the window to the top, so a click at its place reaches it and not a window
        that overlaps it (the debug window overlaps the main window's top left)."""
        if self.managed:
            self.xdotool("windowactivate", "--sync", str(window))
        else:
            self.xdotool("windowraise", str(window))
            self.run("xwininfo", "-root", "-children")  # a round trip: the raise is done
