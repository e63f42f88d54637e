/*
 * Wraps plugin calls so that callers may leave arguments at zero or empty and get results in a
 * fixed form. The size and rectangle queries become delimited text, while the two searches fill in
 * defaults on the way in.
 */
#include "automation/automation_calls.h"

#include <cmath>

#include "script/coordinates.h"

namespace qs {

namespace {

constexpr int kWholeScreenEdge = 2000;
constexpr double kNoSimilarity = 0.0000001;

// Only exactly 0 counts as unset; a negative edge is passed on as it is.
int EdgeOrDefault(int edge) { return edge == 0 ? kWholeScreenEdge : edge; }

// Compares by magnitude, so a tiny negative value counts as unset too: 0.00000005 gives the
// fallback, 0.01 is kept.
double SimilarityOrDefault(double similarity, double fallback) {
  return std::fabs(similarity) <= kNoSimilarity ? fallback : similarity;
}

}  // namespace

std::string ClientSizeText(AutomationPlugin& plugin, WindowHandle hwnd) {
  // Starting from zero gives the text "0:0" if the call leaves the sizes untouched; its outcome is
  // not looked at here.
  int width = 0;
  int height = 0;
  plugin.GetClientSize(hwnd, width, height);
  return std::to_string(width) + ":" + std::to_string(height);
}

std::string ClientRectText(AutomationPlugin& plugin, WindowHandle hwnd) {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  plugin.GetClientRect(hwnd, x1, y1, x2, y2);
  return std::to_string(x1) + "|" + std::to_string(y1) + "|" + std::to_string(x2) + "|" + std::to_string(y2);
}

std::string FindColorECall(AutomationPlugin& plugin, int x1, int y1, int x2, int y2, const std::string& colour,
                           double similarity, int direction) {
  return plugin.FindColorE(x1, y1, EdgeOrDefault(x2), EdgeOrDefault(y2), colour, SimilarityOrDefault(similarity, 1.0),
                           direction);
}

std::optional<FoundPicture> FindPictureCall(AutomationPlugin& plugin, int x1, int y1, int x2, int y2,
                                            const std::string& pictures, const std::string& tolerance,
                                            double similarity, int direction) {
  std::optional<FoundPicture> found =
      plugin.FindPicture(x1, y1, EdgeOrDefault(x2), EdgeOrDefault(y2), pictures,
                         tolerance.empty() ? "000000" : tolerance, SimilarityOrDefault(similarity, 0.7), direction);
  // A search without a hit stays nullopt, so callers can tell it from a picture found at 0, 0.
  if (found) {
    found->x = ClampCoordinate(found->x);
    found->y = ClampCoordinate(found->y);
  }
  return found;
}

}  // namespace qs
