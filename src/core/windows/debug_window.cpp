#include "core/control_names.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

// The run log, the colour the find-colour monitor last read and the place the find-picture
// monitor last found.
const WindowSpec& DebugWindowSpec() {
  static const WindowSpec spec = [] {
    using namespace tables;
    WindowSpec window{"调试信息窗口", "青梭调试信息窗口", 310, 210, 0, 0, {}};
    AddTo(window.controls, "", -1,
          {
              Label("标签7", "当前颜色", {4, 6, 52, 16}),
              Picture(control::图片框_当前色, {58, 4, 20, 20}),
              Label("标签11", "颜 色 值", {84, 6, 52, 16}),
              Label(control::标签_当前颜色, "", {138, 6, 64, 16}),
              Label("标签46", "找到的图", {4, 30, 52, 16}),
              Check(control::选择框_显示图片, "显示图片", {4, 50, 80, 22}),
              // Shown while 选择框_显示图片 is ticked, which it is not at first.
              Hidden(Picture(control::图片框_找到的图, {4, 76, 60, 60})),
              MultiLine(Edit(control::编辑框_日志, "", {90, 30, 216, 176})),
          });
    return window;
  }();
  return spec;
}

}  // namespace qs
