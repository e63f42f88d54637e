/*
 * Supplies the picture side of a Monitor: it checks the picture names before a start, reads the
 * search rectangle once on the monitor's thread, and then turns each ticked condition into an
 * action point or nothing. Prepare has to come before Area and Evaluate, which use the rectangle
 * it stored. Names, outcome, offsets, similarity and direction are read at each evaluation, so
 * edits to them take effect during a run, while an edited rectangle waits for the next start.
 */
#include "watch/picture_monitor.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "automation/automation_calls.h"
#include "automation/pixel_calls.h"
#include "core/control_names.h"
#include "core/interruption.h"
#include "core/number_text.h"
#include "core/text_split.h"
#include "script/coordinates.h"
#include "watch/found_area.h"

namespace qs {
namespace {

constexpr const char* kCaption = "青梭提示!";
constexpr int kWholeScreenEdge = 2000;

MonitorMessage RectangleMessage(const std::string& text) {
  return MonitorMessage{text, kCaption, MessageIcon::None, "找图范围有错误:" + text};
}

// The rectangle has no lock, because Prepare writes it and Area and Evaluate read it on the
// monitor's thread. CheckBeforeStart must leave it alone: it runs on the starting thread while an
// earlier monitor thread may still be ending.
class PictureProbe : public MonitorProbe {
 public:
  explicit PictureProbe(RunnerEnvironment& env)
      : env_(env), texts_{control::MonitorPage::kPicture, "关闭", control::编辑框_找图时间间隔,
                          RunMode::PictureMonitor,        true,   &env.picture_monitor_paused} {}

  const MonitorTexts& Texts() const override { return texts_; }

  std::optional<MonitorMessage> CheckBeforeStart() override {
    if (auto plugin = env_.automation.Get()) {
      plugin->SetPath(Folder());
      plugin->MatchPicName("*.bmp");
    }
    // Every name of a ticked condition must be a picture of the folder, exactly as written.
    const std::set<std::string> pictures = PictureNames();
    for (int n = 1; n <= 4; ++n) {
      // Conditions that are not ticked may name pictures that do not exist.
      if (!env_.controls.Checked(
              control::ConditionControl(control::MonitorPage::kPicture, control::ConditionPart::kTick, n)))
        continue;
      const std::string text = env_.controls.Text(Condition(n));
      // The first missing name refuses the start: for "a.bmp|b.bmp" with only a.bmp in the folder,
      // the message names b.bmp.
      for (const std::string& name : SplitText(text, "|")) {
        if (pictures.count(name) != 0) continue;
        std::string message = n == 1 ? "图片:" : "图片";
        message += name;
        message += "没找到";
        std::string log = "找图条件";
        log += std::to_string(n);
        log += ":图片";
        log += name;
        log += "没找到,找图没有开始";
        return MonitorMessage{message, kCaption, MessageIcon::Error, log};
      }
    }
    return std::nullopt;
  }

  std::optional<MonitorMessage> Prepare(AutomationPlugin* plugin) override {
    // The new object has no picture folder of its own yet.
    if (plugin) plugin->SetPath(Folder());
    const ControlModel& c = env_.controls;
    x1_ = ReadTruncatedInt(c.Text(control::编辑框_左上X));
    y1_ = ReadTruncatedInt(c.Text(control::编辑框_左上Y));
    x2_ = ReadTruncatedInt(c.Text(control::编辑框_右下X));
    y2_ = ReadTruncatedInt(c.Text(control::编辑框_右下Y));
    // A right or lower edge of 0 stands for no limit and becomes 2000. This has to precede the
    // comparisons, or a left edge of 100 with a right edge of 0 would be refused.
    if (x2_ == 0) x2_ = kWholeScreenEdge;
    if (y2_ == 0) y2_ = kWholeScreenEdge;
    // Equal edges are refused as well, so a rectangle that passes has some width and height.
    if (x2_ <= x1_) return RectangleMessage("右下横坐标不能≤右上横坐标");
    if (y2_ <= y1_) return RectangleMessage("右下纵坐标不能≤右上纵坐标");
    return std::nullopt;
  }

  // Every condition searches the same rectangle.
  std::optional<PixelRegion> Area(int) const override { return PixelRegion{x1_, y1_, x2_, y2_}; }

  // Sets the wanted outcome against the search result. Wanted and found gives the place plus the
  // offsets; absence wanted and nothing found gives a point without the mouse; the two mismatches
  // give nullopt, and the monitor goes on to its next condition.
  std::optional<ActionPoint> Evaluate(int n) override {
    const ControlModel& c = env_.controls;
    const std::string pictures = c.Text(Condition(n));
    const auto plugin = env_.automation.Get();
    // A failed search call reads as "not found"; the monitor goes on.
    const std::optional<FoundPicture> place =
        plugin ? FindPictureCall(*plugin, x1_, y1_, x2_, y2_, pictures, "202020",
                                 ReadLeadingNumber(c.Text(control::编辑框_找图相似度)),
                                 ReadTruncatedInt(c.Text(control::编辑框_方向)))
               : std::nullopt;
    if (InterruptionRequested()) return std::nullopt;  // a stop cut the search short
    const bool found = place.has_value();
    const int x = found ? place->x : -1;
    const int y = found ? place->y : -1;
    // Asked once, so that clearing the old picture and showing the new one follow the same answer
    // even if the window opens or closes in between.
    const bool debug_open = env_.log.IsOpen();
    if (debug_open) env_.found_picture.Clear();

    std::string line = "找图条件";
    line += std::to_string(n);
    line += ",";
    line += pictures;
    // Item 0 waits for a picture to be found; every other index waits for none to be found.
    const bool when_found = c.SelectedIndex(control::ConditionControl(control::MonitorPage::kPicture,
                                                                      control::ConditionPart::kOutcome, n)) == 0;
    if (when_found && found) {
      env_.log.LogLine(line + "找到,触发事件");
      SetPictureStatus(pictures, "找到");
      // A picture at (300, 200) with offsets 10 and -5 acts at (310, 195), while the debug window
      // shows the area from (300, 200).
      const int at_x = OffsetCoordinate(x, ReadTruncatedInt(c.Text(control::编辑框_偏移X)));
      const int at_y = OffsetCoordinate(y, ReadTruncatedInt(c.Text(control::编辑框_偏移Y)));
      if (debug_open && plugin) ShowFoundArea(env_, *plugin, x, y);
      // The mouse acts only at a point away from both axes: (0, 0) is what a not-found trigger sends.
      return ActionPoint{at_x, at_y, at_x != 0 && at_y != 0};
    }
    if (when_found) {
      env_.log.LogLine(line + "没找到");
      SetPictureStatus(pictures, "没找到");
      return std::nullopt;
    }
    if (!found) {
      env_.log.LogLine(line + "没找到,触发事件");
      SetPictureStatus(pictures, "没找到");
      return ActionPoint{0, 0, false};
    }
    // A picture was found though its absence was wanted: nothing triggers, the status line stays
    // as it was, and the log gets a line only while it is open.
    if (debug_open) {
      if (plugin) ShowFoundArea(env_, *plugin, x, y);
      env_.log.LogLine(line + "找到");
    }
    return std::nullopt;
  }

  // Called after the pause that ends a pass, so the last result stays readable during that pause
  // and is then blanked.
  void PassEnded() override { env_.SetStatus("  "); }

 private:
  static std::string Condition(int n) {
    return control::ConditionControl(control::MonitorPage::kPicture, control::ConditionPart::kTrigger, n);
  }
  std::string Folder() const { return env_.PictureFolder().string() + "/"; }

  void SetPictureStatus(const std::string& pictures, const char* outcome) {
    std::string status = "  图片:";
    status += pictures;
    status += outcome;
    env_.SetStatus(status);
  }

  // The bare names of the folder's "*.bmp" files; subfolders are not searched.
  std::set<std::string> PictureNames() const {
    std::set<std::string> names;
    std::error_code error;
    // With the error_code form a folder that cannot be opened gives an empty range instead of an
    // exception; each name then counts as missing.
    for (const auto& entry : std::filesystem::directory_iterator(env_.PictureFolder(), error)) {
      std::error_code ignored;
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file(ignored) && WildcardMatches("*.bmp", name)) names.insert(name);
    }
    return names;
  }

  RunnerEnvironment& env_;
  // Monitor keeps a reference to this member, so it has to live and stay in place as long as the
  // probe does.
  const MonitorTexts texts_;
  // The search rectangle, read once per start.
  int x1_ = 0;
  int y1_ = 0;
  int x2_ = kWholeScreenEdge;
  int y2_ = kWholeScreenEdge;
};

}  // namespace

// Both the monitor and its probe hold env by reference, so env must outlive the returned object.
std::unique_ptr<Monitor> MakePictureMonitor(RunnerEnvironment& env) {
  return std::make_unique<Monitor>(env, std::make_unique<PictureProbe>(env));
}

}  // namespace qs
