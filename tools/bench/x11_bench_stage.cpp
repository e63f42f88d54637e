/*
 * Builds and tears down what the X11 benchmarks share: an X display, a painted window, a picture
 * file of its probe, and the peer operations timed beside the backend. Stage picks or starts the
 * server, exports its name, then connects twice: once through the platform, once directly for the
 * peers. A single stage sits in a function-local slot that TheStage fills on demand and EndStage
 * empties. RawShm borrows the stage's direct connection, so it must be destroyed before the stage
 * is.
 */
#include "x11_bench_stage.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/bmp_file.h"

extern char** environ;

namespace qs::bench {

PrivateServer::PrivateServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);  // nor does it hold on to the bench's output
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies without writing gives end of file at
  // once instead of a 20-second poll.
  close(fds[1]);
  char number[32] = {};
  std::size_t used = 0;
  pollfd waiting{fds[0], POLLIN, 0};
  // The number may arrive in pieces, so reading goes on to the newline: "99\n" becomes ":99". On a
  // timeout, early end or empty line the name stays empty.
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

PrivateServer::~PrivateServer() {
  // Guards against kill(-1), which would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

namespace {

// A 32x32 picture of four colours, drawn on the window at (kProbeX, kProbeY).
Image DrawProbeOn(Display* display, Window window) {
  Image picture(32, 32);
  GC gc = XCreateGC(display, window, 0, nullptr);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The halves combine by OR: top left 0xC000C0, top right 0x00C0C0, bottom left 0xD01010,
      // bottom right 0x10D010.
      const std::uint32_t colour = (x < 16 ? 0xC00000u : 0x00C000u) | (y < 16 ? 0x0000C0u : 0x101010u);
      picture.At(x, y) = colour;
      XSetForeground(display, gc, colour);
      XDrawPoint(display, window, gc, kProbeX + x, kProbeY + y);
    }
  }
  XFreeGC(display, gc);
  // Waits until the server has drawn, so that a read over another connection sees the probe.
  XSync(display, False);
  return picture;
}

}  // namespace

Stage::Stage() {
  const char* env = std::getenv("DISPLAY");
  display_name = env != nullptr ? env : "";
  // Only the variable's presence counts, so even an empty value forces a private server.
  if (display_name.empty() || std::getenv("QINGSUO_BENCH_OWN_XVFB") != nullptr) {
    server = std::make_unique<PrivateServer>();
    display_name = server->Name();
    setenv("DISPLAY", display_name.c_str(), 1);  // for xdotool
  }
  platform = x11::X11Platform::Connect(display_name);
  // Leaves display null and folder empty; callers test platform before using the rest.
  if (!platform) return;
  display = XOpenDisplay(display_name.c_str());
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0x204060;
  window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixel, &attributes);
  XMapWindow(display, window);
  XSync(display, False);
  const Image picture = DrawProbeOn(display, window);
  std::string leaf = "qingsuo-bench-";
  leaf += std::to_string(getpid());
  folder = std::filesystem::temp_directory_path() / leaf;
  std::filesystem::create_directories(folder);
  WriteBmpFile(folder / "probe.bmp", picture);
}

// The server member is declared first and so destroyed last, after both connections here are given
// up.
Stage::~Stage() {
  if (display != nullptr) XCloseDisplay(display);
  platform.reset();
  std::filesystem::remove_all(folder);
}

namespace {

std::unique_ptr<Stage>& StageSlot() {
  static std::unique_ptr<Stage> stage;
  return stage;
}

}  // namespace

Stage& TheStage() {
  if (!StageSlot()) StageSlot() = std::make_unique<Stage>();
  return *StageSlot();
}

void EndStage() { StageSlot().reset(); }

void DrawProbe() { DrawProbeOn(TheStage().display, TheStage().window); }

RawShm::RawShm(Display* display) : display_(display) {
  if (display_ == nullptr || !XShmQueryExtension(display_)) return;
  const int screen = DefaultScreen(display_);
  // Created without data because the segment's size depends on the row length this call works out.
  image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                           static_cast<unsigned int>(DefaultDepth(display_, screen)), ZPixmap, nullptr, &segment_,
                           kWidth, kHeight);
  if (image_ == nullptr) return;
  const int id = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(shmat(id, nullptr, 0));
  segment_.readOnly = False;
  image_->data = segment_.shmaddr;
  XShmAttach(display_, &segment_);
  XSync(display_, False);
  // Marked for removal only once the server has attached; the memory then lasts until both sides
  // detach, even if the bench crashes.
  shmctl(id, IPC_RMID, nullptr);
}

RawShm::~RawShm() {
  if (image_ == nullptr) return;
  XShmDetach(display_, &segment_);
  XSync(display_, False);
  image_->data = nullptr;
  XDestroyImage(image_);
  shmdt(segment_.shmaddr);
}

bool RawShm::Get(Drawable drawable) { return XShmGetImage(display_, drawable, image_, 0, 0, AllPlanes) != 0; }

bool RawShm::GetArea(Drawable drawable, int x, int y, int width, int height, Image& out) {
  // A header of the area's size over the same segment: the server writes the rows packed.
  XImage area = *image_;
  // For a 100x50 area rows are 400 bytes, so pixel (3, 2) is source[203].
  area.width = width;
  area.height = height;
  area.bytes_per_line = width * 4;
  if (image_->bits_per_pixel != 32 || XShmGetImage(display_, drawable, &area, x, y, AllPlanes) == 0) return false;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto* source = reinterpret_cast<const std::uint32_t*>(segment_.shmaddr);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = source[i] & 0xFFFFFFu;
  return true;
}

// Decodes with full-screen rows, so the latest read must be a Get, not a GetArea.
Image RawShm::ToImage() const {
  Image out(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.At(x, y) = static_cast<std::uint32_t>(XGetPixel(image_, x, y)) & 0xFFFFFFu;
  }
  return out;
}

double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // An even count gives the upper middle: {1, 2, 3, 4} yields 3.
  return values[values.size() / 2];
}

bool RunXdotool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = "xdotool";
  argv.push_back(program.data());
  // argv needs writable strings, and these copies must outlive the spawn call.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qs::bench
