#pragma once

#include <atomic>
#include <cstddef>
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
    auto entries = std::make_shared<Entries>(*entries_);
    entries->push_back(std::make_shared<Entry>(id, std::move(listener)));
    entries_ = std::move(entries);
    count_.store(entries_->size(), std::memory_order_release);
    return id;
  }

  void Remove(int id) {
    std::shared_ptr<Entry> removed;
    {
      std::lock_guard lock(mutex_);
      auto entries = std::make_shared<Entries>(*entries_);
      for (auto it = entries->begin(); it != entries->end(); ++it) {
        if ((*it)->id == id) {
          removed = *it;
          entries->erase(it);
          break;
        }
      }
      entries_ = std::move(entries);
      count_.store(entries_->size(), std::memory_order_release);
    }
    if (!removed) return;
    // Waits for a call in progress on another thread; recursive, so a call on this thread
    // (a listener removing itself) does not deadlock.
    std::lock_guard call(removed->call_mutex);
    removed->removed = true;
  }

  void Notify(Args... args) const {
    // Nobody listening (a run's lists in the command line) costs one atomic load per change.
    if (count_.load(std::memory_order_acquire) == 0) return;
    std::shared_ptr<const Entries> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const auto& entry : *snapshot) {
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

  using Entries = std::vector<std::shared_ptr<Entry>>;

  mutable std::mutex mutex_;
  int next_id_ = 1;
  // Replaced, never changed in place, so a notification copies one pointer, not the list.
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();  // guarded by mutex_
  std::atomic<std::size_t> count_{0};  // entries_->size(), readable without the lock
};

}  // namespace qs
