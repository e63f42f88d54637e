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

// Said when the connection to the X display breaks mid-run, on whichever thread noticed, right
// before the program ends with status 1; written with write(2), which takes no lock.
void AnnounceDisplayLost(const char* display_name);

}  // namespace qs
