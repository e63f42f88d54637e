#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qs {

// Subscribers of a model's change notifications. Calls happen on the notifying thread,
// outside the model's own lock, so a listener may read the model back.
//
// Remove does not return while another thread is still inside that listener, and no call
// starts after it returns: an object that unsubscribes in its destructor is never called
// once it is gone. A listener may remove itself (or another) from inside a call.
template <typename... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = next_id_++;
    entries_.push_back(std::make_shared<Entry>(id, std::move(listener)));
    return id;
  }

  void Remove(int id) {
    std::shared_ptr<Entry> removed;
    {
      std::lock_guard lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id == id) {
          removed = *it;
          entries_.erase(it);
          break;
        }
      }
    }
    if (!removed) return;
    // Waits for a call in progress on another thread; recursive, so a call on this thread
    // (a listener removing itself) does not deadlock.
    std::lock_guard call(removed->call_mutex);
    removed->removed = true;
  }

  void Notify(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const auto& entry : snapshot) {
      std::lock_guard call(entry->call_mutex);
      if (!entry->removed) entry->listener(args...);
    }
  }

 private:
  struct Entry {
    Entry(int entry_id, Listener entry_listener) : id(entry_id), listener(std::move(entry_listener)) {}
    const int id;
    Listener listener;
    std::recursive_mutex call_mutex;
    bool removed = false;  // guarded by call_mutex
  };

  mutable std::mutex mutex_;
  int next_id_ = 1;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace qs
