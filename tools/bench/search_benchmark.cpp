// The colour and picture searches against the reference of the tests and OpenCV's template
// matching (where it was found at configure time), on the same deterministic images.
//
// Every picture case runs three engines in a row and the fast one reports, from the same run:
//   passes        its wall time / the wall time of one read pass over the same frame
//                 (ReadPass: summing the frame's pixels), the floor for any search;
//   cpu_passes    the same with the process's CPU time (all threads), so that a search that
//                 uses both cores is not flattered;
//   vs_reference  the plain reference loop's time / its time (wall clock, one thread);
//   vs_opencv     cv::matchTemplate with TM_SQDIFF (with the mask for transparent pictures)
//                 plus minMaxLoc on the same frame / its time, wall clock, OpenCV using as
//                 many threads as it likes (its default: every core), as the search does;
//   vs_opencv_cpu the same ratio in CPU time of all threads.
// TM_SQDIFF computes the sum of squared differences at every position, which is what a
// tolerance-free search by similarity needs; it does the same work whatever the similarity.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/adversarial_scenes.h"
#include "automation/reference_search.h"
#include "automation/search/colour_search.h"
#include "automation/search/picture_scan.h"
#include "automation/search/picture_search.h"

#ifdef QINGSUO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace qs {
namespace {

constexpr std::uint32_t kTolerance = 0x202020;
constexpr std::uint32_t kKey = 0xFF00FF;  // the transparent colour; never in the backgrounds

Image MakePicture(int size, bool transparent) {
  Image picture = adversarial::NoisePicture(size, size, 77);
  if (transparent) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (x == 0 || y == 0 || x == size - 1 || y == size - 1 || (x * 7 + y * 3) % 5 == 0) picture.At(x, y) = kKey;
      }
    }
  }
  return picture;
}

// One search: the picture planted near the bottom-right corner, so that a scan meets it last.
struct Case {
  Image image;
  Image picture;
  std::uint32_t tolerance = kTolerance;
  double similarity = 1.0;
  std::optional<PictureMatch> planted;  // where it must be found, when known beforehand
};

std::map<std::string, Case>& Cases() {
  static std::map<std::string, Case> cases;
  return cases;
}

Case PlantedCase(int width, int height, int size, bool transparent, double similarity) {
  Case c{adversarial::BusyScreen(width, height, 1), MakePicture(size, transparent), kTolerance, similarity,
         std::nullopt};
  const int x = width - size - 11;
  const int y = height - size - 7;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const std::uint32_t colour = c.picture.At(px, py);
      if (colour != kKey) c.image.At(x + px, y + py) = colour;
    }
  }
  c.planted = PictureMatch{0, x, y};
  return c;
}

struct Seconds {
  double wall = 0;
  double cpu = 0;  // of the whole process: every thread
};

double ProcessCpu() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `search` in the benchmark loop; returns the mean seconds per run.
template <class Search>
Seconds Timed(benchmark::State& state, Search search) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = ProcessCpu();
  for (auto _ : state) search();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  return {spent.count() / runs, (ProcessCpu() - cpu_start) / runs};
}

std::optional<Seconds> read_pass;
std::map<std::string, Seconds> reference_seconds;
std::map<std::string, std::optional<PictureMatch>> reference_answers;
std::map<std::string, Seconds> opencv_seconds;

void ReadPass(benchmark::State& state) {
  const Image frame = adversarial::BusyScreen(1920, 1080, 1);
  std::uint64_t sum = 0;
  read_pass = Timed(state, [&] {
    std::uint64_t total = 0;
    for (const std::uint32_t pixel : frame.pixels) total += pixel;
    sum += total;
    benchmark::DoNotOptimize(sum);
  });
}

void SetRatios(benchmark::State& state, const std::string& name, Seconds seconds) {
  if (read_pass) {
    state.counters["passes"] = seconds.wall / read_pass->wall;
    state.counters["cpu_passes"] = seconds.cpu / read_pass->cpu;
  }
  if (auto it = reference_seconds.find(name); it != reference_seconds.end()) {
    state.counters["vs_reference"] = it->second.wall / seconds.wall;
  }
  if (auto it = opencv_seconds.find(name); it != opencv_seconds.end()) {
    state.counters["vs_opencv"] = it->second.wall / seconds.wall;
    state.counters["vs_opencv_cpu"] = it->second.cpu / seconds.cpu;
  }
}

std::string Text(const std::optional<PictureMatch>& match) {
  return match ? std::to_string(match->x) + "," + std::to_string(match->y) : "none";
}

enum class Engine { kFast, kReference, kOpenCv };

#ifdef QINGSUO_BENCH_OPENCV
cv::Mat ToMat(const Image& image) {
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
}
#endif

void FindPicture(benchmark::State& state, const std::string& name, Engine engine) {
  const Case& c = Cases().at(name);
  const SearchRect everywhere{0, 0, c.image.width - 1, c.image.height - 1};
  const auto check = [&](const std::optional<PictureMatch>& match, const std::optional<PictureMatch>& wanted) {
    if (Text(match) != Text(wanted)) {
      const std::string message = std::string("answered ").append(Text(match)).append(" where ").append(Text(wanted));
      state.SkipWithError(message.c_str());
    }
  };
  switch (engine) {
    case Engine::kFast: {
      PictureSearcher searcher;
      const std::vector<std::shared_ptr<const Picture>> pictures = {PreparePicture(c.picture)};
      std::optional<PictureMatch> match;
      const Seconds seconds = Timed(state, [&] {
        match = searcher.Find(c.image, everywhere, pictures, c.tolerance, c.similarity, 0);
        benchmark::DoNotOptimize(match);
      });
      if (auto it = reference_answers.find(name); it != reference_answers.end()) {
        check(match, it->second);
      } else if (c.planted) {
        check(match, c.planted);
      }
      SetRatios(state, name, seconds);
      break;
    }
    case Engine::kReference: {
      std::optional<PictureMatch> match;
      reference_seconds[name] = Timed(state, [&] {
        match = reference::FindPicture(c.image, everywhere, {c.picture}, c.tolerance, c.similarity, 0);
        benchmark::DoNotOptimize(match);
      });
      reference_answers[name] = match;
      if (c.planted) check(match, c.planted);
      break;
    }
    case Engine::kOpenCv: {
#ifdef QINGSUO_BENCH_OPENCV
      const cv::Mat image = ToMat(c.image);
      const cv::Mat templ = ToMat(c.picture);
      const std::shared_ptr<const Picture> prepared = PreparePicture(c.picture);
      cv::Mat mask;
      if (prepared->transparent) {
        mask = cv::Mat(c.picture.height, c.picture.width, CV_8UC3);
        for (int y = 0; y < c.picture.height; ++y) {
          for (int x = 0; x < c.picture.width; ++x) {
            const unsigned char on = (c.picture.At(x, y) & 0xFFFFFFu) == prepared->transparent_colour ? 0 : 1;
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
#endif
      break;
    }
  }
}

void FindColourOver(benchmark::State& state, const std::string& name, bool probe, Engine engine) {
  const Case& scene = Cases().at("FindPicture/1920x1080/32/plain/s1.0");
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

std::string SimilarityText(double similarity) {
  return similarity == 1.0 ? "s1.0" : similarity >= 0.85 ? "s0.9" : "s0.7";
}

void RegisterAll() {
#ifdef QINGSUO_BENCH_OPENCV
  const std::vector<Engine> engines = {Engine::kReference, Engine::kOpenCv, Engine::kFast};
#else
  const std::vector<Engine> engines = {Engine::kReference, Engine::kFast};
#endif
  const char* engine_names[] = {"fast", "reference", "opencv"};
  benchmark::RegisterBenchmark("ReadPass/1920x1080", ReadPass)->Unit(benchmark::kMillisecond);
  std::vector<std::string> names;
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1920, 1080}, Size{800, 600}}) {
    for (const int picture : {16, 32, 64}) {
      for (const bool transparent : {false, true}) {
        for (const double similarity : {1.0, 0.9, 0.7}) {
          // The small screen and the small picture only where they add something.
          if (picture == 16 && similarity != 1.0) continue;
          if (size.width == 800 && (picture == 16 || similarity == 0.7)) continue;
          const std::string name = "FindPicture/" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                   "/" + std::to_string(picture) + (transparent ? "/transparent/" : "/plain/") +
                                   SimilarityText(similarity);
          Cases()[name] = PlantedCase(size.width, size.height, picture, transparent, similarity);
          names.push_back(name);
        }
      }
    }
  }
  for (adversarial::Scene& scene : adversarial::Scenes(1920, 1080, 32)) {
    const std::string name = "Adversarial/" + scene.name + "/" + SimilarityText(scene.similarity);
    Cases()[name] =
        Case{std::move(scene.image), std::move(scene.picture), scene.tolerance, scene.similarity, std::nullopt};
    names.push_back(name);
  }
  for (const std::string& name : names) {
    for (const Engine engine : engines) {
      benchmark::RegisterBenchmark((name + "/" + engine_names[static_cast<int>(engine)]).c_str(),
                                   [=](benchmark::State& state) { FindPicture(state, name, engine); })
          ->Unit(benchmark::kMillisecond);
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
  // QINGSUO_SEARCH_THREADS=1 measures the search on one core.
  if (const char* threads = std::getenv("QINGSUO_SEARCH_THREADS")) qs::LimitSearchThreads(std::atoi(threads));
  qs::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
