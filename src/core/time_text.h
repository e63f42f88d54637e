#pragma once

#include <string>

namespace qs {

// "9时5分7秒": hour, minute and second without leading zeros.
std::string TimeText(int hour, int minute, int second);
// TimeText of the current local time of day.
std::string LocalTimeText();

}  // namespace qs
