#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace target {

struct FilledRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint32_t rgb = 0;  // 0x00RRGGBB
};

struct PlacedPicture {
  std::filesystem::path file;
  int x = 0;
  int y = 0;
};

struct Options {
  std::string title = "青梭练习目标";
  int width = 400;
  int height = 300;
  std::optional<int> x;  // unset: the window manager (or the server, at 0,0) decides
  std::optional<int> y;
  std::uint32_t fill = 0xFFFFFF;
  std::vector<FilledRect> rects;        // drawn in the order given
  std::vector<PlacedPicture> pictures;  // drawn after the rectangles, in the order given
  std::filesystem::path events_file;    // empty: standard output
  bool help = false;
};

// Reads the command line (argv[0] skipped). On a bad argument returns nothing and says why in *error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

std::string UsageText();

}  // namespace target
