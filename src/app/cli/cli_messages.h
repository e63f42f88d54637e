#pragma once

#include <atomic>

#include "runner/message_box.h"

namespace qs {

// Message boxes of the command line: written to standard error; any of them fails the command.
class StderrMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AnyShown() const { return shown_.load(); }

 private:
  std::atomic<bool> shown_{false};
};

}  // namespace qs
