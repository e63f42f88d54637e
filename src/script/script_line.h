#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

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

struct MoveOperand {
  int x = 0;
  int y = 0;
};

struct KeyOperand {
  std::string key_name;         // after the display-name mapping
  int code = 0;                 // virtual-key code, 0 for an unknown name
  std::string action = "按下";  // "按下", "按住", "松开" or whatever the line holds
};

struct CombinationOperand {
  KeyOperand held;     // K1, held around the second key
  KeyOperand pressed;  // K2
};

struct PauseOperand {
  bool resume = false;  // "恢复" resumes; any other word pauses
};

struct AlarmOperand {
  int count = 0;  // 0 sounds until the run is stopped
};

struct SubScriptOperand {
  std::string file;  // bare file name inside the scripts folder
  int passes = 0;    // 0 runs without end
};

struct DelayOperand {
  int milliseconds = 0;  // as written; a negative delay waits 0
};

// One parsed line: its kind, the operand text the executors receive and, for the kinds
// this layer understands, the operand already read. Move lines without "," carry no
// MoveOperand (such a line does nothing at all).
struct ScriptStep {
  LineKind kind = LineKind::Unknown;
  std::string line;     // the whole line text
  std::string operand;  // piece 2 at ":", or for 组合键 everything after "组合键:"
  std::variant<std::monostate, MoveOperand, KeyOperand, CombinationOperand, PauseOperand, AlarmOperand,
               SubScriptOperand, DelayOperand>
      parsed;
};

ScriptStep ParseScriptLine(std::string_view line);

// The operand readers, one per operand grammar.
std::optional<MoveOperand> ReadMoveOperand(std::string_view operand);
KeyOperand ReadKeyOperand(std::string_view operand);
KeyOperand KeyWithAction(std::string_view key_name, std::string_view action);
CombinationOperand ReadCombinationOperand(std::string_view operand);
AlarmOperand ReadAlarmOperand(std::string_view operand);
SubScriptOperand ReadSubScriptOperand(std::string_view operand);
DelayOperand ReadDelayOperand(std::string_view operand);

}  // namespace qs
