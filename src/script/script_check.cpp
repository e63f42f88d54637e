/*
 * Walks the rows of a script without running them and gathers a warning for whatever the run would
 * stumble on. Each row goes through ParseScriptLine, and the kind it reports selects which parts
 * are looked at. Parsed operands hold numbers already converted, so the number checks cut the
 * fields out of the operand text again to see how they were written. Whether a sub-script or
 * picture exists is asked through the caller's callback. Warnings come out in row order, and one
 * row may yield several.
 */
#include "script/script_check.h"

#include <optional>
#include <variant>

#include "core/text_split.h"
#include "script/file_name.h"
#include "script/script_line.h"

namespace qs {
namespace {

// The bound is written as i + 2 < size because size - 2 would wrap around for texts shorter than
// two bytes.
bool HasFullWidthDigit(std::string_view text) {
  // "０" ... "９" are U+FF10 ... U+FF19: EF BC 90 ... EF BC 99.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    // Both sides are plain char, so the range test holds whether char is signed or not.
    if (text[i] == '\xEF' && text[i + 1] == '\xBC' && text[i + 2] >= '\x90' && text[i + 2] <= '\x99') return true;
  }
  return false;
}

// Accepts blanks, one sign and one point before the first digit: "-.5" and "3次" pass, "+-5" and
// "abc" do not. What follows the digit is not looked at.
bool StartsWithNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// Why a number field reads other than its writer meant, if it does. An empty field is left
// alone: the steps give it a meaning (an endless count, no offset).
std::optional<std::string> SuspiciousNumber(std::string_view field, std::string_view what) {
  // Tested first, since "1５" starts with an ASCII digit and would pass the next test.
  if (HasFullWidthDigit(field)) return std::string(what) + " has full-width digits, which are not read as a number";
  if (!field.empty() && !StartsWithNumber(field))
    return std::string(what) + " does not start with a number and reads as 0";
  return std::nullopt;
}

// Holds references to the caller's rows and callback, so it must not outlive the call that made
// it.
class Checker {
 public:
  Checker(const std::vector<ScriptRow>& rows, const NameExists& exists) : rows_(rows), exists_(exists) {}

  // Good for one call, as the collected warnings are moved out at the end.
  std::vector<ScriptWarning> Run() {
    for (const ScriptRow& row : rows_) {
      // Must be set before Check, because Warn takes the line number and text from it.
      row_ = &row;
      Check(ParseScriptLine(row.text));
    }
    return std::move(warnings_);
  }

 private:
  void Warn(std::string message) { warnings_.push_back({row_->number, std::move(message), row_->text}); }

  void Number(std::string_view field, std::string_view what) {
    if (auto reason = SuspiciousNumber(field, what)) Warn(*reason);
  }

  // The target counts rows, not file lines, and one past the last row is accepted: with 3 rows, 1
  // to 4 pass while 0 and 5 warn. A word that reads as 0 gets two warnings, one for the number and
  // one for the range.
  void Jump(int target, std::string_view argument) {
    Number(argument, "the jump target");
    const long long rows = static_cast<long long>(rows_.size());
    if (target < 1 || target > rows + 1) Warn("jumps to line " + std::to_string(target) + ", which does not exist");
  }

  void Script(const std::string& name) {
    if (name.empty()) {
      Warn("names no sub-script: the one loaded before runs again");
    } else if (!IsPlainFileName(name)) {
      // A path is turned down before the callback is asked, so exists_ sees plain names only.
      Warn("the sub-script name '" + name + "' is a path, not a name in 脚本/");
    } else if (!exists_(NamedFile::Script, name)) {
      Warn("the sub-script '" + name + "' is not in 脚本/");
    }
  }

  void Pictures(const std::string& names) {
    for (const std::string& name : SplitText(names, "|")) {
      if (!IsPlainFileName(name)) {
        Warn("the picture name '" + name + "' is not a name in 图片/");
      } else if (!exists_(NamedFile::Picture, name)) {
        Warn("the picture '" + name + "' is not in 图片/");
      }
    }
  }

  // Combinations pass false for check_action because ReadCombinationOperand supplies their actions
  // itself.
  void Key(const KeyOperand& key, bool check_action) {
    if (key.code == 0) Warn("'" + key.key_name + "' is not a key name");
    if (check_action && key.action != "按下" && key.action != "按住" && key.action != "松开")
      Warn("'" + key.action + "' is not a key action (按下, 按住, 松开)");
  }

  // Each std::get relies on the type ReadOperand stores for that kind; a mismatch would throw.
  // Kinds that may carry a MalformedOperand are tested for it first.
  void Check(const ScriptStep& step) {
    const std::string& operand = step.operand;
    switch (step.kind) {
      case LineKind::Unknown:
        Warn("no known kind of line: the run stalls here");
        return;
      case LineKind::Move:
        if (std::holds_alternative<MalformedOperand>(step.parsed)) {
          Warn("a move needs x,y and does nothing without the comma");
          return;
        }
        Number(PieceOf(operand, ",", 1), "x");
        Number(PieceOf(operand, ",", 2), "y");
        return;
      case LineKind::Mouse:
        if (std::get<MouseOperand>(step.parsed).action == MouseAction::None)
          Warn("'" + operand + "' is not a mouse action");
        return;
      case LineKind::Keyboard:
        if (operand.empty()) {
          Warn("names no key");
          return;
        }
        Key(std::get<KeyOperand>(step.parsed), true);
        return;
      case LineKind::Combination: {
        const auto& combination = std::get<CombinationOperand>(step.parsed);
        // The third operation releases the held key, so checking it too would report a bad name
        // twice.
        Key(combination.held, false);
        Key(combination.pressed, false);
        return;
      }
      case LineKind::Delay:
        Number(operand, "the delay");
        return;
      case LineKind::Alarm:
        // Number does not fit here: ReadAlarmOperand gathers digits from anywhere in the text, so
        // "响5次" is five. A count of 0 is accepted only when spelled 无限次; "0次" is reported.
        if (HasFullWidthDigit(operand) || (std::get<AlarmOperand>(step.parsed).count == 0 && operand != "无限次"))
          Warn("the count '" + operand + "' reads as 0, which sounds until the run is stopped");
        return;
      case LineKind::SubScript:
        Script(std::get<SubScriptOperand>(step.parsed).file);
        Number(PieceOf(operand, "|", 2), "the pass count");
        return;
      case LineKind::ColourCheck:
        CheckColour(step);
        return;
      case LineKind::FindPicture:
        CheckPicture(step);
        return;
      // Nothing to report: text is taken as it stands, a pause line reads every word but 恢复 alike,
      // and ActivateOperand keeps nothing of the line.
      case LineKind::Text:
      case LineKind::ColourPause:
      case LineKind::PicturePause:
      case LineKind::ActivateWindow:
        return;
    }
  }

  void CheckColour(const ScriptStep& step) {
    const auto* check = std::get_if<ColourCheckOperand>(&step.parsed);
    if (check == nullptr) {
      Warn("a colour check needs x,y|RRGGBB|满足 or 不满足|跳转到 or 执行子脚本|line or script");
      return;
    }
    const std::string point = PieceOf(step.operand, "|", 1);
    Number(PieceOf(point, ",", 1), "x");
    Number(PieceOf(point, ",", 2), "y");
    const std::string& colour = check->point.colour;
    // Exactly six digits in either case, so "#FF8800" with its seven characters is reported.
    if (colour.size() != 6 || colour.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
      Warn("'" + colour + "' is not a colour of six hexadecimal digits");
    if (check->outcome != "满足" && check->outcome != "不满足")
      Warn("'" + check->outcome + "' is neither 满足 nor 不满足 and counts as 不满足");
    if (check->jump) {
      Jump(check->target_line, check->argument);
    } else {
      // An unknown action word still runs a sub-script, so the argument is checked as a script
      // name after this warning.
      if (check->action != "执行子脚本")
        Warn("'" + check->action + "' is neither 跳转到 nor 执行子脚本 and runs a sub-script");
      Script(check->argument);
    }
  }

  void CheckPicture(const ScriptStep& step) {
    const auto* find = std::get_if<FindPictureOperand>(&step.parsed);
    if (find == nullptr) {
      Warn("a find-picture line needs (pictures)|x1,y1,x2,y2|similarity|找到 or 没找到|action|argument");
      return;
    }
    Pictures(find->pictures);
    // Picture names are themselves separated by "|", so the list is cut off at ")" before the
    // fields are counted. "(a.bmp|b.bmp)|0,0,800,600|0.9" leaves "|0,0,800,600|0.9", where piece 1
    // is empty, piece 2 the region and piece 3 the similarity.
    const std::string rest = step.operand.substr(step.operand.find(')') + 1);
    const std::vector<std::string> region = SplitText(PieceOf(rest, "|", 2), ",");
    for (std::size_t i = 0; i < 4 && i < region.size(); ++i) Number(region[i], "a region number");
    Number(PieceOf(rest, "|", 3), "the similarity");
    if (find->outcome != "找到" && find->outcome != "没找到")
      Warn("'" + find->outcome + "' is neither 找到 nor 没找到 and counts as 没找到");
    switch (find->kind) {
      case PictureAction::Jump:
        Jump(find->target_line, find->argument);
        break;
      case PictureAction::SubScript:
        Script(find->argument);
        break;
      case PictureAction::Mouse:
        if (find->mouse.button.action == MouseAction::None)
          Warn("'" + find->mouse.button.name + "' is not a mouse action");
        break;
      case PictureAction::None:
        Warn("'" + find->action + "' is not an action (跳转到, 执行子脚本, 鼠标操作): the line never triggers");
        break;
    }
  }

  const std::vector<ScriptRow>& rows_;
  const NameExists& exists_;
  const ScriptRow* row_ = nullptr;
  std::vector<ScriptWarning> warnings_;
};

}  // namespace

std::vector<ScriptWarning> CheckScript(const std::vector<ScriptRow>& rows, const NameExists& exists) {
  return Checker(rows, exists).Run();
}

std::string FormatWarning(const ScriptWarning& warning) {
  return "line " + warning.line_number + ": " + warning.message + ": " + warning.text;
}

}  // namespace qs
