// The program built with ThreadSanitizer (for the end-to-end tests) leaves out what the
// Qt libraries report about themselves, as the tests of the windows do.
#include "app/gui/qt_thread_checker_suppressions.h"

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return qs::kQtThreadCheckerSuppressions; }
#endif
