"""Reading and driving the program's widgets through AT-SPI, as a screen reader would.

Every control of the program carries its control name (按钮_保存, 编辑框_日志, ...) as its
accessible description; its accessible name is its caption or the label beside it. Top-level
windows are the application's children, named by their titles.

pyatspi is imported on first use: it reads the session's environment once, so the test fixture
must have exported the private desktop before the first call.
"""

import collections

from waiting import wait_until

_pyatspi = None


def _atspi():
    global _pyatspi
    if _pyatspi is None:
        import pyatspi  # noqa: PLC0415 - see the module comment

        _pyatspi = pyatspi
    return _pyatspi


def find_application(pid):
    """The accessible application of process pid, or None while it has not registered."""
    desktop = _atspi().Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def application(pid, timeout):
    return wait_until(lambda: find_application(pid), timeout, f"process {pid} to appear on the accessibility bus")


def windows(app):
    """The application's top-level windows that are showing, as {title: accessible}."""
    found = {}
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        if window is not None and _showing(window):
            found.setdefault(window.name, window)
    return found


def showing(accessible):
    """True while the control is on the screen: not hidden, its page in front."""
    return accessible.getState().contains(_atspi().STATE_SHOWING)


def _showing(accessible):
    states = accessible.getState()
    return states.contains(_atspi().STATE_SHOWING) or states.contains(_atspi().STATE_VISIBLE)


def window(app, title, timeout):
    return wait_until(lambda: windows(app).get(title), timeout, f"the window {title!r}",
                      describe=lambda: f"windows shown: {sorted(windows(app))}")


def descendants(accessible):
    """Depth first, the accessible itself first."""
    stack = [accessible]
    while stack:
        current = stack.pop()
        yield current
        for index in range(current.childCount - 1, -1, -1):
            child = current.getChildAtIndex(index)
            if child is not None:
                stack.append(child)


# A walk over the bus costs a round trip per node and per property read (a main window has over
# a thousand nodes: about half a second to walk, as much again to read their names), so what a
# walk found is remembered per container and checked with one call before it is handed out
# again. A window that closes takes its remembered controls with it: the check fails and the
# next search walks afresh.
_control_names = {}  # container -> {control name: accessible}, first in walking order
_found = {}  # (container, what) -> accessible


def _breadth_first(accessible):
    queue = collections.deque([accessible])
    while queue:
        current = queue.popleft()
        yield current
        for index in range(current.childCount):
            child = current.getChildAtIndex(index)
            if child is not None:
                queue.append(child)


def find_control(container, name):
    """The control whose control name (accessible description) is name, or None."""
    remembered = _control_names.get(container, {}).get(name)
    if remembered is not None and _still(lambda: remembered.description == name):
        return remembered
    names = {}
    for accessible in descendants(container):
        names.setdefault(accessible.description, accessible)
    _control_names[container] = names
    return names.get(name)


def _first(container, what, matches):
    """The nearest accessible under container (itself included) for which matches() holds; what
    names the search for remembering its answer. Breadth first: tab bars and lists sit near the
    top of their control, the pages' many controls below."""
    remembered = _found.get((container, what))
    if remembered is not None and _still(lambda: matches(remembered)):
        return remembered
    for accessible in _breadth_first(container):
        if matches(accessible):
            _found[(container, what)] = accessible
            return accessible
    return None


def _still(check):
    try:
        return check()
    except Exception:  # noqa: BLE001 - an object that has gone answers with an error
        return False


def control(app, window_title, name, timeout=10):
    """The control name of the window titled window_title, waiting for both to show."""

    def find():
        shown = windows(app).get(window_title)
        return find_control(shown, name) if shown is not None else None

    return wait_until(find, timeout, f"the control {name} in the window {window_title!r}",
                      describe=lambda: f"windows shown: {sorted(windows(app))}")


def role(accessible):
    return accessible.getRoleName()


def press(accessible):
    """Runs the control's default action (a click on a button, a toggle on a check box)."""
    action = accessible.queryAction()
    names = [action.getName(index).lower() for index in range(action.nActions)]
    for wanted in ("press", "click", "toggle"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    if not names:
        raise AssertionError(f"{accessible.description or accessible.name} has no action")
    return action.doAction(0)


def text(accessible):
    """The text of an edit box (or the caption of a label)."""
    if "Text" in accessible.get_interfaces():
        body = accessible.queryText()
        return body.getText(0, -1)
    return accessible.name


def set_text(accessible, value):
    """Replaces an edit box's text as an assistive tool does (not keystroke by keystroke)."""
    if not accessible.queryEditableText().setTextContents(value):
        raise AssertionError(f"{accessible.description}: the text could not be set")


def insert_at_caret(accessible, value):
    """Inserts value where the caret stands, as an input method commits a composed word."""
    offset = accessible.queryText().caretOffset
    if not accessible.queryEditableText().insertText(offset, value, len(value)):
        raise AssertionError(f"{accessible.description}: the text could not be inserted")


def checked(accessible):
    return accessible.getState().contains(_atspi().STATE_CHECKED)


def enabled(accessible):
    return accessible.getState().contains(_atspi().STATE_ENABLED)


def set_checked(accessible, value, timeout=5):
    if checked(accessible) != value:
        press(accessible)
    wait_until(lambda: checked(accessible) == value, timeout,
               f"{accessible.description} to be {'ticked' if value else 'unticked'}")


def _combo_list(accessible):
    return _first(accessible, "list", lambda child: child is not accessible and role(child) == "list")


def combo_items(accessible):
    """The item texts of a drop-down list, in order."""
    child = _combo_list(accessible)
    return [child.getChildAtIndex(i).name for i in range(child.childCount)] if child is not None else []


def combo_text(accessible):
    """The text of a drop-down list's current item."""
    return accessible.name


def _tab_list(container):
    return _first(container, "page tab list", lambda accessible: role(accessible) == "page tab list")


def tab_captions(container):
    """The captions of the first row of page tabs under container, in order."""
    tabs = _tab_list(container)
    if tabs is None:
        return []
    return [tabs.getChildAtIndex(i).name for i in range(tabs.childCount)
            if role(tabs.getChildAtIndex(i)) == "page tab"]


def current_tab(container):
    """The caption of the page in front (the tab list is named after it)."""
    tabs = _tab_list(container)
    return tabs.name if tabs is not None else None


def tab_bar_view(container):
    """(first x, last x) of the part of the tab bar that shows tabs, and its scroll arrows (left,
    right; None when the tabs fit). The arrows sit over the bar's right end."""
    accessible = _tab_list(container)
    if accessible is not None:
        x, _, width, _ = extents(accessible)
        arrows = sorted((child for child in (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
                         if child is not None and role(child) == "push button"
                         and child.getState().contains(_atspi().STATE_SHOWING)),
                        key=lambda arrow: extents(arrow)[0])
        if len(arrows) < 2:
            return x, x + width, None, None
        return x, extents(arrows[0])[0], arrows[0], arrows[-1]
    raise AssertionError("no tab bar")


def combo_popup_showing(accessible):
    child = _combo_list(accessible)
    return child is not None and child.getState().contains(_atspi().STATE_SHOWING)


def page_tab(container, caption):
    return _first(container, ("page tab", caption),
                  lambda accessible: role(accessible) == "page tab" and accessible.name == caption)


def extents(accessible):
    """(x, y, width, height) on the screen."""
    box = accessible.queryComponent().getExtents(_atspi().DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def focus(accessible):
    return accessible.queryComponent().grabFocus()


def outline(container, limit=400):
    """A readable listing of a window's tree for failure messages."""
    lines = []
    for accessible in descendants(container):
        lines.append(f"{role(accessible)} name={accessible.name!r} description={accessible.description!r}")
        if len(lines) >= limit:
            lines.append("...")
            break
    return "\n".join(lines)
