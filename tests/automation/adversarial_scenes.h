#pragma once

// Screens and pictures built to defeat the picture search's shortcuts: uniform screens,
// stripes and checkerboards where the anchor pixels match at half the positions, pictures
// that miss by one pixel more than allowed, pictures of the screen's grey level in other hues,
// a high tolerance, pictures that are nearly all transparent. The agreement tests run them
// small against the reference; the benchmark runs them at screen size against its peers.

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

namespace qs::adversarial {

struct Scene {
  std::string name;
  Image image;
  Image picture;
  std::uint32_t tolerance = 0;
  double similarity = 1.0;
};

// A fixed pseudo-random sequence (a linear congruential step), so scenes are the same each run.
std::uint32_t Next(std::uint32_t& state);

// Something like a busy window: blocks of 16x16 of one colour with a little grain, no pure magenta.
Image BusyScreen(int width, int height, std::uint32_t seed);

// Every pixel a pseudo-random colour, no pure magenta.
Image NoisePicture(int width, int height, std::uint32_t seed);

// Every scene on a width x height screen with a picture of about size x size (size >= 8). The
// picture is planted close to the bottom-right corner, so a scan in direction 0 meets it last.
std::vector<Scene> Scenes(int width, int height, int size);

}  // namespace qs::adversarial
