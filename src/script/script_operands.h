#pragma once

#include <string>

namespace qs {

// The operand of every kind of line, already read. Texts that the run log or the shield file
// repeat are kept as the line wrote them; numbers are read once, here, and coordinates are
// clamped (script/coordinates.h).

struct MoveOperand {
  int x = 0;
  int y = 0;
  std::string text;  // "x,y" as written, for the log and the shield file
};

enum class MouseAction { LeftClick, LeftDoubleClick, LeftDown, LeftUp, RightClick, RightDown, RightUp, None };

struct MouseOperand {
  std::string name;                        // "左键单击" ... as written
  MouseAction action = MouseAction::None;  // None for a name the steps do not know: logged, nothing done
};

struct KeyOperand {
  std::string text;             // as logged: a keyboard line's operand, or name "|" action
  std::string key_name;         // after the display-name mapping
  int code = 0;                 // virtual-key code, 0 for an unknown name
  std::string action = "按下";  // "按下", "按住", "松开" or whatever the line holds
};

struct CombinationOperand {
  KeyOperand held;      // K1 "|按住"
  KeyOperand pressed;   // K2 "|按下"
  KeyOperand released;  // K1 "|松开"
};

struct TextOperand {
  std::string text;
};

struct DelayOperand {
  int milliseconds = 0;  // as written; a negative delay waits 0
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

struct ActivateOperand {};  // whatever follows the colon is not read

// x "," y "|" RRGGBB: the first two fields of a colour check, and a find-colour condition.
struct PointColour {
  int x = 0;
  int y = 0;
  std::string colour;  // passed to the automation object unchanged
};

struct ColourCheckOperand {
  PointColour point;
  std::string outcome;        // as written
  std::string action;         // as written
  std::string argument;       // a line number for a jump, a script name for a sub-script
  bool when_matched = false;  // outcome "满足"; any other text acts when the colour does not match
  bool jump = false;          // action "跳转到"; any other text runs a sub-script
  int target_line = 0;        // the argument read as a number
};

enum class PictureAction { Jump, SubScript, Mouse, None };

// A find-picture mouse argument: action name, then "(偏移" dx "," dy ")".
struct PictureMouseAction {
  MouseOperand button;  // the first four characters of the argument
  int dx = 0;
  int dy = 0;
};

struct FindPictureOperand {
  std::string pictures;  // one or more names joined by "|", passed on unchanged
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double similarity = 0;
  std::string outcome;                       // as written
  std::string action;                        // as written
  std::string argument;                      // as written; may be empty
  bool when_found = false;                   // outcome "找到"; any other text acts when not found
  PictureAction kind = PictureAction::None;  // None: an action text the step does not know
  int target_line = 0;                       // for a jump: the argument read as a number
  PictureMouseAction mouse;                  // for a mouse action
};

// A colour-check, find-picture or move line whose operand lacks what its kind needs.
struct MalformedOperand {
  std::string reason;
};

}  // namespace qs
