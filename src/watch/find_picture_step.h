#pragma once

#include <optional>
#include <string>

#include "runner/runner_environment.h"
#include "runner/step_table.h"

namespace qs {

// "寻找图片:(" names ")|" x1,y1,x2,y2 "|" similarity "|" 找到/没找到 "|" action "|" argument.
struct FindPictureOperand {
  std::string pictures;  // one or more names joined by "|", passed on unchanged
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double similarity = 0;
  std::string outcome;
  std::string action;
  std::string argument;
};

// nullopt for a line that lacks fields (the editors never write one).
std::optional<FindPictureOperand> ParseFindPictureOperand(const std::string& operand);

// Where a mouse action of a find-picture line goes: the action name (its first four
// characters) and the offset written as "(偏移" dx "," dy ")".
struct PictureMouseAction {
  std::string action;
  int dx = 0;
  int dy = 0;
};
PictureMouseAction ParsePictureMouseAction(const std::string& argument);

// Searches the bound window for the pictures and jumps, runs a sub-script or clicks at the
// found place, as the line asks.
StepOutcome FindPictureStep(RunSession& session, const std::string& operand);

}  // namespace qs
