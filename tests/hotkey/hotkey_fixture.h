#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "automation/sim/simulated_desktop.h"
#include "core/control_model.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/main_window_controls.h"
#include "core/text_encoding.h"
#include "core/window_tables.h"
#include "support/temp_dir.h"

namespace qs::test {

// A data folder with a config.ini path, the main and hotkey windows' controls, and a
// simulated desktop whose hotkey registries stand for the program's and other programs'.
class HotkeyTest : public ::testing::Test {
 protected:
  // Writes config.ini as the program stores it (GB18030).
  void Put(const std::string& utf8) const { std::ofstream(config_, std::ios::binary) << Utf8ToGb18030(utf8); }
  std::string Bytes() const { return ReadFileBytes(config_).value_or("<missing>"); }
  IniDocument File() const { return ReadIniDocument(config_).value_or(IniDocument()); }

  TempDir dir_;
  std::filesystem::path config_ = dir_ / "config.ini";
  ControlModel main_{"主窗口", MainWindowControls()};
  ControlModel window_{"快捷键窗口", HotkeyWindowSpec().controls};
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>();
};

}  // namespace qs::test
