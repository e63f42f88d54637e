/*
 * Searches for a colour around a point and turns the text answer into a ProbeResult.
 * MatchPointColour also accepts a neighbouring pixel; ProbeMatchesPoint then tells whether the
 * find is the exact point.
 */
#include "watch/point_colour.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "automation/automation_calls.h"
#include "script/coordinates.h"

namespace qs {
namespace {

std::optional<int> WholeInteger(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must use up the whole text, so "12a", an empty part and a number too large for int all
  // give nullopt.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ProbeResult MatchPointColour(AutomationPlugin& plugin, int x, int y, const std::string& colour, double similarity) {
  // One pixel is added on each side: for (10, 20) the corners are (9, 19) and (11, 21).
  const std::string answer = FindColorECall(plugin, OffsetCoordinate(x, -1), OffsetCoordinate(y, -1),
                                            OffsetCoordinate(x, 1), OffsetCoordinate(y, 1), colour, similarity, 4);
  // Anything but two integers joined by "|" counts as not found.
  const std::string_view text = answer;
  const auto bar = text.find('|');
  if (bar == std::string_view::npos) return {};
  const auto fx = WholeInteger(text.substr(0, bar));
  const auto fy = WholeInteger(text.substr(bar + 1));
  // Only -1 in both places means not found; "-1|5" still counts as a find.
  if (!fx || !fy || (*fx == -1 && *fy == -1)) return {};
  return {true, *fx, *fy};
}

bool ProbeMatchesPoint(const ProbeResult& probe, int x, int y) { return probe.found && probe.x == x && probe.y == y; }

}  // namespace qs
