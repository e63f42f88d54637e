"""The program under test as a process of the private desktop: started with accessibility on,
its output kept in files so a failure can show what it printed."""

import os
import subprocess

PROGRAM_ENVIRONMENT = {
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",  # the Qt bridge registers without a screen reader
    "QT_QPA_PLATFORM": "xcb",
    "QINGSUO_UPDATE_URL": "",  # no update notice: the tests never reach the network
}


class ProgramProcess:
    def __init__(self, session, argv, name="qingsuo", extra_env=None, cwd=None):
        self.session = session
        self.argv = list(argv)
        self.name = name
        index = sum(1 for entry in os.listdir(session.root) if entry.startswith(name + "."))
        self.stdout_path = os.path.join(session.root, f"{name}.{index}.out")
        self.stderr_path = os.path.join(session.root, f"{name}.{index}.err")
        env = dict(session.env)
        env.update(PROGRAM_ENVIRONMENT)
        for key, value in (extra_env or {}).items():  # None removes a variable
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = session.spawn(name, self.argv, env=env, stdout=out, stderr=err, cwd=cwd)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def returncode(self):
        return self.process.poll()

    def wait(self, timeout):
        """The exit status, or an assertion error naming what the program printed."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} still runs after {timeout} s; {self.report()}") from None

    def stop(self, grace=5):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(grace)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(grace)

    def kill(self, timeout=10):
        """Ends the process at once (SIGKILL), as a crash would; its windows go with its connection."""
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout)

    def stderr(self):
        return _read(self.stderr_path)

    def stdout(self):
        return _read(self.stdout_path)

    def report(self):
        status = self.process.poll()
        state = "still running" if status is None else f"exit status {status}"
        return (f"{self.name} ({' '.join(self.argv)}) {state}; its standard error:\n"
                f"{_tail(self.stderr()) or '(empty)'}\nits standard output:\n{_tail(self.stdout()) or '(empty)'}")


def _read(path):
    try:
        with open(path, "rb") as stream:
            return stream.read().decode(errors="replace")
    except OSError:
        return ""


def _tail(text, limit=4000):
    return text if len(text) <= limit else "...\n" + text[-limit:]
