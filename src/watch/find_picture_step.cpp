#include "watch/find_picture_step.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "automation/automation_calls.h"
#include "core/bmp_file.h"
#include "core/number_text.h"
#include "core/text_split.h"
#include "runner/input_steps.h"
#include "runner/run_script.h"
#include "runner/sub_script.h"

namespace qs {
namespace {

constexpr const char* kNotFound = "-1|-1|-1";

// The first `count` characters of a UTF-8 text (a character is never split).
std::string FirstCharacters(const std::string& text, int count) {
  std::size_t end = 0;
  for (int taken = 0; taken < count && end < text.size(); ++taken) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// Shows the found area in the debug window. The capture goes through a temporary file made
// with mkstemps, never a fixed path, and removed right after.
void ShowFoundArea(RunnerEnvironment& env, AutomationPlugin& plugin, int x, int y) {
  std::string path = (std::filesystem::temp_directory_path() / "qingsuo-found-XXXXXX.bmp").string();
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) {
    env.found_picture.Clear();
    return;
  }
  close(fd);
  std::optional<Image> picture;
  if (plugin.Capture(x, y, x + 60, y + 60, path) != 0) picture = ReadBmpFile(path);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  picture ? env.found_picture.Show(std::move(*picture)) : env.found_picture.Clear();
}

}  // namespace

std::optional<FindPictureOperand> ParseFindPictureOperand(const std::string& operand) {
  const auto close = operand.find(')');
  if (operand.empty() || operand[0] != '(' || close == std::string::npos) return std::nullopt;
  FindPictureOperand parsed;
  parsed.pictures = operand.substr(1, close - 1);
  const auto fields = SplitText(close + 2 <= operand.size() ? operand.substr(close + 2) : std::string(), "|");
  if (fields.size() < 5) return std::nullopt;
  const auto region = SplitText(fields[0], ",");
  if (region.size() < 4) return std::nullopt;
  parsed.x1 = ReadTruncatedInt(region[0]);
  parsed.y1 = ReadTruncatedInt(region[1]);
  parsed.x2 = ReadTruncatedInt(region[2]);
  parsed.y2 = ReadTruncatedInt(region[3]);
  parsed.similarity = ReadLeadingNumber(fields[1]);
  parsed.outcome = fields[2];
  parsed.action = fields[3];
  parsed.argument = fields[4];
  return parsed;
}

PictureMouseAction ParsePictureMouseAction(const std::string& argument) {
  PictureMouseAction parsed;
  parsed.action = FirstCharacters(argument, 4);
  // A missing offset counts as no offset.
  const std::string marker = "(偏移";
  const auto start = argument.find(marker);
  if (start != std::string::npos) {
    std::string offset = argument.substr(start + marker.size());
    if (!offset.empty() && offset.back() == ')') offset.pop_back();
    parsed.dx = ReadTruncatedInt(PieceOf(offset, ",", 1));
    parsed.dy = ReadTruncatedInt(PieceOf(offset, ",", 2));
  }
  return parsed;
}

StepOutcome FindPictureStep(RunSession& session, const std::string& operand) {
  RunnerEnvironment& env = session.env;
  const auto line = ParseFindPictureOperand(operand);
  if (!line) {
    env.log.LogLine("寻找图片格式错误:" + operand);
    return StepOutcome::Branch(std::nullopt);
  }
  std::string result = kNotFound;
  auto plugin = env.automation.Get();
  if (plugin) {
    plugin->SetPath(env.PictureFolder().string() + "/");
    plugin->MatchPicName("*.bmp");
    result =
        FindPicECall(*plugin, line->x1, line->y1, line->x2, line->y2, line->pictures, "202020", line->similarity, 0);
  }
  const bool found = result != kNotFound;
  const int x = found ? ReadTruncatedInt(PieceOf(result, "|", 2)) : -1;
  const int y = found ? ReadTruncatedInt(PieceOf(result, "|", 3)) : -1;
  if (env.log.IsOpen()) {
    if (found && plugin) {
      ShowFoundArea(env, *plugin, x, y);
    } else {
      env.found_picture.Clear();
    }
  }

  const bool triggered = (line->outcome == "找到") == found;
  const bool known_action = line->action == "跳转到" || line->action == "执行子脚本" || line->action == "鼠标操作";
  if (!triggered || !known_action) {
    env.log.LogLine("找图条件不满足,无触发条件!");
    return StepOutcome::Branch(std::nullopt);
  }
  const std::string head = found ? "图片找到，符合条件" : "图片没找到，符合条件";
  if (line->action == "跳转到") {
    if (found) env.log.LogLine("返回坐标信息是:" + result);
    env.log.LogLine(head + "脚本跳到" + line->argument);
    return StepOutcome::Branch(ReadTruncatedInt(line->argument));
  }
  if (line->action == "执行子脚本") {
    env.log.LogLine(head + "执行子脚本_" + line->argument);
    LoadSubScript(env, RunMode::Sub, line->argument);
    RunScript(session, RunMode::Sub, 1, 0);
    return StepOutcome::Branch(std::nullopt);
  }
  env.log.LogLine(head + "执行鼠标操作" + line->argument);
  const PictureMouseAction mouse = ParsePictureMouseAction(line->argument);
  MovePointerAction(session, std::to_string(x + mouse.dx) + "," + std::to_string(y + mouse.dy));
  if (session.Wait(std::chrono::milliseconds(200))) MouseButtonAction(session, mouse.action);
  return StepOutcome::Branch(std::nullopt);
}

}  // namespace qs
