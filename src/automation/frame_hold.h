#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "automation/automation_plugin.h"

namespace qs {

// A rectangle by its corners, both included, as the searches and HoldFrame take them.
struct PixelRegion {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const PixelRegion&) const = default;
};

// One region covering all of `regions`, when one read of it costs less than a read of each:
// every read saved is a round trip to the display server, worth about as much as reading a
// few thousand pixels more, so points far apart on a large window are better read one by
// one. nullopt when that is so, or `regions` is empty.
std::optional<PixelRegion> CombinedRegion(const std::vector<PixelRegion>& regions);

// Holds a frame of `plugin` for the calling thread while it lives (AutomationPlugin::HoldFrame):
// the pixel calls of this thread inside `region` answer from one read. Create and destroy it
// on the same thread, and never keep it across anything that may change the window.
class FrameHold {
 public:
  FrameHold(std::shared_ptr<AutomationPlugin> plugin, const PixelRegion& region) : plugin_(std::move(plugin)) {
    if (plugin_ && plugin_->HoldFrame(region.x1, region.y1, region.x2, region.y2) == 0) plugin_.reset();
  }
  ~FrameHold() {
    if (plugin_) plugin_->ReleaseFrame();
  }
  FrameHold(const FrameHold&) = delete;
  FrameHold& operator=(const FrameHold&) = delete;

 private:
  std::shared_ptr<AutomationPlugin> plugin_;
};

}  // namespace qs
