#include "core/control_names.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

// The still of the whole screen the colour picker works on; sized to the screen when it opens.
const WindowSpec& FullScreenCaptureSpec() {
  static const WindowSpec spec = [] {
    using namespace tables;
    WindowSpec window{"全屏窗口", "", 380, 250, 0, 0, {}};
    AddTo(window.controls, "", -1,
          {
              Picture(control::图片框_全屏, {0, 0, 380, 250}),
              Timer(control::时钟1, 0),
          });
    return window;
  }();
  return spec;
}

// The still of the screen on which the user drags the capture rectangle; sized to the screen
// when it opens.
const WindowSpec& SelectionFrameSpec() {
  static const WindowSpec spec = [] {
    using namespace tables;
    WindowSpec window{"选择框窗口", "", 380, 250, 0, 0, {}};
    AddTo(window.controls, "", -1, {Board(control::画板1, {0, 0, 380, 250})});
    // Moved over the accepted rectangle to measure it; never meant to be seen.
    AddTo(window.controls, control::画板1, -1, {Hidden(Label("标签1", "", {0, 0, 10, 10}))});
    return window;
  }();
  return spec;
}

}  // namespace qs
