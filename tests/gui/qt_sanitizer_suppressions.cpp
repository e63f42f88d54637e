// Sanitizer suppressions for the test programs of the Qt windows (offscreen platform).
#include "app/gui/qt_sanitizer_suppressions.h"

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return qs::kQtThreadCheckerSuppressions; }
#endif
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return qs::kQtLeakCheckerSuppressions; }
#endif
