"""Polling with a deadline: every wait in the GUI tests names what it waited for."""

import time


class Abort(Exception):
    """Raised by a condition when waiting longer is pointless (the process died)."""


class WaitTimeout(AssertionError):
    """A condition did not come true in time; the message says which and what was seen last."""


def wait_until(condition, timeout, what, interval=0.05, describe=None):
    """Calls condition() until it returns a true value and returns that value.

    Exceptions raised by condition count as "not yet" (a window half built answers with errors),
    and the last one is named in the failure; Abort ends the wait at once. describe() may add what the state was at the end.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last_error = None
        except Abort:
            raise
        except Exception as error:  # noqa: BLE001 - any failure of a probe means "not yet"
            last_error = error
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:g} s waiting for {what}"
            if last_error is not None:
                message += f" (last error: {type(last_error).__name__}: {last_error})"
            if describe is not None:
                try:
                    message += f"; {describe()}"
                except Exception as error:  # noqa: BLE001
                    message += f"; (no description: {error})"
            raise WaitTimeout(message)
        time.sleep(interval)


def holds(condition, seconds):
    """True when condition() stays true for the whole time (checked every 50 ms)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(0.05)
    return condition()
