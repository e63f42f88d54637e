#include "app/program/window_beside.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace qs {
namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
  const long long across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return across > 0 && down > 0 ? across * down : 0;
}

// How far apart two rectangles lie (0 when they touch or overlap).
int Gap(const ScreenRect& a, const ScreenRect& b) {
  const int across = std::max({0, a.x - (b.x + b.width), b.x - (a.x + a.width)});
  const int down = std::max({0, a.y - (b.y + b.height), b.y - (a.y + a.height)});
  return across + down;
}

// The nearest start of a `size` span inside [low, low + room); `low` when it does not fit.
int Inside(int start, int size, int low, int room) { return std::max(low, std::min(start, low + room - size)); }

}  // namespace

ScreenPoint PlaceBeside(const ScreenRect& screen, const ScreenRect& main, const ScreenRect& keep_clear, int width,
                        int height) {
  const int right = main.x + main.width;
  const int left = main.x - width;
  const int below = main.y + main.height;
  const int above = main.y - height;
  // The places beside the main window in the order they are preferred, then every other
  // combination of lining up with the main window's edges or the screen's.
  std::vector<ScreenPoint> tried = {{right, main.y}, {left, main.y}, {main.x, below}, {main.x, above}};
  for (const int x : {right, left, main.x, right - width, screen.x, screen.x + screen.width - width}) {
    for (const int y : {main.y, below, above, below - height, screen.y, screen.y + screen.height - height}) {
      tried.push_back({x, y});
    }
  }
  ScreenPoint best;
  std::tuple<long long, long long, int> best_cost{-1, -1, -1};
  for (const ScreenPoint& point : tried) {
    const ScreenRect place{Inside(point.x, width, screen.x, screen.width),
                           Inside(point.y, height, screen.y, screen.height), width, height};
    const std::tuple<long long, long long, int> cost{Overlap(place, keep_clear), Overlap(place, main),
                                                     Gap(place, main)};
    if (std::get<0>(best_cost) < 0 || cost < best_cost) {
      best_cost = cost;
      best = {place.x, place.y};
    }
  }
  return best;
}

}  // namespace qs
