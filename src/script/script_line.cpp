/*
 * Turns the text of one script line into a ScriptStep. ParseScriptLine finds the kind from the
 * keyword before the first colon, cuts out the operand, and hands it to ReadOperand, which picks
 * the reader for that kind. The readers keep no state and can be called on their own. Lines that
 * cannot be read do not fail: they come back as Unknown or with a MalformedOperand, and the caller
 * has to test for these.
 */
#include "script/script_line.h"

#include <array>
#include <utility>

#include "core/number_text.h"
#include "core/text_split.h"
#include "script/branch_operands.h"
#include "script/coordinates.h"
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

constexpr std::array<std::pair<std::string_view, MouseAction>, 7> kMouseActions = {{
    {"左键单击", MouseAction::LeftClick},
    {"左键双击", MouseAction::LeftDoubleClick},
    {"左键按下", MouseAction::LeftDown},
    {"左键弹起", MouseAction::LeftUp},
    {"右键单击", MouseAction::RightClick},
    {"右键按下", MouseAction::RightDown},
    {"右键弹起", MouseAction::RightUp},
}};

// The keyword must match whole and exactly: a leading blank or a full-width colon makes the line
// Unknown.
LineKind KindOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return LineKind::Unknown;
  const std::string_view keyword = line.substr(0, colon);
  for (const auto& [kind, word] : kKeywords) {
    if (keyword == word) return kind;
  }
  return LineKind::Unknown;
}

// Folds a reader's empty result into the variant, so that a step of a known kind always holds an
// operand to test.
template <typename Operand>
StepOperand OrMalformed(std::optional<Operand> operand, const char* reason) {
  if (operand) return std::move(*operand);
  return MalformedOperand{reason};
}

StepOperand ReadOperand(LineKind kind, std::string_view operand) {
  switch (kind) {
    case LineKind::Move:
      return OrMalformed(ReadMoveOperand(operand), "移动缺少逗号");
    case LineKind::Mouse:
      return ReadMouseOperand(operand);
    case LineKind::Combination:
      return ReadCombinationOperand(operand);
    case LineKind::Keyboard:
      return ReadKeyOperand(operand);
    case LineKind::Text:
      return TextOperand{std::string(operand)};
    case LineKind::Delay:
      return ReadDelayOperand(operand);
    case LineKind::ColourPause:
    case LineKind::PicturePause:
      // Every word other than 恢复, the empty one included, gives false.
      return PauseOperand{operand == "恢复"};
    case LineKind::Alarm:
      return ReadAlarmOperand(operand);
    case LineKind::SubScript:
      return ReadSubScriptOperand(operand);
    case LineKind::ColourCheck:
      return OrMalformed(ReadColourCheckOperand(operand), "颜色判断缺少字段");
    case LineKind::ActivateWindow:
      return ActivateOperand{};
    case LineKind::FindPicture:
      return OrMalformed(ReadFindPictureOperand(operand), "寻找图片缺少字段");
    case LineKind::Unknown:
      break;
  }
  return std::monostate{};
}

}  // namespace

std::string_view KindKeyword(LineKind kind) {
  for (const auto& [known, word] : kKeywords) {
    if (known == kind) return word;
  }
  return "";
}

// The comma is the only requirement. Pieces after the second take no part in the coordinates:
// "1,2,3" is read as 1 and 2.
std::optional<MoveOperand> ReadMoveOperand(std::string_view operand) {
  if (operand.find(',') == std::string_view::npos) return std::nullopt;
  return MoveOperand{ReadCoordinate(PieceOf(operand, ",", 1)), ReadCoordinate(PieceOf(operand, ",", 2)),
                     std::string(operand)};
}

// An unknown name is kept beside MouseAction::None, so that a message can quote it.
MouseOperand ReadMouseOperand(std::string_view name) {
  MouseOperand mouse{std::string(name), MouseAction::None};
  for (const auto& [text, action] : kMouseActions) {
    if (name == text) mouse.action = action;
  }
  return mouse;
}

KeyOperand KeyWithAction(std::string_view key_name, std::string_view action) {
  KeyOperand key;
  key.text = std::string(key_name) + "|" + std::string(action);
  key.key_name = MapDisplayName(key_name);
  // Looked up by the mapped name, so the mapping has to come first.
  key.code = ScriptKeyCode(key.key_name);
  key.action = std::string(action);
  return key;
}

KeyOperand ReadKeyOperand(std::string_view operand) {
  const std::vector<std::string> pieces = SplitText(operand, "|");
  const std::string name = pieces.empty() ? std::string() : pieces[0];
  // "A" alone gets the action 按下, while "A|按住" brings its own.
  KeyOperand key = KeyWithAction(name, pieces.size() <= 1 ? std::string_view("按下") : std::string_view(pieces[1]));
  // KeyWithAction composed "A|按下" even for a bare "A"; this puts back the operand as written.
  key.text = std::string(operand);
  return key;
}

// "Ctrl+A" becomes three operations: Ctrl|按住, A|按下, Ctrl|松开. The first key is released last, so it
// is down while the second is pressed.
CombinationOperand ReadCombinationOperand(std::string_view operand) {
  const std::string first = PieceOf(operand, "+", 1);
  return CombinationOperand{KeyWithAction(first, "按住"), KeyWithAction(PieceOf(operand, "+", 2), "按下"),
                            KeyWithAction(first, "松开")};
}

AlarmOperand ReadAlarmOperand(std::string_view operand) {
  // "5次" and "5" both mean five; words without digits ("无限次") mean without end.
  std::string number;
  // Everything else is dropped, wherever it stands: "1.5次" leaves "1.5", which truncates to 1, and
  // "-5" leaves "5".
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
  // KindOf matched a keyword, so a colon is sure to be there. "组合键:Ctrl+:" keeps "Ctrl+:" and with
  // it the colon key.
  if (step.kind == LineKind::Combination) {
    // The only kind whose operand runs to the end of the line, colons included.
    step.operand = std::string(line.substr(line.find(':') + 1));
  } else {
    // Stops at the second colon: "文本:a:b" has the operand "a".
    step.operand = PieceOf(line, ":", 2);
  }
  step.parsed = ReadOperand(step.kind, step.operand);
  return step;
}

}  // namespace qs
