#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "script/script_operands.h"

namespace qs {

// The thirteen kinds of script line, in the order the runner recognises them.
enum class LineKind {
  Move,            // 移动
  Mouse,           // 鼠标
  Combination,     // 组合键
  Keyboard,        // 键盘
  Text,            // 文本
  Delay,           // 延时
  ColourPause,     // 找色
  PicturePause,    // 找图
  Alarm,           // 报警
  SubScript,       // 执行子脚本
  ColourCheck,     // 颜色判断
  ActivateWindow,  // 激活窗口
  FindPicture,     // 寻找图片
  Unknown,         // no known kind: not executed, and the runner does not advance
};

inline constexpr int kLineKindCount = 14;

// The keyword of a kind as it stands before the first ":" ("" for Unknown).
std::string_view KindKeyword(LineKind kind);

using StepOperand = std::variant<std::monostate, MoveOperand, MouseOperand, KeyOperand, CombinationOperand, TextOperand,
                                 DelayOperand, PauseOperand, AlarmOperand, SubScriptOperand, ColourCheckOperand,
                                 ActivateOperand, FindPictureOperand, MalformedOperand>;

// One line, read once: its kind, the operand text and the operand read by its kind's grammar.
// Unknown lines carry no operand; a move without ",", a colour check or a find-picture line
// that lacks fields carry a MalformedOperand.
struct ScriptStep {
  LineKind kind = LineKind::Unknown;
  std::string line;     // the whole line text
  std::string operand;  // piece 2 at ":", or for 组合键 everything after "组合键:"
  StepOperand parsed;
};

ScriptStep ParseScriptLine(std::string_view line);

// The operand readers, one per operand grammar (the colour-check and find-picture ones are in
// script/branch_operands.h).
std::optional<MoveOperand> ReadMoveOperand(std::string_view operand);
MouseOperand ReadMouseOperand(std::string_view name);
KeyOperand ReadKeyOperand(std::string_view operand);
// A key name and an action as one keyboard operation would log them (name "|" action).
KeyOperand KeyWithAction(std::string_view key_name, std::string_view action);
CombinationOperand ReadCombinationOperand(std::string_view operand);
AlarmOperand ReadAlarmOperand(std::string_view operand);
SubScriptOperand ReadSubScriptOperand(std::string_view operand);
DelayOperand ReadDelayOperand(std::string_view operand);

}  // namespace qs
