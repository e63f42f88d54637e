#pragma once

#include <string>

#include "automation/automation_plugin.h"

namespace qs {

// The calls as the program makes them: defaults filled in before the call and results put
// into the forms the callers rely on.

// "width:height".
std::string ClientSizeText(AutomationPlugin& plugin, WindowHandle hwnd);
// "x1|y1|x2|y2".
std::string ClientRectText(AutomationPlugin& plugin, WindowHandle hwnd);
// An x2 or y2 of 0 becomes 2000; a similarity within 1e-7 of 0 becomes 1.0.
std::string FindColorECall(AutomationPlugin& plugin, int x1, int y1, int x2, int y2, const std::string& colour,
                           double similarity, int direction);
// An x2 or y2 of 0 becomes 2000; a similarity within 1e-7 of 0 becomes 0.7; an empty
// tolerance becomes "000000". The program's steps, monitors and mode detection all read a
// search's answer this way: the place found is clamped like every coordinate, so offsets
// added to it cannot overflow.
std::optional<FoundPicture> FindPictureCall(AutomationPlugin& plugin, int x1, int y1, int x2, int y2,
                                            const std::string& pictures, const std::string& tolerance,
                                            double similarity, int direction);

}  // namespace qs
