#include "script/script_line.h"

#include <array>
#include <utility>

#include "core/number_text.h"
#include "core/text_split.h"
#include "script/key_table.h"

namespace qs {

namespace {

// Matched in this order, as the runner always has.
constexpr std::array<std::pair<LineKind, std::string_view>, 13> kKeywords = {{
    {LineKind::Move, "移动"},
    {LineKind::Mouse, "鼠标"},
    {LineKind::Combination, "组合键"},
    {LineKind::Keyboard, "键盘"},
    {LineKind::Text, "文本"},
    {LineKind::Delay, "延时"},
    {LineKind::ColourPause, "找色"},
    {LineKind::PicturePause, "找图"},
    {LineKind::Alarm, "报警"},
    {LineKind::SubScript, "执行子脚本"},
    {LineKind::ColourCheck, "颜色判断"},
    {LineKind::ActivateWindow, "激活窗口"},
    {LineKind::FindPicture, "寻找图片"},
}};

LineKind KindOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return LineKind::Unknown;
  const std::string_view keyword = line.substr(0, colon);
  for (const auto& [kind, word] : kKeywords) {
    if (keyword == word) return kind;
  }
  return LineKind::Unknown;
}

}  // namespace

std::string_view KindKeyword(LineKind kind) {
  for (const auto& [known, word] : kKeywords) {
    if (known == kind) return word;
  }
  return "";
}

std::optional<MoveOperand> ReadMoveOperand(std::string_view operand) {
  if (operand.find(',') == std::string_view::npos) return std::nullopt;
  return MoveOperand{ReadTruncatedInt(PieceOf(operand, ",", 1)), ReadTruncatedInt(PieceOf(operand, ",", 2))};
}

KeyOperand KeyWithAction(std::string_view key_name, std::string_view action) {
  KeyOperand key;
  key.key_name = MapDisplayName(key_name);
  key.code = ScriptKeyCode(key.key_name);
  key.action = std::string(action);
  return key;
}

KeyOperand ReadKeyOperand(std::string_view operand) {
  const std::vector<std::string> pieces = SplitText(operand, "|");
  const std::string name = pieces.empty() ? std::string() : pieces[0];
  return KeyWithAction(name, pieces.size() <= 1 ? std::string_view("按下") : std::string_view(pieces[1]));
}

CombinationOperand ReadCombinationOperand(std::string_view operand) {
  return CombinationOperand{KeyWithAction(PieceOf(operand, "+", 1), "按住"),
                            KeyWithAction(PieceOf(operand, "+", 2), "按下")};
}

AlarmOperand ReadAlarmOperand(std::string_view operand) {
  // "5次" and "5" both mean five; words without digits ("无限次") mean without end.
  std::string number;
  for (char c : operand) {
    if ((c >= '0' && c <= '9') || c == '.') number += c;
  }
  return AlarmOperand{ReadTruncatedInt(number)};
}

SubScriptOperand ReadSubScriptOperand(std::string_view operand) {
  return SubScriptOperand{PieceOf(operand, "|", 1), ReadTruncatedInt(PieceOf(operand, "|", 2))};
}

DelayOperand ReadDelayOperand(std::string_view operand) { return DelayOperand{ReadTruncatedInt(operand)}; }

ScriptStep ParseScriptLine(std::string_view line) {
  ScriptStep step;
  step.kind = KindOf(line);
  step.line = std::string(line);
  if (step.kind == LineKind::Combination) {
    // The only kind whose operand runs to the end of the line, colons included.
    step.operand = std::string(line.substr(line.find(':') + 1));
  } else {
    step.operand = PieceOf(line, ":", 2);
  }
  const std::string_view operand = step.operand;
  switch (step.kind) {
    case LineKind::Move:
      if (auto move = ReadMoveOperand(operand)) step.parsed = *move;
      break;
    case LineKind::Keyboard:
      step.parsed = ReadKeyOperand(operand);
      break;
    case LineKind::Combination:
      step.parsed = ReadCombinationOperand(operand);
      break;
    case LineKind::ColourPause:
    case LineKind::PicturePause:
      step.parsed = PauseOperand{operand == "恢复"};
      break;
    case LineKind::Alarm:
      step.parsed = ReadAlarmOperand(operand);
      break;
    case LineKind::SubScript:
      step.parsed = ReadSubScriptOperand(operand);
      break;
    case LineKind::Delay:
      step.parsed = ReadDelayOperand(operand);
      break;
    case LineKind::Mouse:
    case LineKind::Text:
    case LineKind::ColourCheck:
    case LineKind::ActivateWindow:
    case LineKind::FindPicture:
    case LineKind::Unknown:
      break;  // their executors read the operand text themselves
  }
  return step;
}

}  // namespace qs
