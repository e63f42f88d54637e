// One pass of each monitor against the real server, capture included, the way the monitors
// run it (the pixels of the pass held in one frame, HoldFrame) beside two peers from the same
// run: every probe reading afresh (a round trip to the server per call, as the monitors did
// before frames were held), and plain MIT-SHM reads of the same areas followed by the very
// same searches. Counters: the medians of ours, of the fresh calls and of the raw reads per
// pass (ms), and the ratios ours / peer (below 1 is faster).
//
// A find-colour pass: four conditions, each the colour at a point and the monitor's 3 x 3
// probe around it, near each other or spread over the window. A find-picture pass: four 32x32
// pictures (three shown on the window, one not) searched in the whole 1920x1080 window, at
// similarity 1 and at the monitor's default 0.9 (tolerance 202020 as the monitor sends it).
// Uses $DISPLAY when set (QINGSUO_BENCH_OWN_XVFB=1 forces a private Xvfb), else starts a
// throw-away Xvfb of its own.
#include "x11_bench_stage.h"
// (separate block: Xlib first, through the backend's header)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/frame_hold.h"
#include "automation/search/colour_search.h"
#include "automation/search/picture_search.h"
#include "automation/search/search_types.h"
#include "core/bmp_file.h"

namespace {

using qs::bench::kHeight;
using qs::bench::kWidth;
using qs::bench::Median;
using qs::bench::Seconds;
using qs::bench::TheStage;
using Clock = std::chrono::steady_clock;

// The CPU time of this thread: on a busy machine steadier than the wall clock, though it
// leaves out the server's share of a capture.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times ours, then the fresh calls, then the raw reads, once per iteration (the benchmark's
// own time is ours). Each returns false when it went wrong. Counters per pass in ms: medians
// of the wall clock (ours_ms, fresh_ms, raw_ms), the fastest pass of each (*_best_ms, the
// least disturbed on a loaded machine), and the median CPU time of this thread (*_cpu_ms).
void Compare(
    benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& fresh,
    const std::function<bool()>& raw, const std::function<void()>& before_each = [] {}) {
  const char* names[3] = {"ours", "fresh", "raw"};
  std::vector<double> times[3];
  std::vector<double> cpu[3];
  const std::function<bool()>* runs[3] = {&ours, &fresh, &raw};
  for (auto _ : state) {
    before_each();  // untimed: what changes on the window between two passes
    double taken[3] = {};
    for (int i = 0; i < 3; ++i) {
      const double cpu_start = ThreadCpuSeconds();
      const Clock::time_point start = Clock::now();
      if (!(*runs[i])()) return state.SkipWithError(i == 0 ? "ours failed" : "a peer failed");
      taken[i] = Seconds(Clock::now() - start);
      times[i].push_back(taken[i]);
      cpu[i].push_back(ThreadCpuSeconds() - cpu_start);
    }
    state.SetIterationTime(taken[0]);
  }
  double medians[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string name = names[i];
    medians[i] = Median(times[i]);
    state.counters[name + "_ms"] = medians[i] * 1e3;
    state.counters[name + "_best_ms"] = *std::min_element(times[i].begin(), times[i].end()) * 1e3;
    state.counters[name + "_cpu_ms"] = Median(cpu[i]) * 1e3;
  }
  state.counters["ours/fresh"] = medians[1] > 0 ? medians[0] / medians[1] : 0;
  state.counters["ours/raw"] = medians[2] > 0 ? medians[0] / medians[2] : 0;
}

std::shared_ptr<qs::AutomationPlugin> Bound() {
  auto plugin = TheStage().platform->CreateAutomation();
  plugin->BindWindow(static_cast<qs::WindowHandle>(TheStage().window), "normal", "normal", "normal", 0);
  plugin->SetPath(TheStage().folder.string());
  return plugin;
}

// A 32x32 picture of two colours in stripes; drawn on the stage's window at (x, y) when `shown`.
void DrawPicture(const std::string& name, std::uint32_t a, std::uint32_t b, int x, int y, bool shown) {
  qs::Image picture(32, 32);
  Display* display = TheStage().display;
  GC gc = XCreateGC(display, TheStage().window, 0, nullptr);
  for (int py = 0; py < 32; ++py) {
    for (int px = 0; px < 32; ++px) {
      const std::uint32_t colour = ((px / 4 + py / 8) % 2 == 0) ? a : b;
      picture.At(px, py) = colour;
      if (!shown) continue;
      XSetForeground(display, gc, colour);
      XDrawPoint(display, TheStage().window, gc, x + px, y + py);
    }
  }
  XFreeGC(display, gc);
  XSync(display, False);
  if (!std::filesystem::exists(TheStage().folder / name)) qs::WriteBmpFile(TheStage().folder / name, picture);
}

void DrawPictures() {
  DrawPicture("left.bmp", 0xE0E0E0, 0x303030, 60, 900, true);
  DrawPicture("middle.bmp", 0xF08000, 0x0080F0, 1000, 540, true);
  DrawPicture("absent.bmp", 0x00FF00, 0xFF00FF, 0, 0, false);
}

const std::vector<std::string>& Pictures() {
  static const std::vector<std::string> names = [] {
    DrawPictures();
    return std::vector<std::string>{"left.bmp", "middle.bmp", "probe.bmp", "absent.bmp"};
  }();
  return names;
}

// Fills a rectangle of the stage's window with one colour.
void Fill(int x, int y, int width, int height, std::uint32_t colour) {
  Display* display = TheStage().display;
  GC gc = XCreateGC(display, TheStage().window, 0, nullptr);
  XSetForeground(display, gc, colour);
  XFillRectangle(display, TheStage().window, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(display, gc);
  XSync(display, False);
}

// What changes on the window between two passes of the picture monitor: nothing (a window
// that shows the same thing, as most do most of the time), a clock-sized patch, or everything.
enum class Change { kNothing, kPatch, kEverywhere };

struct Point {
  int x;
  int y;
};

qs::PixelRegion ProbeRegion(const Point& p) { return {p.x - 1, p.y - 1, p.x + 1, p.y + 1}; }

// The colour monitor's pass: the frames it holds (all four conditions in one when that pays
// off, else one per condition) and each condition's GetColor and 3 x 3 probe.
bool ColourPass(const std::shared_ptr<qs::AutomationPlugin>& plugin, const std::vector<Point>& points, bool hold) {
  std::optional<qs::FrameHold> frame;
  bool frame_covers_rest = false;
  bool all = true;
  for (std::size_t n = 0; n < points.size(); ++n) {
    const Point& p = points[n];
    if (hold && !frame) {
      std::vector<qs::PixelRegion> regions;
      for (std::size_t m = n; m < points.size(); ++m) regions.push_back(ProbeRegion(points[m]));
      const std::optional<qs::PixelRegion> combined = qs::CombinedRegion(regions);
      frame.emplace(plugin, combined ? *combined : ProbeRegion(p));
      frame_covers_rest = combined && regions.size() > 1;
    }
    all = plugin->GetColor(p.x, p.y).size() == 6 && all;
    all =
        plugin->FindColorE(p.x - 1, p.y - 1, p.x + 1, p.y + 1, "204060", 0.8, 4).find('|') != std::string::npos && all;
    if (!frame_covers_rest) frame.reset();
  }
  return all;
}

void BM_ColourPass(benchmark::State& state, std::vector<Point> points) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = Bound();
  qs::bench::RawShm raw(TheStage().display);
  if (!raw.Ready()) return state.SkipWithError("no MIT-SHM");
  std::vector<qs::PixelRegion> regions;
  for (const Point& p : points) regions.push_back(ProbeRegion(p));
  const std::optional<qs::PixelRegion> combined = qs::CombinedRegion(regions);
  qs::Image image;
  // The peer reads what ours reads: the combined area once, or each probe's 3 x 3.
  const auto raw_pass = [&] {
    const Window root = DefaultRootWindow(TheStage().display);
    bool all = true;
    for (const Point& p : points) {
      const qs::PixelRegion area = combined ? *combined : ProbeRegion(p);
      if ((!combined || &p == &points.front()) &&
          !raw.GetArea(root, area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1, image)) {
        return false;
      }
      const int x = p.x - area.x1;
      const int y = p.y - area.y1;
      all = !qs::ColourTextOf(image.At(x, y)).empty() && all;
      benchmark::DoNotOptimize(qs::FindColour(image, {x - 1, y - 1, x + 1, y + 1}, 0x204060, 0.8, 4));
    }
    return all;
  };
  Compare(
      state, [&] { return ColourPass(plugin, points, true); }, [&] { return ColourPass(plugin, points, false); },
      raw_pass);
  state.counters["frames"] = combined ? 1 : static_cast<double>(points.size());
  plugin->UnBindWindow();
}
BENCHMARK_CAPTURE(BM_ColourPass, near_points, std::vector<Point>{{1700, 950}, {1810, 1010}, {1750, 990}, {1830, 1020}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColourPass, spread_points, std::vector<Point>{{10, 10}, {960, 540}, {1900, 20}, {1810, 1010}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The picture monitor's pass: its rectangle (the default, up to 2000, which the window cuts)
// held once, then the four conditions' searches.
void BM_PicturePass(benchmark::State& state, double similarity, Change change) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  const std::vector<std::string>& names = Pictures();
  auto plugin = Bound();
  qs::bench::RawShm raw(TheStage().display);
  if (!raw.Ready()) return state.SkipWithError("no MIT-SHM");
  const auto searches = [&] {
    int found = 0;
    for (const std::string& name : names)
      found += plugin->FindPicE(0, 0, 2000, 2000, name, "202020", similarity, 0)[0] != '-';
    return found == 3;
  };
  qs::PictureCache cache;
  std::vector<std::shared_ptr<const qs::Picture>> pictures;
  for (const std::string& name : names) pictures.push_back(cache.Load(TheStage().folder / name));
  qs::PictureSearcher searcher;
  qs::Image image;
  Compare(
      state,
      [&] {
        const qs::FrameHold frame(plugin, {0, 0, 2000, 2000});
        return searches();
      },
      searches,
      [&] {
        if (!raw.GetArea(DefaultRootWindow(TheStage().display), 0, 0, kWidth, kHeight, image)) return false;
        int found = 0;
        for (const auto& picture : pictures) {
          found +=
              searcher.Find(image, {0, 0, kWidth - 1, kHeight - 1}, {picture}, 0x202020, similarity, 0).has_value();
        }
        return found == 3;
      },
      [&, flip = false]() mutable {
        flip = !flip;
        if (change == Change::kPatch) Fill(400, 300, 120, 24, flip ? 0xFFFFFF : 0x000000);
        if (change == Change::kEverywhere) {
          // Every row differs, the pictures and the probe drawn again on the new background.
          Fill(0, 0, kWidth, kHeight, flip ? 0x204061 : 0x204060);
          DrawPictures();
          qs::bench::DrawProbe();
        }
      });
  // The patch and the background are put back for the cases after this one.
  if (change != Change::kNothing) {
    Fill(400, 300, 120, 24, 0x204060);
    Fill(0, 0, kWidth, kHeight, 0x204060);
    DrawPictures();
    qs::bench::DrawProbe();
  }
  plugin->UnBindWindow();
}
BENCHMARK_CAPTURE(BM_PicturePass, exact, 1.0, Change::kNothing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PicturePass, similar_0_9, 0.9, Change::kNothing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PicturePass, similar_0_9_patch_changed, 0.9, Change::kPatch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PicturePass, exact_all_changed, 1.0, Change::kEverywhere)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PicturePass, similar_0_9_all_changed, 0.9, Change::kEverywhere)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  qs::bench::EndStage();
  return 0;
}
