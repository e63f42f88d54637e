#pragma once

#include <QTest>
#include <functional>

namespace qs::test {

// Processes events until `condition` holds; generous, since the machine is shared.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
  return QTest::qWaitFor(condition, milliseconds);
}

}  // namespace qs::test
