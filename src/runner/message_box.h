#pragma once

#include <string>

namespace qs {

enum class MessageIcon { None, Information, Error, Warning };

// User-facing failures are message boxes with one OK button. The GUI shows them; tests and
// the command line give their own.
class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
};

}  // namespace qs
