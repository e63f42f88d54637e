#include "watch/point_colour.h"

#include "automation/automation_calls.h"
#include "core/number_text.h"
#include "core/text_split.h"
#include "script/coordinates.h"

namespace qs {

ProbeResult MatchPointColour(AutomationPlugin& plugin, int x, int y, const std::string& colour, double similarity) {
  const std::string found = FindColorECall(plugin, OffsetCoordinate(x, -1), OffsetCoordinate(y, -1),
                                           OffsetCoordinate(x, 1), OffsetCoordinate(y, 1), colour, similarity, 4);
  // An answer that is not two numbers counts as not found.
  if (found.find('|') == std::string::npos) return {};
  return {ReadTruncatedInt(PieceOf(found, "|", 1)), ReadTruncatedInt(PieceOf(found, "|", 2))};
}

}  // namespace qs
