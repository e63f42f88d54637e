#pragma once

namespace qs {

// What ThreadSanitizer must not report in a program with Qt windows. Qt, GLib and D-Bus are
// not built with the sanitizer: their own threads and futex-based locks look like races and
// lock-order inversions to it, inside their code or on memory they hand from thread to thread.
// Our code stays checked: only what those libraries call themselves, and named Qt internals,
// are left out. For the programs built with the sanitizer (the program and the tests of the
// windows), each returning it from __tsan_default_suppressions, and the list below from
// __lsan_default_suppressions.
inline constexpr const char kQtThreadCheckerSuppressions[] =
    "called_from_lib:libQt6Core.so.6\n"
    "called_from_lib:libQt6Gui.so.6\n"
    "called_from_lib:libQt6DBus.so.6\n"
    "called_from_lib:libglib-2.0.so.0\n"
    "called_from_lib:libdbus-1.so.3\n"
    "deadlock:libdbus-1.so.3\n"
    // A queued call's slot object is handed from the posting thread to the GUI thread through
    // Qt's event queue, whose lock the sanitizer cannot see.
    "race:QtPrivate::QSlotObject\n"
    // The accessibility bridge's D-Bus thread makes objects that the GUI thread deletes.
    "race:QObjectPrivate::~QObjectPrivate\n"
    "race:QWaitCondition::~QWaitCondition\n"
    // On a real display, Qt's reader thread takes events from libxcb and the GUI thread frees them.
    "called_from_lib:libQt6XcbQpa.so.6\n"
    "called_from_lib:libxcb.so.1\n"
    "race:QXcbConnection::processXcbEvents\n"
    // Xlib (the backend's own connections) frees a display's lock while holding it as it closes.
    "mutex:libX11.so.6\n"
    // Qt Network hands its buffers and proxies between its own thread and the GUI thread; the
    // update notice uses it only from the GUI thread.
    "called_from_lib:libQt6Network.so.6\n"
    "race:libQt6Network.so.6\n";

// What LeakSanitizer must not report: fontconfig's caches, made when Qt first lays out text
// and kept for the process's life.
inline constexpr const char kQtLeakCheckerSuppressions[] = "leak:libfontconfig.so.1\n";

}  // namespace qs
