#include "app/program/program.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "binding/input_hint.h"
#include "core/control_names.h"
#include "core/file_io.h"
#include "core/number_text.h"
#include "core/window_tables.h"
#include "watch/watch_steps.h"

namespace qs {
namespace {

constexpr const char* kStoppedStatus = "  程序已停止";

void SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace

Program::Program(PlatformServices& platform, SoundPlayer& sound, MessageBoxPort& messages,
                 std::filesystem::path data_dir, BindWait bind_wait)
    : controls_(MainWindowSpec().id, MainWindowSpec().controls),
      env_(controls_, platform, sound, messages, std::move(data_dir)),
      scripts_(env_),
      bind_wait_(bind_wait ? std::move(bind_wait) : BindWait(SleepFor)),
      hider_(platform) {
  RegisterWatchSteps(env_.steps);
  for (int kind = 0; kind < kLineKindCount; ++kind) {
    if (static_cast<LineKind>(kind) != LineKind::Unknown && !env_.steps.Has(static_cast<LineKind>(kind))) {
      throw std::logic_error("a kind of script line has no step: " + std::to_string(kind));
    }
  }
  env_.automation.Set(platform.CreateAutomation());
  AddStopper([this] { monitors_.StopColourMonitor(); });
  AddStopper([this] { monitors_.StopPictureMonitor(); });
  AddStopper([this] { mode_detection_.RequestStop(); });
  AddStopper([this] { mode_test_.RequestStop(); });
}

Program::~Program() { Shutdown(); }

bool Program::CreateFolders() {
  bool made = true;
  for (const auto& folder : {env_.PictureFolder(), env_.ScriptFolder()}) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) made = false;
  }
  return made;
}

void Program::RemoveStaleTemporaryFiles() {
  for (const auto& folder : {DataFolder(), env_.PictureFolder(), env_.ScriptFolder()}) {
    qs::RemoveStaleTemporaryFiles(folder);
  }
}

void Program::Bind() {
  mode_detection_.Stop();  // its binds and its last unbind would undo this one
  const WindowHandle window = env_.bound_window.load();
  const BindModes modes = ModesFromControls(controls_);
  auto plugin = env_.automation.Get();
  // A bind that did not happen leaves the program unbound: were the button disabled, scripts
  // and monitors would run against the whole screen while the program shows "bound".
  if (window == 0 || !BindTarget(*plugin, window, modes, env_.platform.ScreenSize().width, bind_wait_)) {
    Unbind();
    env_.messages.ShowMessage("窗口不存在,绑定失败,请重新获取窗口。", "青梭提示!", MessageIcon::None);
    return;
  }
  StartWatch(window);
  env_.MarkBound(plugin, window);
  const std::string bound = "  已绑定窗口" + std::to_string(window) + ",色图模式:" + modes.display +
                            ",鼠标模式:" + modes.mouse + ",键盘模式:" + modes.keyboard;
  env_.SetStatus(bound);
  // The modes stay the user's choice; the user only learns what they will not deliver, which
  // matters more than the bind itself.
  const std::string hint = InputHint(RecogniseToolkit(env_.platform.ReadWindowClues(window)), modes,
                                     controls_.SelectedIndex(control::组合框_文本模式));
  if (!hint.empty()) {
    env_.log.LogLine(hint);
    env_.SetStatus(hint);
  }
}

void Program::BindWindow(WindowHandle window) {
  env_.bound_window.store(window);
  controls_.SetText(control::标签_窗口句柄, std::to_string(window));
  Bind();
}

void Program::Unbind() {
  StopWatch();
  if (auto plugin = env_.automation.Get()) plugin->UnBindWindow();
  env_.MarkUnbound();
}

void Program::ModesChanged() {
  StopRuns();
  Unbind();
}

void Program::TextModeChanged() {
  ModesChanged();
  if (!TextModeNeedsForegroundInput(controls_.SelectedIndex(control::组合框_文本模式))) return;
  env_.messages.ShowMessage("选择此模式时，键盘和鼠标模式都必须选择前台模式一!", "青梭提示!", MessageIcon::None);
  controls_.SetSelectedIndex(control::组合框_鼠标模式, 0);
  controls_.SetSelectedIndex(control::组合框_键盘模式, 0);
}

void Program::StopRuns() {
  scripts_.StopScript();
  std::vector<std::function<void()>> stoppers;
  {
    std::lock_guard lock(stoppers_mutex_);
    stoppers = stoppers_;
  }
  for (const auto& stop : stoppers) stop();
}

void Program::AddStopper(std::function<void()> stop) {
  std::lock_guard lock(stoppers_mutex_);
  stoppers_.push_back(std::move(stop));
}

void Program::HideOrShow() {
  constexpr const char* kButton = control::按钮_隐藏;
  if (hider_.Hidden()) {
    hider_.Show();
    controls_.SetText(kButton, "隐藏");
    return;
  }
  const auto window = static_cast<WindowHandle>(ReadTruncatedInt(controls_.Text(control::标签_窗口句柄)));
  if (hider_.Hide(window)) controls_.SetText(kButton, "显示");
}

void Program::StopAll() {
  StopRuns();
  scripts_.StopSingleStep();
  Unbind();
  env_.SetStatus(kStoppedStatus);
}

void Program::DetectBackgroundMode() {
  if (mode_detection_.Running()) return;
  Unbind();
  StopRuns();
  mode_detection_.Start(env_.platform.CreateAutomation(), env_.bound_window.load());
}

void Program::Shutdown() {
  StopAll();
  mode_detection_.Stop();  // puts the window back before a hidden one comes back
  mode_test_.Stop();
  if (hider_.Hidden()) {
    hider_.Show();
    controls_.SetText(control::按钮_隐藏, "隐藏");
  }
  std::vector<std::unique_ptr<WindowWatch>> watches;
  {
    std::lock_guard lock(watch_mutex_);
    watches = std::move(retired_watches_);
    if (watch_) watches.push_back(std::move(watch_));
  }
  watches.clear();  // joins each watch thread
  monitors_.Shutdown();
  scripts_.Shutdown();  // joins the runs, which let go of what they held
}

void Program::OnWindowGone(std::function<void()> callback) {
  std::lock_guard lock(watch_mutex_);
  on_window_gone_ = std::move(callback);
}

void Program::StartWatch(WindowHandle window) {
  std::lock_guard lock(watch_mutex_);
  if (watch_) {
    watch_->RequestStop();
    retired_watches_.push_back(std::move(watch_));
  }
  const std::uint64_t generation = ++watch_generation_;
  watch_ = std::make_unique<WindowWatch>(env_.platform.CreateAutomation(), window,
                                         [this, generation] { WindowGone(generation); });
}

// Never joins: the watch may be inside WindowGone, waiting for the GUI thread to close a box.
void Program::StopWatch() {
  std::lock_guard lock(watch_mutex_);
  if (watch_) {
    watch_->RequestStop();
    retired_watches_.push_back(std::move(watch_));
  }
}

void Program::WindowGone(std::uint64_t generation) {
  {
    // This watch ends once its message is answered; StopAll must not ask it to stop, or the
    // message it is about to show would close at once. Shut-down still ends the wait.
    std::lock_guard lock(watch_mutex_);
    if (watch_ && generation == watch_generation_) retired_watches_.push_back(std::move(watch_));
  }
  // Told before the stop: whoever waits for the runs to end must know why once they have.
  std::function<void()> callback;
  {
    std::lock_guard lock(watch_mutex_);
    callback = on_window_gone_;
  }
  if (callback) callback();
  StopAll();
  env_.messages.ShowMessage("游戏窗口不存在!", "青梭提示", MessageIcon::None);
}

}  // namespace qs
