"""Listening to what a program tells accessibility tools: the events of one process, collected
while the listener is registered. Events arrive only while the caller waits in `wait_for`,
which runs the accessibility library's event loop."""

import time

import accessibility as ax


class AccessibleEvents:
    def __init__(self, pid, *event_types):
        self.pid = pid
        self.events = []  # (type, source role, source name, source description)
        self._types = event_types
        self._pyatspi = ax._atspi()
        self._pyatspi.Registry.registerEventListener(self._heard, *event_types)

    def close(self):
        self._pyatspi.Registry.deregisterEventListener(self._heard, *self._types)

    def _heard(self, event):
        try:
            source = event.source
            if source is None or source.get_process_id() != self.pid:
                return
            self.events.append((event.type, ax.role(source), source.name, source.description))
        except Exception:  # noqa: BLE001 - a source that went away meanwhile says nothing
            pass

    def pump(self):
        from gi.repository import GLib  # noqa: PLC0415 - loaded with pyatspi

        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait_for(self, predicate, timeout, what):
        """Runs the event loop until predicate(events) holds."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            if predicate(self.events):
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}; heard {self.events[-20:]}")
            time.sleep(0.02)
