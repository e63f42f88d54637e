"""A private desktop for one test class: Xvfb, optionally openbox, a D-Bus session bus and the
accessibility bus, each started here and ended here.

Every process of the session runs in one process group led by a small watchdog shell, which ends
the whole group if the test runner dies without cleaning up. Every process also carries a marker
variable in its environment, so the end of the session can prove that nothing it started (even a
process that left the group) is still running.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from waiting import wait_until

MARKER = "QINGSUO_GUI_SESSION"
AT_SPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Variables of the caller's desktop that must not leak into the private one.
_FOREIGN_VARIABLES = (
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "SESSION_MANAGER", "QINGSUO_HOME", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
)


class SessionError(RuntimeError):
    pass


def _read_line(stream, timeout, what):
    """Reads one line from a pipe within timeout seconds."""
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise SessionError(f"{what}: nothing within {timeout} s")
    line = stream.readline()
    if not line:
        raise SessionError(f"{what}: the pipe closed without an answer")
    return line.decode().strip()


class DesktopSession:
    def __init__(self, window_manager=None, screen="1280x1024x24"):
        if window_manager not in (None, "", "openbox"):
            raise ValueError(f"unknown window manager {window_manager!r}")
        self.window_manager = window_manager or None
        self.screen = screen
        self.root = None
        self.env = None
        self.display = None
        self.accessibility_bus = None
        self._leader = None
        self._processes = []  # (name, Popen), in start order

    # --- start ---------------------------------------------------------------------------------

    def start(self):
        self.root = tempfile.mkdtemp(prefix="qingsuo-gui-")
        runtime = os.path.join(self.root, "runtime")
        os.mkdir(runtime, 0o700)
        os.chmod(runtime, 0o700)  # the mode of mkdir is reduced by the umask
        env = {k: v for k, v in os.environ.items() if k not in _FOREIGN_VARIABLES}
        env.update({
            MARKER: self.root,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": self._folder("config"),
            "XDG_CACHE_HOME": self._folder("cache"),
            "XDG_DATA_HOME": self._folder("share"),
            "GSETTINGS_BACKEND": "memory",  # no dconf service started on the private bus
            "NO_AT_BRIDGE": "0",
        })
        self.env = env
        try:
            self._start_leader()
            self._start_xvfb()
            if self.window_manager == "openbox":
                self._start_openbox()
            self._start_dbus()
            self._start_accessibility_bus()
        except BaseException:
            self.stop()
            raise
        return self

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def _start_leader(self):
        # Leads the process group; when the runner goes away its stdin reaches end of file and it
        # takes the whole group with it.
        self._leader = subprocess.Popen(
            ["/bin/sh", "-c", "read _ignored; kill -TERM 0"],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            process_group=0, env=self.env)

    def spawn(self, name, argv, env=None, **popen_args):
        """Starts a process of the session (in its process group, with its environment)."""
        popen_args.setdefault("stdin", subprocess.DEVNULL)
        popen_args.setdefault("stdout", subprocess.DEVNULL)
        popen_args.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=env if env is not None else self.env,
                                   process_group=self._leader.pid, **popen_args)
        self._processes.append((name, process))
        return process

    def _start_xvfb(self):
        if shutil.which("Xvfb") is None:
            raise SessionError("Xvfb is not installed (scripts/install-deps installs it)")
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.root, "xvfb.log"), "wb")
        try:
            xvfb = self.spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                       "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=log, stderr=log)
        finally:
            os.close(write_end)
            log.close()
        with os.fdopen(read_end, "rb") as stream:
            try:
                number = _read_line(stream, 15, "Xvfb's display number")
            except SessionError as error:
                raise SessionError(f"{error}; Xvfb exited with {xvfb.poll()}; log: {self._log('xvfb.log')}")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display

    def _start_openbox(self):
        if shutil.which("openbox") is None:
            raise SessionError("openbox is not installed (scripts/install-deps installs it)")
        log = open(os.path.join(self.root, "openbox.log"), "wb")
        self.spawn("openbox", ["openbox", "--sm-disable"], stdout=log, stderr=log)
        log.close()

        def managed():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True, timeout=5).stdout
            return "window id" in out

        wait_until(managed, 15, "openbox to manage the screen", describe=lambda: self._log("openbox.log"))

    def _start_dbus(self):
        address = "unix:path=" + os.path.join(self.env["XDG_RUNTIME_DIR"], "bus")
        bus = self.spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         "--address=" + address, "--print-address=1"],
                         stdout=subprocess.PIPE)
        printed = _read_line(bus.stdout, 15, "the session bus address")
        bus.stdout.close()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed

    def _start_accessibility_bus(self):
        if not os.access(AT_SPI_LAUNCHER, os.X_OK):
            raise SessionError(f"{AT_SPI_LAUNCHER} is missing (at-spi2-core; scripts/install-deps)")
        log = open(os.path.join(self.root, "at-spi.log"), "wb")
        self.spawn("at-spi-bus-launcher", [AT_SPI_LAUNCHER, "--launch-immediately"], stdout=log, stderr=log)
        log.close()

        def owned():
            # Ask the bus itself: a direct call to org.a11y.Bus would start a second launcher.
            out = self._dbus_send("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
            return "boolean true" in out

        wait_until(owned, 15, "the accessibility bus launcher", describe=lambda: self._log("at-spi.log"))
        out = self._dbus_send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        address = out.split('string "', 1)[1].rsplit('"', 1)[0] if 'string "' in out else ""
        if not address:
            raise SessionError(f"the accessibility bus has no address: {out!r}")
        # Kept for diagnostics only: the clients find the bus through the session bus as a
        # desktop's clients do (with AT_SPI_BUS_ADDRESS set, the Qt bridge never shows up).
        self.accessibility_bus = address

    def _dbus_send(self, *args):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", *args], env=self.env,
                                capture_output=True, text=True, timeout=10)
        return result.stdout

    def _log(self, name):
        try:
            with open(os.path.join(self.root, name), "rb") as log:
                return log.read().decode(errors="replace")[-2000:] or "(empty)"
        except OSError:
            return "(no log)"

    def export(self):
        """Makes this process a client of the session (the AT-SPI library reads the environment
        once, when it is first used)."""
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]

    # --- stop ----------------------------------------------------------------------------------

    def stop(self):
        """Ends every process of the session and returns a list of the ones that had to be hunted
        down after the group was gone (empty when all went as they should)."""
        for name, process in reversed(self._processes):
            _end(process)
        self._processes.clear()
        if self._leader is not None:
            try:
                os.killpg(self._leader.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            _end(self._leader)
            self._leader = None
        leftovers = []
        if self.root is not None:
            leftovers = self.wait_for_no_leftovers(15)  # a keeper of lent keycodes lives 5 s
            for pid, command in leftovers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None
        return leftovers

    def leftovers(self):
        """Processes still running with this session's marker: (pid, command line)."""
        return marked_processes(self.root) if self.root else []

    def wait_for_no_leftovers(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            found = self.leftovers()
            if not found or time.monotonic() >= deadline:
                return found
            time.sleep(0.05)


def _end(process, grace=5):
    if process.poll() is None:
        try:
            process.terminate()
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(grace)
    for stream in (process.stdin, process.stdout, process.stderr):
        if stream is not None:
            stream.close()


def marked_processes(root):
    """Every live process whose environment carries MARKER=root, except zombies."""
    needle = f"{MARKER}={root}".encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if b"\0" + needle not in b"\0" + environ.read():
                    continue
            with open(f"/proc/{entry}/stat", "rb") as stat:
                if stat.read().rsplit(b")", 1)[1].split()[0] == b"Z":
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        found.append((int(entry), command))
    return found
