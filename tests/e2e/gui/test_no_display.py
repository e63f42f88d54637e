"""Without a display the program cannot show a window: it says so on standard error and ends
with status 1, before it creates or writes anything in its data folder."""

import os
import subprocess

from gui_case import DesktopTestCase
from program_process import PROGRAM_ENVIRONMENT


class NoDisplayTest(DesktopTestCase):
    needs_desktop = False

    def run_without_display(self, data_dir, extra_env=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QINGSUO_HOME")}
        env.update(PROGRAM_ENVIRONMENT)
        env.update(extra_env or {})
        return subprocess.run([self.config.program, "--data-dir", data_dir], env=env, capture_output=True,
                              timeout=30, stdin=subprocess.DEVNULL)

    def test_no_display_is_an_error_and_nothing_is_written(self):
        # An empty data folder, and one that already holds settings and a script: neither changes.
        cases = {
            "empty": {},
            "filled": {"config.ini": "[鼠标模式]\r\n模式=1\r\n".encode("gb18030"),
                       "脚本/a.txt": "延时:10\r\n".encode("gb18030")},
        }
        for case, files in cases.items():
            with self.subTest(case=case):
                data_dir = self.make_data_dir()
                for name, content in files.items():
                    os.makedirs(os.path.dirname(os.path.join(data_dir, name)), exist_ok=True)
                    with open(os.path.join(data_dir, name), "wb") as stream:
                        stream.write(content)
                before = snapshot(data_dir)
                result = self.run_without_display(data_dir)
                self.assertEqual(result.returncode, 1, result.stderr.decode(errors="replace"))
                self.assertNotEqual(result.stderr.strip(), b"", "the reason goes to standard error")
                self.assertEqual(snapshot(data_dir), before, "the data folder stays as it was")

    def test_an_unreachable_display_is_an_error_too(self):
        data_dir = self.make_data_dir()
        # A display number nothing listens on (the socket folder has no such entry).
        number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        result = self.run_without_display(data_dir, {"DISPLAY": f":{number}"})
        self.assertEqual(result.returncode, 1, result.stderr.decode(errors="replace"))
        self.assertNotEqual(result.stderr.strip(), b"")
        self.assertEqual(snapshot(data_dir), {})


def snapshot(folder):
    """{relative path: bytes, or None for a folder} of everything under folder."""
    found = {}
    for parent, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(parent, name), folder)] = None
        for name in files:
            path = os.path.join(parent, name)
            with open(path, "rb") as stream:
                found[os.path.relpath(path, folder)] = stream.read()
    return found
