#include "core/control_names.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

// The pixels around the pointer, ten times enlarged, with the point and its colour; the
// arrow keys move the pointer while it is open.
const WindowSpec& MagnifierWindowSpec() {
  static const WindowSpec spec = [] {
    using namespace tables;
    WindowSpec window{"放大镜窗口", "", 320, 200, 0, 0, {}};
    AddTo(window.controls, "", -1,
          {
              Board(control::画板_放大, {0, 0, 200, 200}),
              Picture(control::图片框_放大色彩, {204, 6, 40, 40}),
              Label(control::标签_当前颜色, "", {204, 52, 114, 16}),
              Label(control::标签_坐标, "", {204, 72, 114, 16}),
              Label(control::标签_坐标2, "", {204, 92, 114, 16}),
              Label("标签1", "键盘↑↓←→", {204, 152, 114, 16}),
              Label(control::标签2, "可移动鼠标", {204, 172, 114, 16}),
              Timer(control::时钟1, 100),
          });
    return window;
  }();
  return spec;
}

}  // namespace qs
