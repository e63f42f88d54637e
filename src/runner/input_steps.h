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
// Moves the pointer to a client point of the bound window (a screen point while unbound) with
// MoveTo. The foreground mouse modes move the real pointer, which never leaves the screen: a
// point off it would end at the screen's edge, and a click there would land on something else.
// Such a point is refused instead: the line "鼠标点不在屏幕上:x,y" is logged, nothing moves, and
// until a move of the session happens again its button presses and clicks only log their line
// and that one (releases still go out, so nothing stays held). The background modes reach any
// point. False when refused.
bool MovePointerTo(RunSession& session, int x, int y);
// An operand with an empty text does nothing and logs nothing.
void KeyboardAction(RunSession& session, const KeyOperand& key);
// Sends the text in the text mode of 组合框_文本模式.
void TextAction(RunSession& session, const TextOperand& text);

}  // namespace qs
