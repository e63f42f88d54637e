/*
 * Captures a small square of the window into a temporary file, reads it back as an image and hands
 * it to the debug window.
 */
#include "watch/found_area.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "core/bmp_file.h"

namespace qs {

void ShowFoundArea(RunnerEnvironment& env, AutomationPlugin& plugin, int x, int y) {
  std::string path = (std::filesystem::temp_directory_path() / "qingsuo-found-XXXXXX.bmp").string();
  // The 4 is the length of ".bmp", which mkstemps keeps while it replaces the X characters in path
  // itself.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) {
    env.found_picture.Clear();
    return;
  }
  close(fd);
  std::optional<Image> picture;
  if (plugin.Capture(x, y, x + 60, y + 60, path) != 0) picture = ReadBmpFile(path);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  picture ? env.found_picture.Show(std::move(*picture)) : env.found_picture.Clear();
}

}  // namespace qs
