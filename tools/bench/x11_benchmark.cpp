// GetColor, full-screen capture and a 32x32 picture search on a 1920x1080 window, capture
// included, against the real X11 backend. Uses $DISPLAY when set (QINGSUO_BENCH_OWN_XVFB=1
// forces a private Xvfb), else starts a throw-away Xvfb of its own.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "automation/x11/x11_automation.h"
#include "automation/x11/x11_platform.h"
#include "core/bmp_file.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A private Xvfb, started with -displayfd so that it picks a free display number.
class PrivateServer {
 public:
  PrivateServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    char number[32] = {};
    std::size_t used = 0;
    pollfd waiting{fds[0], POLLIN, 0};
    while (used + 1 < sizeof number && std::memchr(number, '\n', used) == nullptr && poll(&waiting, 1, 20000) > 0) {
      const ssize_t got = read(fds[0], number + used, sizeof number - 1 - used);
      if (got <= 0) break;
      used += static_cast<std::size_t>(got);
    }
    close(fds[0]);
    const std::string_view text(number, used);
    if (const std::size_t end = text.find('\n'); end != std::string_view::npos && end > 0) {
      name_ = std::string(1, ':');
      name_ += text.substr(0, end);
    }
  }
  ~PrivateServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The bench's window: 1920x1080, a known picture drawn near its bottom-right corner.
struct Stage {
  std::unique_ptr<PrivateServer> server;
  std::shared_ptr<qs::x11::X11Platform> platform;
  Display* display = nullptr;
  Window window = None;
  std::filesystem::path folder;

  Stage() {
    const char* env = std::getenv("DISPLAY");
    std::string name = env != nullptr ? env : "";
    if (name.empty() || std::getenv("QINGSUO_BENCH_OWN_XVFB") != nullptr) {
      server = std::make_unique<PrivateServer>();
      name = server->Name();
    }
    platform = qs::x11::X11Platform::Connect(name);
    if (!platform) return;
    display = XOpenDisplay(name.c_str());
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x204060;
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixel, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    // A 32x32 picture of four colours, drawn at (1800, 1000) and written as a BMP file.
    qs::Image picture(32, 32);
    GC gc = XCreateGC(display, window, 0, nullptr);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const std::uint32_t colour = (x < 16 ? 0xC00000u : 0x00C000u) | (y < 16 ? 0x0000C0u : 0x101010u);
        picture.At(x, y) = colour;
        XSetForeground(display, gc, colour);
        XDrawPoint(display, window, gc, 1800 + x, 1000 + y);
      }
    }
    XFreeGC(display, gc);
    XSync(display, False);
    folder = std::filesystem::temp_directory_path() / ("qingsuo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    qs::WriteBmpFile(folder / "probe.bmp", picture);
  }
  ~Stage() {
    if (display != nullptr) XCloseDisplay(display);
    platform.reset();
    std::filesystem::remove_all(folder);
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

std::shared_ptr<qs::AutomationPlugin> Bound(const char* display_mode) {
  Stage& stage = TheStage();
  auto plugin = stage.platform->CreateAutomation();
  plugin->BindWindow(static_cast<qs::WindowHandle>(stage.window), display_mode, "normal", "normal", 0);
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

void BM_FullScreenCapture(benchmark::State& state, bool shm) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = TheStage().platform->CreateAutomation();
  auto& automation = dynamic_cast<qs::x11::X11Automation&>(*plugin);
  automation.SetUseShm(shm);
  for (auto _ : state) benchmark::DoNotOptimize(automation.CaptureArea(0, 0, kWidth, kHeight));
}
BENCHMARK_CAPTURE(BM_FullScreenCapture, shm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullScreenCapture, xgetimage, false)->Unit(benchmark::kMillisecond);

void BM_FindPicE(benchmark::State& state, const char* mode) {
  if (!TheStage().platform) return state.SkipWithError("no X server");
  auto plugin = Bound(mode);
  plugin->SetPath(TheStage().folder.string());
  std::string found;
  for (auto _ : state) {
    found = plugin->FindPicE(0, 0, kWidth - 1, kHeight - 1, "probe.bmp", "202020", 0.9, 0);
    benchmark::DoNotOptimize(found);
  }
  if (found != "0|1800|1000") state.SkipWithError(("wrong result " + found).c_str());
  plugin->UnBindWindow();
}
BENCHMARK_CAPTURE(BM_FindPicE, normal, "normal")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPicE, background, "gdi")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
