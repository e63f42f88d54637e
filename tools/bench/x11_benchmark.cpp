// The X11 backend against the real server, each case beside its peer from the same run:
// captures and picture searches against plain MIT-SHM reads into one reused segment (plus the
// very same search), key presses and clicks against xdotool. The counters give the medians of
// ours and of the peer per iteration (ms), their ratio (ours / peer; below 1 is faster), and
// the ratio of the fastest iterations of each (steadier on a loaded machine).
// Uses $DISPLAY when set (QINGSUO_BENCH_OWN_XVFB=1 forces a private Xvfb), else starts a
// throw-away Xvfb of its own.
#include "x11_bench_stage.h"
// (separate block: Xlib first, through the backend's header)
#include <X11/extensions/Xcomposite.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/search/picture_search.h"
#include "automation/x11/x11_automation.h"

namespace {

using qs::bench::kHeight;
using qs::bench::kWidth;
using qs::bench::Median;
using qs::bench::Seconds;
using qs::bench::TheStage;
using Clock = std::chrono::steady_clock;

// Times `ours` and then `peer` once per iteration (the benchmark's own time is ours) and
// reports both medians and their ratio. Either returns false when it went wrong.
void Compare(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& peer) {
  std::vector<double> our_times;
  std::vector<double> peer_times;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool ours_ok = ours();
    const Clock::time_point middle = Clock::now();
    const bool peer_ok = peer();
    const Clock::time_point end = Clock::now();
    if (!ours_ok || !peer_ok) return state.SkipWithError(ours_ok ? "the peer failed" : "ours failed");
    state.SetIterationTime(Seconds(middle - start));
    our_times.push_back(Seconds(middle - start));
    peer_times.push_back(Seconds(end - middle));
  }
  const double our_median = Median(our_times);
  const double peer_median = Median(peer_times);
  state.counters["ours_ms"] = our_median * 1e3;
  state.counters["peer_ms"] = peer_median * 1e3;
  state.counters["ratio"] = peer_median > 0 ? our_median / peer_median : 0;
  // The fastest of each: on a loaded machine the least disturbed figures.
  const double our_best = *std::min_element(our_times.begin(), our_times.end());
  const double peer_best = *std::min_element(peer_times.begin(), peer_times.end());
  state.counters["best_ratio"] = peer_best > 0 ? our_best / peer_best : 0;
}

std::shared_ptr<qs::AutomationPlugin> Bound(const char* display_mode) {
  auto plugin = TheStage().platform->CreateAutomation();
  plugin->BindWindow(static_cast<qs::WindowHandle>(TheStage().window), display_mode, "normal", "normal", 0);
  return plugin;
}

void BM_GetColor(benchmark::State& state, const char* mode) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = Bound(mode);
  for (auto _ : state) benchmark::DoNotOptimize(plugin->GetColor(1810, 1010));
  plugin->UnBindWindow();
}
BENCHMARK_CAPTURE(BM_GetColor, normal, "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetColor, background, "gdi")->Unit(benchmark::kMicrosecond);

// The whole screen; the peer reads it with XShmGetImage into its segment and converts nothing.
void BM_FullScreenCapture(benchmark::State& state, bool shm) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = TheStage().platform->CreateAutomation();
  auto& automation = dynamic_cast<qs::x11::X11Automation&>(*plugin);
  automation.SetUseShm(shm);
  qs::bench::RawShm raw(TheStage().display);
  if (!raw.Ready()) return state.SkipWithError("no MIT-SHM");
  Compare(
      state,
      [&] {
        benchmark::DoNotOptimize(automation.CaptureArea(0, 0, kWidth, kHeight));
        return true;
      },
      [&] { return raw.Get(DefaultRootWindow(TheStage().display)); });
}
BENCHMARK_CAPTURE(BM_FullScreenCapture, shm, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenCapture, xgetimage, false)->UseManualTime()->Unit(benchmark::kMillisecond);

// FindPicE over the whole screen or bound window, capture included. The peer reads the same
// pixels with plain MIT-SHM (the root, or the window's Composite pixmap named for each read as
// a background capture must) and runs the same search on an image converted once beforehand:
// a lower bound for capture plus search.
void BM_FindPicE(benchmark::State& state, const char* mode, double similarity) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  Display* display = TheStage().display;
  const bool unbound = std::string(mode) == "screen";
  auto plugin = unbound ? TheStage().platform->CreateAutomation() : Bound(mode);
  const bool background = !unbound && std::string(mode) != "normal";
  plugin->SetPath(TheStage().folder.string());
  qs::bench::RawShm raw(display);
  if (!raw.Ready()) return state.SkipWithError("no MIT-SHM");
  const auto read = [&] {
    if (!background) return raw.Get(DefaultRootWindow(display));
    const Pixmap pixmap = XCompositeNameWindowPixmap(display, TheStage().window);
    const bool done = raw.Get(pixmap);
    XFreePixmap(display, pixmap);
    return done;
  };
  if (!read()) return state.SkipWithError("the peer cannot read");
  const qs::Image screen = raw.ToImage();
  qs::PictureCache cache;
  const std::vector<std::shared_ptr<const qs::Picture>> pictures{cache.Load(TheStage().folder / "probe.bmp")};
  qs::PictureSearcher searcher;
  const std::string tolerance = similarity < 1 ? "202020" : "000000";
  std::string wanted = "0|";  // appended: GCC 12 at -O3 misreads a short literal + a temporary
  wanted += std::to_string(qs::bench::kProbeX);
  wanted += '|';
  wanted += std::to_string(qs::bench::kProbeY);
  Compare(
      state,
      [&] { return plugin->FindPicE(0, 0, kWidth - 1, kHeight - 1, "probe.bmp", tolerance, similarity, 0) == wanted; },
      [&] {
        const bool done = read();
        const auto match = searcher.Find(screen, {0, 0, kWidth - 1, kHeight - 1}, pictures,
                                         similarity < 1 ? 0x202020u : 0u, similarity, 0);
        return done && match && match->x == qs::bench::kProbeX && match->y == qs::bench::kProbeY;
      });
  if (!unbound) plugin->UnBindWindow();
}
BENCHMARK_CAPTURE(BM_FindPicE, screen_exact, "screen", 1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPicE, screen_similar, "screen", 0.9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPicE, normal_similar, "normal", 0.9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPicE, background_exact, "gdi", 1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPicE, background_similar, "gdi", 0.9)->UseManualTime()->Unit(benchmark::kMillisecond);

// A batch of XTest key presses (press and release of "a") to the focus. The peer is one xdotool
// process given the same batch with no delay between keys; its start-up (connecting, reading
// the keyboard map) is a few milliseconds, under 1% of the batch.
constexpr int kBatch = 2000;

void BM_KeyPresses(benchmark::State& state) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = TheStage().platform->CreateAutomation();
  std::vector<std::string> arguments{"key", "--delay", "0"};
  arguments.insert(arguments.end(), kBatch, "a");
  Compare(
      state,
      [&] {
        bool all = true;
        for (int i = 0; i < kBatch; ++i) all = plugin->KeyPress('A') == 1 && all;
        return all;
      },
      [&] { return qs::bench::RunXdotool(arguments); });
}
BENCHMARK(BM_KeyPresses)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A batch of XTest left clicks where the pointer is; the peer is xdotool's own repetition of
// the same click with no delay, in one process.
void BM_Clicks(benchmark::State& state) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = TheStage().platform->CreateAutomation();
  plugin->MoveTo(100, 100);
  Compare(
      state,
      [&] {
        bool all = true;
        for (int i = 0; i < kBatch; ++i) all = plugin->LeftClick() == 1 && all;
        return all;
      },
      [&] {
        return qs::bench::RunXdotool({"click", "--repeat", std::to_string(kBatch), "--delay", "0", "1"});
      });
}
BENCHMARK(BM_Clicks)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  qs::bench::EndStage();
  return 0;
}
