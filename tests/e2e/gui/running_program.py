"""One started program as the tests drive it: its windows and controls by title and control
name, pages of the tab control, drop-down lists and edit boxes worked as a user works them."""

import accessibility as ax
from program_names import MAIN_TITLE, PAGE_OF, TAB_CONTROL
from waiting import Abort, wait_until

START_TIMEOUT = 30  # a cold start on a busy machine, accessibility bridge included
STEP_TIMEOUT = 10


class RunningProgram:
    def __init__(self, process, x):
        self.process = process
        self.x = x
        self.app = None

    @property
    def pid(self):
        return self.process.pid

    def wait_for_window(self, title=MAIN_TITLE, timeout=START_TIMEOUT):
        """Waits until the program shows the window titled title on the accessibility bus."""

        def shown():
            if not self.process.running():
                raise Abort(f"the program ended before it showed {title!r}")
            if self.app is None:
                self.app = ax.find_application(self.process.pid)
            return self.app is not None and ax.windows(self.app).get(title)

        try:
            return wait_until(shown, timeout, f"the window {title!r} on the accessibility bus",
                              describe=self._shown_windows)
        except (Abort, AssertionError) as error:
            raise AssertionError(f"{error}; {self.process.report()}") from None

    def _shown_windows(self):
        shown = sorted(ax.windows(self.app)) if self.app is not None else "(not on the bus yet)"
        return f"windows shown: {shown}"

    # --- windows and controls ------------------------------------------------------------------

    def windows(self):
        return ax.windows(self.app)

    def window(self, title=MAIN_TITLE, timeout=STEP_TIMEOUT):
        return ax.window(self.app, title, timeout)

    def new_window(self, before, what, timeout=STEP_TIMEOUT):
        """The title of a window shown that was not among the titles before."""
        return wait_until(lambda: next((title for title in self.windows() if title not in before), None), timeout,
                          what, describe=lambda: f"windows shown: {sorted(self.windows())}")

    def window_gone(self, title, timeout=STEP_TIMEOUT):
        wait_until(lambda: title not in ax.windows(self.app), timeout, f"the window {title!r} to close")

    def control(self, name, window=MAIN_TITLE, timeout=STEP_TIMEOUT):
        return ax.control(self.app, window, name, timeout)

    def show_page_of(self, name):
        """Brings the page that holds the main window's control name to the front."""
        page = PAGE_OF.get(name)
        if page is not None:
            self.show_page(page)

    def show_page(self, caption):
        tabs = self.control(TAB_CONTROL)
        tab = ax.page_tab(tabs, caption)
        if tab is None:
            raise AssertionError(f"no page {caption!r}; pages: {ax.tab_captions(tabs)}")
        self.raise_window()
        self._scroll_into_view(tabs, tab, caption)
        self.x.click_box(ax.extents(tab))
        wait_until(lambda: ax.current_tab(tabs) == caption, STEP_TIMEOUT, f"the page {caption!r} to show",
                   describe=lambda: f"showing {ax.current_tab(tabs)!r}")

    def _scroll_into_view(self, tabs, tab, caption):
        """When the tabs do not fit, the tab bar shows scroll arrows over its right end; a user
        clicks them until the wanted tab is whole in view."""
        for _ in range(len(ax.tab_captions(tabs)) + 1):
            shown_from, shown_to, left, right = ax.tab_bar_view(tabs)
            x, _, width, _ = ax.extents(tab)
            if shown_from <= x and x + width <= shown_to:
                return
            arrow = right if x + width > shown_to else left
            if arrow is None:
                break
            self.x.click_box(ax.extents(arrow))
        raise AssertionError(f"the tab {caption!r} cannot be brought into view")

    def press(self, name, window=MAIN_TITLE):
        ax.press(self.control(name, window))

    def raise_window(self, title=MAIN_TITLE):
        self.x.raise_window(self.x_window(title))

    def click(self, name, window=MAIN_TITLE):
        """A real click (XTest) in the middle of the control, its window raised first."""
        if window == MAIN_TITLE:
            self.show_page_of(name)
        self.raise_window(window)
        self.x.click_box(ax.extents(self.control(name, window)))

    def text(self, name, window=MAIN_TITLE):
        return ax.text(self.control(name, window))

    def wait_for_text(self, name, predicate, what, window=MAIN_TITLE, timeout=STEP_TIMEOUT):
        accessible = self.control(name, window)
        return wait_until(lambda: predicate(ax.text(accessible)), timeout, f"{name} to show {what}",
                          describe=lambda: f"{name} shows {ax.text(accessible)!r}")

    def set_text(self, name, value, window=MAIN_TITLE):
        accessible = self.control(name, window)
        ax.set_text(accessible, value)
        wait_until(lambda: ax.text(accessible) == value, STEP_TIMEOUT, f"{name} to hold {value!r}",
                   describe=lambda: f"it holds {ax.text(accessible)!r}")

    def type_into(self, name, value, window=MAIN_TITLE):
        """Clicks into the edit box, clears it and enters value: plain characters key by key,
        others as an input method commits them (inserted at the caret).

        Typing a character the keyboard map lacks needs xdotool to remap a spare key for it, and
        under a window manager the key event can reach the program after the map is restored,
        losing the character. Users enter such text through an input method anyway."""
        accessible = self.control(name, window)
        self.click(name, window)
        self.x.key("ctrl+a", "BackSpace")
        wait_until(lambda: ax.text(accessible) == "", STEP_TIMEOUT, f"{name} to be cleared",
                   describe=lambda: f"it holds {ax.text(accessible)!r}")
        typed = ""
        for character in value:
            typed += character
            if character.isascii():
                self.x.type_text(character)
            else:
                ax.insert_at_caret(accessible, character)
            wait_until(lambda: ax.text(accessible) == typed, STEP_TIMEOUT, f"{name} to hold {typed!r}",
                       describe=lambda: f"it holds {ax.text(accessible)!r}")

    def checked(self, name, window=MAIN_TITLE):
        return ax.checked(self.control(name, window))

    def set_checked(self, name, value, window=MAIN_TITLE):
        ax.set_checked(self.control(name, window), value)

    def combo_text(self, name, window=MAIN_TITLE):
        return ax.combo_text(self.control(name, window))

    def combo_items(self, name, window=MAIN_TITLE):
        return ax.combo_items(self.control(name, window))

    def select_item(self, name, index, window=MAIN_TITLE):
        """Chooses item index of a drop-down list as a user does: a click opens the list, the
        keyboard walks to the item (the open list holds the keyboard) and Return takes it."""
        combo = self.control(name, window)
        items = ax.combo_items(combo)
        if not 0 <= index < len(items):
            raise AssertionError(f"{name} has no item {index}: {items}")
        if window == MAIN_TITLE:
            self.show_page_of(name)
        self.raise_window(window)
        self.x.click_box(ax.extents(combo))
        wait_until(lambda: ax.combo_popup_showing(combo), STEP_TIMEOUT, f"the list of {name} to open")
        self.x.key("Home", *(["Down"] * index), "Return")
        wait_until(lambda: ax.combo_text(combo) == items[index], STEP_TIMEOUT, f"{name} to show {items[index]!r}",
                   describe=lambda: f"it shows {ax.combo_text(combo)!r}")

    def x_window(self, title=MAIN_TITLE, timeout=STEP_TIMEOUT):
        """The X id of the program's window titled title."""
        found = wait_until(lambda: self.x.windows_named(title), timeout, f"an X window titled {title!r}")
        if len(found) != 1:
            raise AssertionError(f"{len(found)} X windows titled {title!r}: {found}")
        return found[0]
