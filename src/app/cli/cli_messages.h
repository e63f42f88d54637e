#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "runner/message_box.h"

namespace qs {

// Message boxes of the command line: written to standard error; any of them fails the command.
// `before_show` runs first (the run log's batched output is written out, so the message comes
// after the lines that led to it).
class StderrMessages : public MessageBoxPort {
 public:
  explicit StderrMessages(std::function<void()> before_show = nullptr) : before_show_(std::move(before_show)) {}
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AnyShown() const { return shown_.load(); }

 private:
  std::function<void()> before_show_;
  std::atomic<bool> shown_{false};
};

// Said when the connection to the X display breaks mid-run, on whichever thread noticed, right
// before the program ends with status 1; written with write(2), which takes no lock.
void AnnounceDisplayLost(const char* display_name);

}  // namespace qs
