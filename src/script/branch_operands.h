#pragma once

#include <optional>
#include <string_view>

#include "script/script_operands.h"

namespace qs {

// "x,y|RRGGBB". nullopt when the text lacks the "|" or the point lacks its ",".
std::optional<PointColour> ReadPointColour(std::string_view text);

// x "," y "|" colour "|" outcome "|" action "|" argument. nullopt for fewer than five fields or
// a point without "," (the editor never writes such a line).
std::optional<ColourCheckOperand> ReadColourCheckOperand(std::string_view operand);

// "(" names ")|" x1,y1,x2,y2 "|" similarity "|" outcome "|" action "|" argument. The argument
// may be empty ("...|跳转到|" is a whole line). nullopt without the parentheses, with fewer than
// five fields after them or fewer than four region numbers.
std::optional<FindPictureOperand> ReadFindPictureOperand(std::string_view operand);

// A mouse argument of a find-picture line: its first four characters name the action, the
// offset is written "(偏移" dx "," dy ")"; a missing offset counts as no offset.
PictureMouseAction ReadPictureMouseAction(std::string_view argument);

}  // namespace qs
