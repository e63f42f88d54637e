#include "app/cli/gui_command.h"

#include <iostream>

#include "app/cli/desktop_connection.h"
#include "app/gui/gui_main.h"
#include "app/program/data_folder.h"
#include "runner/alsa/alsa_sound_player.h"

namespace qs {

int GuiCommand(char** argv, const GuiOptions& options) {
  std::string error;
  auto platform = ConnectDisplay(error);
  if (!platform) {
    // The message of the start-up step that creates the automation object, and why.
    std::cerr << "qingsuo: 创建对象失败,检查是否注册成功 (" << error << ")\n";
    return 1;
  }
  AlsaSoundPlayer sound;
  // Qt reads (and may take) its own options; ours were parsed already, so it sees only the name.
  int qt_argc = 1;
  return RunGui(qt_argc, argv, *platform, sound, DataFolder(options.data_dir));
}

}  // namespace qs
