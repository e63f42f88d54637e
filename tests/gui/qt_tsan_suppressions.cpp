// ThreadSanitizer suppressions for the test programs of the Qt windows (offscreen platform).
#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: what its own threads allocate and free, and its
// futex-based locks, look like races to it. Our code stays fully checked.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         // GLib's wake-up descriptor, made by one Qt thread's event loop and written by another.
         "called_from_lib:libglib-2.0.so.0\n"
         // A queued call's slot object is handed from the posting thread to the GUI thread
         // through Qt's event queue, whose lock the sanitizer cannot see.
         "race:QtPrivate::QSlotObject\n";
}
#endif
