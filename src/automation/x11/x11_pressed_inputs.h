#pragma once

#include "automation/x11/x11_input.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Every key and mouse button this process holds down in an X server: pressed with XTest (the
// server keeps them down after our connection closes, so later typing came out in capitals) or
// with key and button events sent to a window (the window believes them down). The input
// functions of x11_input.cpp note each press and release here; whoever ends the process's use
// of a server lets go of what is still held. Kept per server (the connection's display string),
// for all connections of the process together.
void NotePressedKey(Display* display, KeyCode code, bool press);
void NotePressedButton(Display* display, unsigned int button, bool press);
void NoteSentKey(Display* display, Window window, KeyCode code, unsigned int state, bool press);
void NoteSentButton(Display* display, const PointerEventPlace& place, unsigned int button, unsigned int state,
                    bool press);

// Releases, through `display`, everything still held on its server, and forgets it: XTest
// releases for the keys and buttons XTest pressed, release events to the windows that were sent
// presses (a window that is gone meanwhile is skipped).
void ReleasePressedInputs(Display* display);

// Sends the releases of the keys and buttons that were sent to windows of the server as events
// and are still down, and forgets them; XTest presses stay. Unbinding calls it: a run stopped
// at the same time lets go of its keys only after the binding is gone, and they would stay down
// in the window it was sent them in.
void ReleaseSentInputs(Display* display);

// Whether anything is held on the server of `display` (for the tests).
bool AnyPressedInputs(Display* display);

// For a process that lost its connection and is about to end: for every server with something
// held, opens one fresh connection and releases it all there. Does nothing where the server is
// gone or when another thread holds the record's lock. Never blocks on that lock.
void ReleasePressedInputsOnFreshConnections();

}  // namespace qs::x11
