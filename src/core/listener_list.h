#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qs {

// Subscribers of a model's change notifications. Calls happen on the notifying thread,
// outside the model's own lock, so a listener may read the model back.
template <typename... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = next_id_++;
    entries_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
  }

  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
  }

  void Notify(Args... args) const {
    std::vector<std::shared_ptr<Listener>> snapshot;
    {
      std::lock_guard lock(mutex_);
      for (const auto& entry : entries_) snapshot.push_back(entry.second);
    }
    for (const auto& listener : snapshot) (*listener)(args...);
  }

 private:
  mutable std::mutex mutex_;
  int next_id_ = 1;
  std::vector<std::pair<int, std::shared_ptr<Listener>>> entries_;
};

}  // namespace qs
