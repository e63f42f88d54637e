#include "binding/colour_pick.h"

#include "automation/search/search_types.h"
#include "core/control_names.h"
#include "watch/colour_text.h"

namespace qs {
namespace {

constexpr const auto& kCoordinateType = control::组合框_找色坐标类型;
constexpr const auto& kExampleBox = control::编辑框_找色触发条件;

std::string PointText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

ColourPick::ColourPick(RunnerEnvironment& env, std::function<ControlModel*()> advanced_editor)
    : env_(env), advanced_editor_(std::move(advanced_editor)) {}

bool ColourPick::WindowCoordinates() const { return env_.controls.SelectedIndex(kCoordinateType) != 1; }

bool ColourPick::Start() {
  const WindowHandle window = env_.bound_window.load();
  if (window == 0 && WindowCoordinates()) {
    ShowNoWindow();
    return false;
  }
  // A handle whose window has gone counts from the screen's corner, as an unbound pick would.
  client_origin_ = window == 0 ? ScreenPoint{} : env_.platform.ClientOrigin(window).value_or(ScreenPoint{});
  active_ = true;
  shown_colour_ = 0;
  env_.controls.SetText(kTimer, std::to_string(kTickMilliseconds));
  return true;
}

bool ColourPick::Track(ScreenPoint pointer) {
  if (!active_) return true;
  // The automation object's own text of the colour goes into the example box unchanged.
  const auto plugin = env_.automation.Get();
  const std::string colour = plugin ? plugin->GetColor(pointer.x, pointer.y) : std::string();
  if (WindowCoordinates()) {
    const WindowHandle window = env_.bound_window.load();
    if (window == 0) {
      End();
      return false;
    }
    TrackWindowPoint(pointer, window, colour);
  } else {
    env_.controls.SetText(kExampleBox, PointText(pointer.x, pointer.y) + "|" + colour);
    WriteCoordinates(pointer.x, pointer.y);
  }
  shown_colour_ = static_cast<std::uint32_t>(HexTextToNumber(colour)) & 0xFFFFFF;
  return true;
}

void ColourPick::TrackWindowPoint(ScreenPoint pointer, WindowHandle window, const std::string& colour) {
  // The example box counts from where the window is now, the coordinate boxes from where it
  // was at the press: the two differ only when the window moved during the pick.
  const ScreenPoint now = env_.platform.ClientOrigin(window).value_or(client_origin_);
  env_.controls.SetText(kExampleBox, PointText(pointer.x - now.x, pointer.y - now.y) + "|" + colour);
  const int x = pointer.x - client_origin_.x;
  const int y = pointer.y - client_origin_.y;
  if (ControlModel* editor = advanced_editor_ ? advanced_editor_() : nullptr) {
    const Image pixel = env_.platform.CaptureScreen(ScreenRect{pointer.x, pointer.y, 1, 1});
    const std::string rgb = pixel.Empty() ? std::string("000000") : ColourTextOf(pixel.At(0, 0));
    editor->SetText(control::编辑框_脚本颜色判断, PointText(x, y) + "|" + rgb);
    editor->SetText(control::编辑框_坐标X, std::to_string(x));
    editor->SetText(control::编辑框_坐标Y, std::to_string(y));
  }
  WriteCoordinates(x, y);
}

void ColourPick::WriteCoordinates(int x, int y) {
  for (const char* box : {control::编辑框_坐标X, control::编辑框_测试X}) env_.controls.SetText(box, std::to_string(x));
  for (const char* box : {control::编辑框_坐标Y, control::编辑框_测试Y}) env_.controls.SetText(box, std::to_string(y));
}

void ColourPick::ShowNoWindow() { env_.messages.ShowMessage(kNoWindow, kCaption, MessageIcon::None); }

void ColourPick::End() {
  env_.controls.SetText(kTimer, "0");
  active_ = false;
}

}  // namespace qs
