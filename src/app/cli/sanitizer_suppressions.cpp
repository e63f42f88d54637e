// The program built with a sanitizer (for the end-to-end tests) leaves out what the Qt
// libraries and those below them report about themselves, as the tests of the windows do.
#include "app/gui/qt_sanitizer_suppressions.h"

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return qs::kQtThreadCheckerSuppressions; }
#endif
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return qs::kQtLeakCheckerSuppressions; }
#endif
