/*
 * Formats a time of day as Chinese text, from given numbers or the local clock; a failed clock
 * conversion reads as 0时0分0秒.
 */
#include "core/time_text.h"

#include <time.h>

namespace qs {

std::string TimeText(int hour, int minute, int second) {
  return std::to_string(hour) + "时" + std::to_string(minute) + "分" + std::to_string(second) + "秒";
}

std::string LocalTimeText() {
  const time_t now = time(nullptr);
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) return TimeText(0, 0, 0);
  return TimeText(local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace qs
