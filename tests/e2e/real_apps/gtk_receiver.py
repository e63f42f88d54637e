#!/usr/bin/python3
"""A GTK 3 window with a button and an entry that writes what reaches it, one line each, to a
file: ready X Y W H (the button in the window's client coordinates), clicked, text CONTENT,
key Return.

Usage: gtk_receiver.py REPORT_FILE TITLE
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402

report = open(sys.argv[1], "a", encoding="utf-8", buffering=1)
window = Gtk.Window(title=sys.argv[2])
window.connect("destroy", Gtk.main_quit)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=20, margin=20)
button = Gtk.Button(label="Press")
# The button takes no focus when clicked, so typed text goes to the entry whatever the clicks do.
button.set_focus_on_click(False)
button.connect("clicked", lambda _button: report.write("clicked\n"))
entry = Gtk.Entry(width_chars=30)
entry.connect("changed", lambda entry: report.write(f"text {entry.get_text()}\n"))


def key_pressed(_entry, event):
    if event.keyval in (Gdk.KEY_Return, Gdk.KEY_KP_Enter):
        report.write("key Return\n")
    return False


entry.connect("key-press-event", key_pressed)
box.pack_start(button, False, False, 0)
box.pack_start(entry, False, False, 0)
window.add(box)


def ready():
    x, y = button.translate_coordinates(window, 0, 0)
    allocation = button.get_allocation()
    report.write(f"ready {x} {y} {allocation.width} {allocation.height}\n")
    return False


# Told once the window is on the screen and laid out.
window.connect("map-event", lambda *_: GLib.timeout_add(100, ready) and False)
window.show_all()
entry.grab_focus()
Gtk.main()
