/*
 * Gives the settings tests a temporary config.ini, a control model with form defaults, and helpers
 * to write, read and compare both. Tests put text or raw bytes in the file, load it into a model
 * or save one over it, then compare bytes or snapshots. DefaultSettingsText is the reference for a
 * first save and has to follow the defaults in SettingsControls.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/control_model.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/settings_controls.h"
#include "core/settings_table.h"
#include "core/text_encoding.h"
#include "support/temp_dir.h"

namespace qs::test {

// A temporary config.ini beside a main-window model built from SettingsControls().
class SettingsFileTest : public ::testing::Test {
 protected:
  // Returns a separate model each time, so a test can load into one that holds no values left from
  // an earlier step.
  static std::unique_ptr<ControlModel> FreshControls() {
    return std::make_unique<ControlModel>("主窗口", SettingsControls());
  }
  void PutBytes(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  void Put(const std::string& utf8) const { PutBytes(Utf8ToGb18030(utf8)); }
  std::string Bytes() const { return ReadFileBytes(path_).value_or("<missing>"); }
  // A file that cannot be read gives an empty document, so lookups find nothing instead of failing
  // on an empty optional.
  IniDocument File() const { return ReadIniDocument(path_).value_or(IniDocument()); }

  // Every stored state of the settings controls, to compare two models or one model over time.
  static std::string Snapshot(const ControlModel& controls) {
    std::string all;
    for (const std::string& name : controls.Names()) {
      const ControlState state = controls.State(name);
      // One line per control, so a failed comparison shows which control differs.
      all += name + " [" + state.text + "] " + std::to_string(state.selected) + (state.checked ? " ticked" : "") + "\n";
    }
    return all;
  }

  TempDir dir_;
  std::filesystem::path path_ = dir_ / "config.ini";
  std::unique_ptr<ControlModel> controls_ = FreshControls();
};

// The file a first save writes from the form defaults, as text.
inline std::string DefaultSettingsText() {
  std::string text =
      "[鼠标模式]\r\n模式=0\r\n[键盘模式]\r\n模式=0\r\n[文本模式]\r\n模式=0\r\n"
      "[循环次数]\r\n选择=0\r\n[循环时间]\r\n选择=0\r\n[无限循环]\r\n选择=0\r\n"
      "[坐标偏移]\r\nX=10\r\nY=10\r\n[找图时间间隔]\r\n时间=1000\r\n[找色时间间隔]\r\n时间=1000\r\n"
      "[条件延时]\r\n时间=100\r\n[方向]\r\n方向=0\r\n[相似度]\r\n找图相似度=0.9\r\n找色相似度=0.8\r\n"
      "[图片范围]\r\n左上X=\r\n左上Y=\r\n右下X=\r\n右下Y=\r\n";
  for (const char* what : {"找色", "找图"}) {
    for (const char* n : {"1", "2", "3", "4"}) {
      // A clear check box is stored as 1 and a ticked one as 0, so the four 1s for 启动条件, 鼠标, 键盘
      // and 脚本 mean that nothing is ticked. The 1 of 循环量 is the text of an edit box.
      text += std::string("[") + what + "操作" + n +
              "]\r\n启动条件=1\r\n条件=\r\n满足=0\r\n鼠标=1\r\n鼠标操作=0\r\n键盘=1\r\n键盘操作=0\r\n"
              "脚本=1\r\n脚本名=\r\n循环量=1\r\n循环量属性=0\r\n";
    }
  }
  return text;
}

}  // namespace qs::test
