#pragma once

#include <string>

#include "runner/runner_environment.h"
#include "runner/step_table.h"

namespace qs {

// Registers the executors of the move, mouse, combination, keyboard, text, delay, pause,
// alarm and activate lines.
void RegisterInputSteps(StepTable& table);

// The mouse-button and keyboard actions, also called directly by the monitors and the mode
// test: an action name such as "左键单击", and a key operand such as "A|按住".
void MouseButtonAction(RunSession& session, const std::string& action);
// The move step with an operand "x,y": moves and logs; an operand without "," does nothing.
void MovePointerAction(RunSession& session, const std::string& move_operand);
void KeyboardAction(RunSession& session, const std::string& key_operand);

}  // namespace qs
