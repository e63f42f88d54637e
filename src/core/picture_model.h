#pragma once

#include <mutex>
#include <optional>

#include "core/image.h"
#include "core/listener_list.h"

namespace qs {

// The picture a picture box shows (none when cleared), shared by worker threads and the GUI.
class PictureModel {
 public:
  std::optional<Image> Picture() const {
    std::lock_guard lock(mutex_);
    return picture_;
  }
  void Show(Image image) {
    {
      std::lock_guard lock(mutex_);
      picture_ = std::move(image);
    }
    listeners_.Notify();
  }
  void Clear() {
    {
      std::lock_guard lock(mutex_);
      if (!picture_) return;
      picture_.reset();
    }
    listeners_.Notify();
  }
  int Subscribe(ListenerList<>::Listener listener) { return listeners_.Add(std::move(listener)); }
  void Unsubscribe(int id) { listeners_.Remove(id); }

 private:
  mutable std::mutex mutex_;
  std::optional<Image> picture_;
  ListenerList<> listeners_;
};

}  // namespace qs
