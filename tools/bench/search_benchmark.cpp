// The colour and picture searches against the reference of the tests (and OpenCV's template
// matching where it was found at configure time), on the same deterministic images.
// Each fast run carries counters: vs_reference (reference time / fast time) and, with
// OpenCV, vs_opencv; they compare with the latest run of the same case.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/reference_search.h"
#include "automation/search/colour_search.h"
#include "automation/search/picture_search.h"

#ifdef QINGSUO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace qs {
namespace {

constexpr std::uint32_t kTolerance = 0x202020;
constexpr std::uint32_t kKey = 0xFF00FF;  // the transparent colour; never in the backgrounds

std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Something like a busy window: blocks of colour with a little grain, no pure magenta.
Image Background(int width, int height) {
  Image image(width, height);
  std::uint32_t state = 1;
  std::vector<std::uint32_t> blocks(static_cast<std::size_t>((width / 16 + 1) * (height / 16 + 1)));
  for (std::uint32_t& block : blocks) block = Next(state) & 0xFFFFFFu;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t base = blocks[static_cast<std::size_t>((y / 16) * (width / 16 + 1) + x / 16)];
      const std::uint32_t grain = Next(state) & 0x070707u;
      image.At(x, y) = ((base & 0xF8F8F8u) | grain) & 0xFEFFFFu;
    }
  }
  return image;
}

Image MakePicture(int size, bool transparent) {
  Image picture(size, size);
  std::uint32_t state = 77;
  for (std::uint32_t& pixel : picture.pixels) pixel = Next(state) & 0xFEFFFFu;
  if (transparent) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (x == 0 || y == 0 || x == size - 1 || y == size - 1 || (x * 7 + y * 3) % 5 == 0) picture.At(x, y) = kKey;
      }
    }
  }
  return picture;
}

struct Scene {
  Image image;
  Image picture;
  int x = 0;
  int y = 0;
};

// The picture planted near the bottom-right corner, so that a scan meets it last.
const Scene& SceneFor(int width, int height, int size, bool transparent) {
  static std::map<std::string, Scene> scenes;
  const std::string key =
      std::to_string(width) + "x" + std::to_string(height) + "/" + std::to_string(size) + (transparent ? "t" : "p");
  auto found = scenes.find(key);
  if (found != scenes.end()) return found->second;
  Scene scene{Background(width, height), MakePicture(size, transparent), width - size - 11, height - size - 7};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const std::uint32_t colour = scene.picture.At(px, py);
      if (colour != kKey) scene.image.At(scene.x + px, scene.y + py) = colour;
    }
  }
  return scenes.emplace(key, std::move(scene)).first->second;
}

std::map<std::string, double> reference_seconds;
std::map<std::string, double> opencv_seconds;

// Runs `search` in the benchmark loop; returns the mean seconds per run.
template <class Search>
double Timed(benchmark::State& state, Search search) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) search();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void SetRatios(benchmark::State& state, const std::string& name, double seconds) {
  if (auto it = reference_seconds.find(name); it != reference_seconds.end()) {
    state.counters["vs_reference"] = it->second / seconds;
  }
  if (auto it = opencv_seconds.find(name); it != opencv_seconds.end())
    state.counters["vs_opencv"] = it->second / seconds;
}

enum class Engine { kFast, kReference, kOpenCv };

void FindPicture(benchmark::State& state, const std::string& name, int width, int height, int size, bool transparent,
                 double similarity, Engine engine) {
  const Scene& scene = SceneFor(width, height, size, transparent);
  const SearchRect everywhere{0, 0, width - 1, height - 1};
  switch (engine) {
    case Engine::kFast: {
      PictureSearcher searcher;
      const std::vector<std::shared_ptr<const Picture>> pictures = {PreparePicture(scene.picture)};
      std::optional<PictureMatch> match;
      const double seconds = Timed(state, [&] {
        match = searcher.Find(scene.image, everywhere, pictures, kTolerance, similarity, 0);
        benchmark::DoNotOptimize(match);
      });
      if (!match || match->x != scene.x || match->y != scene.y) state.SkipWithError("not found where planted");
      SetRatios(state, name, seconds);
      break;
    }
    case Engine::kReference: {
      std::optional<PictureMatch> match;
      reference_seconds[name] = Timed(state, [&] {
        match = reference::FindPicture(scene.image, everywhere, {scene.picture}, kTolerance, similarity, 0);
        benchmark::DoNotOptimize(match);
      });
      if (!match || match->x != scene.x || match->y != scene.y) state.SkipWithError("not found where planted");
      break;
    }
    case Engine::kOpenCv: {
#ifdef QINGSUO_BENCH_OPENCV
      const auto to_mat = [](const Image& image) {
        cv::Mat mat(image.height, image.width, CV_8UC3);
        for (int y = 0; y < image.height; ++y) {
          for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.At(x, y);
            mat.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<unsigned char>(pixel & 0xFFu), static_cast<unsigned char>(pixel >> 8 & 0xFFu),
                          static_cast<unsigned char>(pixel >> 16 & 0xFFu));
          }
        }
        return mat;
      };
      const cv::Mat image = to_mat(scene.image);
      const cv::Mat templ = to_mat(scene.picture);
      cv::Mat mask;
      if (transparent) {
        mask = cv::Mat(size, size, CV_8UC3);
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) {
            const unsigned char on = scene.picture.At(x, y) == kKey ? 0 : 1;
            mask.at<cv::Vec3b>(y, x) = cv::Vec3b(on, on, on);
          }
        }
      }
      cv::Mat result;
      cv::Point best;
      opencv_seconds[name] = Timed(state, [&] {
        cv::matchTemplate(image, templ, result, cv::TM_SQDIFF, mask);
        cv::minMaxLoc(result, nullptr, nullptr, &best, nullptr);
        benchmark::DoNotOptimize(best);
      });
      if (best.x != scene.x || best.y != scene.y) state.SkipWithError("not found where planted");
#endif
      break;
    }
  }
}

void FindColourOver(benchmark::State& state, const std::string& name, bool probe, Engine engine) {
  const Scene& scene = SceneFor(1920, 1080, 32, false);
  // The whole screen for a colour that is not there, or the 3x3 probe around a point.
  const SearchRect region = probe ? SearchRect{959, 539, 961, 541} : SearchRect{0, 0, 1919, 1079};
  const std::uint32_t colour = probe ? scene.image.At(961, 541) : kKey;
  const double similarity = probe ? 0.9 : 1.0;
  const int direction = probe ? 4 : 0;
  std::optional<FoundPoint> found;
  const auto run = [&](auto search) {
    return Timed(state, [&] {
      found = search(scene.image, region, colour, similarity, direction);
      benchmark::DoNotOptimize(found);
    });
  };
  if (engine == Engine::kReference) {
    reference_seconds[name] = run(reference::FindColour);
  } else {
    SetRatios(state, name, run(FindColour));
  }
  if (found.has_value() != probe) state.SkipWithError("unexpected answer");
}

void RegisterAll() {
#ifdef QINGSUO_BENCH_OPENCV
  cv::setNumThreads(1);
  const std::vector<Engine> engines = {Engine::kReference, Engine::kOpenCv, Engine::kFast};
#else
  const std::vector<Engine> engines = {Engine::kReference, Engine::kFast};
#endif
  const char* engine_names[] = {"fast", "reference", "opencv"};
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1920, 1080}, Size{800, 600}}) {
    for (const int picture : {32, 64}) {
      for (const bool transparent : {false, true}) {
        for (const double similarity : {1.0, 0.9}) {
          const std::string name = "FindPicture/" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   "/" + std::to_string(picture) + (transparent ? "/transparent" : "/plain") +
                                   (similarity == 1.0 ? "/s1.0" : "/s0.9");
          for (const Engine engine : engines) {
            benchmark::RegisterBenchmark((name + "/" + engine_names[static_cast<int>(engine)]).c_str(),
                                         [=](benchmark::State& state) {
                                           FindPicture(state, name, size.width, size.height, picture, transparent,
                                                       similarity, engine);
                                         })
                ->Unit(benchmark::kMillisecond);
          }
        }
      }
    }
  }
  for (const bool probe : {false, true}) {
    const std::string name = probe ? "FindColour/probe3x3" : "FindColour/1920x1080/absent";
    for (const Engine engine : {Engine::kReference, Engine::kFast}) {
      benchmark::RegisterBenchmark((name + "/" + engine_names[static_cast<int>(engine)]).c_str(),
                                   [=](benchmark::State& state) { FindColourOver(state, name, probe, engine); })
          ->Unit(probe ? benchmark::kNanosecond : benchmark::kMillisecond);
    }
  }
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qs::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
