#pragma once

#include "runner/runner_environment.h"
#include "runner/step_table.h"

namespace qs {

// Registers the executors of the move, mouse, combination, keyboard, text, delay, pause,
// alarm and activate lines.
void RegisterInputSteps(StepTable& table);

// The mouse-button, move and keyboard actions, also called by the find-picture step, the
// monitors and the mode test with operands read by the script layer (ReadMouseOperand,
// ReadKeyOperand ...). Each logs its line as the step does.
void MouseButtonAction(RunSession& session, const MouseOperand& mouse);
void MovePointerAction(RunSession& session, const MoveOperand& move);
// An operand with an empty text does nothing and logs nothing.
void KeyboardAction(RunSession& session, const KeyOperand& key);
// Sends the text in the text mode of 组合框_文本模式.
void TextAction(RunSession& session, const TextOperand& text);

}  // namespace qs
