/*
 * Turns the operand text of the colour-check and find-picture lines into structs. Each reader
 * splits at "|", rejects a text of the wrong shape with nullopt, and then keeps the outcome and
 * action words while also deriving flags from them. Unknown words are not rejected: they give a
 * false flag or PictureAction::None. Numbers go through the clamping or truncating readers, so
 * coordinates stay within the 16-bit range.
 */
#include "script/branch_operands.h"

#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/text_encoding.h"
#include "core/text_split.h"
#include "script/coordinates.h"
#include "script/script_line.h"

namespace qs {
namespace {

std::optional<PointColour> PointColourFrom(std::string_view point, std::string_view colour) {
  // Only the comma is required here; the colour is stored as written, unchecked.
  if (point.find(',') == std::string_view::npos) return std::nullopt;
  return PointColour{ReadCoordinate(PieceOf(point, ",", 1)), ReadCoordinate(PieceOf(point, ",", 2)),
                     std::string(colour)};
}

PictureAction PictureActionOf(std::string_view action) {
  if (action == "跳转到") return PictureAction::Jump;
  if (action == "执行子脚本") return PictureAction::SubScript;
  if (action == "鼠标操作") return PictureAction::Mouse;
  return PictureAction::None;
}

}  // namespace

std::optional<PointColour> ReadPointColour(std::string_view text) {
  if (text.find('|') == std::string_view::npos) return std::nullopt;
  return PointColourFrom(PieceOf(text, "|", 1), PieceOf(text, "|", 2));
}

std::optional<ColourCheckOperand> ReadColourCheckOperand(std::string_view operand) {
  const std::vector<std::string> fields = SplitText(operand, "|");
  // Fields past the fifth are ignored.
  if (fields.size() < 5) return std::nullopt;
  auto point = PointColourFrom(fields[0], fields[1]);
  if (!point) return std::nullopt;
  ColourCheckOperand check;
  check.point = std::move(*point);
  check.outcome = fields[2];
  check.action = fields[3];
  check.argument = fields[4];
  check.when_matched = check.outcome == "满足";
  check.jump = check.action == "跳转到";
  // Read whatever the action is, so the number means a line only when jump is set.
  check.target_line = ReadTruncatedInt(check.argument);
  return check;
}

std::optional<FindPictureOperand> ReadFindPictureOperand(std::string_view operand) {
  const auto close = operand.find(')');
  // The first ")" ends the names. In "(a.bmp)|1,2,3,4|..." it is at index 6, so the names are the
  // 5 characters from index 1 and the rest starts at index 8. With nothing after the ")", close +
  // 2 passes the end, where substr would throw, so the rest is then taken as empty.
  if (operand.empty() || operand[0] != '(' || close == std::string_view::npos) return std::nullopt;
  FindPictureOperand find;
  find.pictures = std::string(operand.substr(1, close - 1));
  // The ")" and the "|" after it are skipped.
  const std::string_view rest = close + 2 <= operand.size() ? operand.substr(close + 2) : std::string_view();
  std::vector<std::string> fields = SplitText(rest, "|");
  // A separator at the very end stands before an empty argument, not before nothing.
  if (!rest.empty() && rest.back() == '|') fields.emplace_back();
  if (fields.size() < 5) return std::nullopt;
  const std::vector<std::string> region = SplitText(fields[0], ",");
  if (region.size() < 4) return std::nullopt;
  find.x1 = ReadCoordinate(region[0]);
  find.y1 = ReadCoordinate(region[1]);
  find.x2 = ReadCoordinate(region[2]);
  find.y2 = ReadCoordinate(region[3]);
  find.similarity = ReadLeadingNumber(fields[1]);
  find.outcome = fields[2];
  find.action = fields[3];
  find.argument = fields[4];
  find.when_found = find.outcome == "找到";
  find.kind = PictureActionOf(find.action);
  // Both readings of the argument are made for every action; kind tells which one applies.
  find.target_line = ReadTruncatedInt(find.argument);
  find.mouse = ReadPictureMouseAction(find.argument);
  return find;
}

PictureMouseAction ReadPictureMouseAction(std::string_view argument) {
  PictureMouseAction mouse;
  // Counted in characters, not bytes, since a Chinese character takes three bytes in UTF-8. For
  // "左键单击(偏移3,-2)" the button is read from "左键单击" and the offset from "3,-2", giving dx 3 and dy
  // -2.
  mouse.button = ReadMouseOperand(Utf8FirstCharacters(argument, 4));
  constexpr std::string_view kMarker = "(偏移";
  const auto start = argument.find(kMarker);
  if (start != std::string_view::npos) {
    std::string_view offset = argument.substr(start + kMarker.size());
    if (!offset.empty() && offset.back() == ')') offset.remove_suffix(1);
    mouse.dx = ReadTruncatedInt(PieceOf(offset, ",", 1));
    mouse.dy = ReadTruncatedInt(PieceOf(offset, ",", 2));
  }
  return mouse;
}

}  // namespace qs
