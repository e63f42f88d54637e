#pragma once

#include <QString>

#include "core/control_model.h"

namespace qs::test {

// A small window that holds every kind of control, each container kind with something in
// it, a tab control whose captions have blanks, one radio group spread over two parents and
// another group beside it, children listed before their parents, and a hidden button.
const WindowSpec& FixtureWindowSpec();

// What a screen reader should read for each control of the fixture.
struct ExpectedName {
  const char* control;
  const char* accessible_name;
};
const std::vector<ExpectedName>& FixtureAccessibleNames();

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace qs::test
