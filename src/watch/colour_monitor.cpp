#include "watch/colour_monitor.h"

#include <cmath>

#include "core/control_names.h"
#include "core/interruption.h"
#include "core/number_text.h"
#include "core/text_split.h"
#include "script/coordinates.h"
#include "watch/colour_text.h"
#include "watch/point_colour.h"

namespace qs {
namespace {

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The messages of a condition in the wrong form, as users have always seen them: each
// condition words the missing comma its own way.
// The log line names the condition; where the message does not say why, the line does.
std::string FormErrorLine(int n, const char* why = "") {
  std::string line = "找色条件";
  line += std::to_string(n);
  line += "格式有错误";
  return line + why;
}

MonitorMessage NoBarMessage(int n, bool empty) {
  std::string text = "条件";
  text += std::to_string(n);
  text += "格式有错误#1！";
  return {text, "青梭提示", MessageIcon::None, FormErrorLine(n, empty ? ":条件是空的" : ":缺少\"|\"")};
}

MonitorMessage NoCommaMessage(int n) {
  if (n == 1) return {"条件1格式有错误#1！", "青梭提示", MessageIcon::None, FormErrorLine(n)};
  if (n == 2) return {"条件2格式有错误#2！", "", MessageIcon::None, FormErrorLine(n)};
  std::string text = "条件格式有错误#";
  text += std::to_string(n);
  text += "！";
  return {text, "", MessageIcon::None, FormErrorLine(n)};
}

class ColourProbe : public MonitorProbe {
 public:
  ColourProbe(RunnerEnvironment& env, ColourShown shown)
      : env_(env),
        shown_(std::move(shown)),
        texts_{control::MonitorPage::kColour, "停止", control::编辑框_找色时间间隔,
               RunMode::ColourMonitor,        false,  &env.colour_monitor_paused} {}

  const MonitorTexts& Texts() const override { return texts_; }

  std::optional<MonitorMessage> Prepare(AutomationPlugin*) override {
    similarity_ = ReadLeadingNumber(env_.controls.Text(control::编辑框_找色相似度));
    if (std::fabs(similarity_) <= 0.0000001) similarity_ = 1.0;
    // The form is checked once per start; the texts are read again, unchecked, on every pass.
    for (int n = 1; n <= 4; ++n) {
      if (!env_.controls.Checked(
              control::ConditionControl(control::MonitorPage::kColour, control::ConditionPart::kTick, n)))
        continue;
      const std::string text = env_.controls.Text(Condition(n));
      if (text.find('|') == std::string::npos) return NoBarMessage(n, text.empty());
      if (PieceOf(text, "|", 1).find(',') == std::string::npos) return NoCommaMessage(n);
    }
    return std::nullopt;
  }

  // The 3 x 3 pixels around the condition's point, which hold what GetColor and the probe read.
  std::optional<PixelRegion> Area(int n) const override {
    const std::string point = PieceOf(env_.controls.Text(Condition(n)), "|", 1);
    const int x = ReadTruncatedInt(PieceOf(point, ",", 1));
    const int y = ReadTruncatedInt(PieceOf(point, ",", 2));
    return PixelRegion{OffsetCoordinate(x, -1), OffsetCoordinate(y, -1), OffsetCoordinate(x, 1),
                       OffsetCoordinate(y, 1)};
  }

  std::optional<ActionPoint> Evaluate(int n) override {
    const std::string text = env_.controls.Text(Condition(n));
    const std::string point = PieceOf(text, "|", 1);
    const std::string expected = PieceOf(text, "|", 2);
    const int x = ReadTruncatedInt(PieceOf(point, ",", 1));
    const int y = ReadTruncatedInt(PieceOf(point, ",", 2));
    const auto plugin = env_.automation.Get();
    const std::string colour = plugin ? AsciiUpper(plugin->GetColor(x, y)) : std::string();
    if (shown_ && env_.log.IsOpen()) shown_(colour, ColourValue(colour));
    // A text edited during the run into a form the start would refuse (no "|", no ",", no
    // colour after the "|") reads as "no match", as does a probe that failed or answered
    // anything but a point: the monitor goes on. Only the x of the probe's answer counts.
    const bool well_formed =
        text.find('|') != std::string::npos && point.find(',') != std::string::npos && !expected.empty();
    bool matched = false;
    if (plugin && well_formed) {
      const ProbeResult found = MatchPointColour(*plugin, x, y, expected, similarity_);
      matched = found.found && found.x == x;
    }
    if (InterruptionRequested()) return std::nullopt;  // a stop cut the probe short

    std::string line = "找色条件";
    line += std::to_string(n);
    line += ",颜色";
    line += colour;
    const bool when_matched = env_.controls.SelectedIndex(control::ConditionControl(
                                  control::MonitorPage::kColour, control::ConditionPart::kOutcome, n)) == 0;
    if (when_matched != matched) {
      env_.log.LogLine(line + (matched ? "相符" : "不相符"));
      return std::nullopt;
    }
    if (matched) {
      env_.log.LogLine(line + "相符,触发事件");
    } else {
      // Condition 2 has always logged this one without the colour.
      env_.log.LogLine(n == 2 ? std::string("找色条件2,颜色不相符,触发事件") : line + "不相符,触发事件");
    }
    return ActionPoint{x, y, true};
  }

 private:
  static std::string Condition(int n) {
    return control::ConditionControl(control::MonitorPage::kColour, control::ConditionPart::kTrigger, n);
  }

  RunnerEnvironment& env_;
  ColourShown shown_;
  const MonitorTexts texts_;
  double similarity_ = 1.0;  // read once per start
};

}  // namespace

std::unique_ptr<Monitor> MakeColourMonitor(RunnerEnvironment& env, ColourShown shown) {
  return std::make_unique<Monitor>(env, std::make_unique<ColourProbe>(env, std::move(shown)));
}

}  // namespace qs
