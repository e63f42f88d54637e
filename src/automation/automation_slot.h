#pragma once

#include <memory>
#include <mutex>

#include "automation/automation_plugin.h"

namespace qs {

// The one slot that holds the automation object. Callers take shared ownership for the
// length of their work, so a worker that fills the slot anew never frees an object that
// another thread is still calling.
class AutomationSlot {
 public:
  std::shared_ptr<AutomationPlugin> Get() const {
    std::lock_guard lock(mutex_);
    return plugin_;
  }
  void Set(std::shared_ptr<AutomationPlugin> plugin) {
    std::lock_guard lock(mutex_);
    plugin_ = std::move(plugin);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<AutomationPlugin> plugin_;
};

}  // namespace qs
