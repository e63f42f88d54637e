/*
 * Keeps the program's global hotkeys in step with config.ini. RegisterHotkeys reads the settings,
 * rewrites the captions, releases the old registrations, makes new ones and then reports failures
 * on the status line. The ids it stores are what CommandOf later searches to turn a press back
 * into a command. The mutex covers just the two monitor texts; the remaining state belongs to the
 * GUI thread.
 */
#include "hotkey/hotkey_registration.h"

#include "core/control_names.h"
#include "core/ini_file.h"
#include "hotkey/hotkey_keys.h"

namespace qs {

namespace {

constexpr const char* kStatus = control::标签_状态;

// The names the status line gives failed hotkeys, in the order of HotkeyCommand; the advanced
// editor's hotkey is not reported.
constexpr std::array<const char*, 5> kFailureNames{"_全部停止", "_脚本热键", "_找色热键", "_找图热键", "_单步测试热键"};

std::array<HotkeySetting, kHotkeyCommandCount> ReadSettings(const std::filesystem::path& config) {
  const IniDocument file = ReadIniDocument(config).value_or(IniDocument{});
  std::array<HotkeySetting, kHotkeyCommandCount> settings;
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) settings[i] = ReadHotkeySetting(file, HotkeyTable()[i]);
  return settings;
}

// With F9 as the key, modifier 1 gives "全停(Ctrl+F9)" and modifier 2 gives "全停Shift+F9".
std::string StopAllCaption(const HotkeySetting& setting) {
  // Shift has always been shown without the parentheses here.
  const std::string text = HotkeyDisplayText(setting);
  return HotkeyModifierFlags(setting.modifier) == kHotkeyShift ? "全停" + text : "全停(" + text + ")";
}

}  // namespace

ProgramHotkeys::ProgramHotkeys(HotkeyRegistry& registry, ControlModel& main_controls,
                               std::function<void(const std::string&)> set_script_text)
    : registry_(registry),
      controls_(main_controls),
      set_script_text_(std::move(set_script_text)),
      find_colour_text_(HotkeyDisplayText(HotkeyRowOf(HotkeyCommand::ColourMonitor).fallback)),
      find_picture_text_(HotkeyDisplayText(HotkeyRowOf(HotkeyCommand::PictureMonitor).fallback)) {}

ProgramHotkeys::~ProgramHotkeys() { ReleaseAll(); }

void ProgramHotkeys::RegisterHotkeys(const std::filesystem::path& config) {
  const std::array<HotkeySetting, kHotkeyCommandCount> settings = ReadSettings(config);
  auto text_of = [&](HotkeyCommand command) { return HotkeyDisplayText(settings[static_cast<std::size_t>(command)]); };

  controls_.SetText(control::按钮_单步调试, "单步调试 (" + text_of(HotkeyCommand::SingleStep) + ")");
  controls_.SetText(control::按钮_全部停止, StopAllCaption(settings[static_cast<std::size_t>(HotkeyCommand::StopAll)]));
  controls_.SetText(control::按钮_脚本开始停止, "执行脚本(" + text_of(HotkeyCommand::Script) + ")");
  if (set_script_text_) set_script_text_(text_of(HotkeyCommand::Script));
  controls_.SetText(control::按钮_找色开始停止, "找色开始(" + text_of(HotkeyCommand::ColourMonitor) + ")");
  controls_.SetText(control::按钮_找图开始停止, "找图开始(" + text_of(HotkeyCommand::PictureMonitor) + ")");
  {
    // The monitors' getters may run on other threads, and copying a string while it is being
    // assigned would be a data race.
    std::lock_guard lock(texts_mutex_);
    find_colour_text_ = text_of(HotkeyCommand::ColourMonitor);
    find_picture_text_ = text_of(HotkeyCommand::PictureMonitor);
  }

  // The old hotkeys go first: a combination that has not changed would otherwise still be held
  // under its old id, and registering it again would fail.
  ReleaseAll();
  std::string failed;
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) {
    // The counter advances even when the registration fails, so the first call uses 33001 to 33006
    // and the second 33007 to 33012.
    const int id = next_id_++;
    modifiers_[i] = HotkeyModifierFlags(settings[i].modifier);
    const bool registered = registry_.Register(id, modifiers_[i], HotkeyKeyCode(settings[i].key));
    ids_[i] = registered ? id : 0;
    // The size check also keeps AdvancedSingleStep, at index 5, from reading past the five names.
    if (!registered && i < kFailureNames.size()) failed += kFailureNames[i];
  }

  if (!failed.empty()) {
    // If the script and colour hotkeys fail, the line reads "  快捷键_脚本热键_找色热键注册失败!". The exact text
    // is kept so that a later success can recognise it.
    failure_text_ = "  快捷键" + failed + "注册失败!";
    controls_.SetColour(kStatus, kFailureColour);
    controls_.SetText(kStatus, failure_text_);
    return;
  }
  controls_.SetColour(kStatus, kNormalColour);
  // A failure this object reported earlier no longer holds; whatever else the line says stays.
  if (!failure_text_.empty() && controls_.Text(kStatus) == failure_text_) controls_.SetText(kStatus, "");
  failure_text_.clear();
}

void ProgramHotkeys::ReleaseAll() {
  for (int& id : ids_) {
    if (id != 0) registry_.Unregister(id);
    id = 0;
  }
}

std::optional<HotkeyCommand> ProgramHotkeys::CommandOf(int id) const {
  // Slots without a registration hold 0, so an id of 0 would otherwise match the first of them.
  if (id == 0) return std::nullopt;
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) {
    if (ids_[i] == id) return HotkeyTable()[i].command;
  }
  return std::nullopt;
}

std::string ProgramHotkeys::ColourMonitorText() const {
  std::lock_guard lock(texts_mutex_);
  return find_colour_text_;
}

std::string ProgramHotkeys::PictureMonitorText() const {
  std::lock_guard lock(texts_mutex_);
  return find_picture_text_;
}

std::string AdvancedSingleStepCaption(const std::filesystem::path& config) {
  const IniDocument file = ReadIniDocument(config).value_or(IniDocument{});
  const HotkeySetting setting = ReadHotkeySetting(file, HotkeyRowOf(HotkeyCommand::AdvancedSingleStep));
  return "单步调试(" + HotkeyDisplayText(setting) + ")";
}

}  // namespace qs
