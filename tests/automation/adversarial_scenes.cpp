#include "automation/adversarial_scenes.h"

#include <algorithm>
#include <cmath>

#include "automation/search/picture_search.h"

namespace qs::adversarial {

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;  // the transparent colour of the transparent picture

template <class Colour>
Image Pattern(int width, int height, Colour colour) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.At(x, y) = colour(x, y);
  }
  return image;
}

// The picture as it sits at the planted place of the pattern: cut from it there.
Image Cut(const Image& image, int x0, int y0, int width, int height) {
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.At(x, y) = image.At(x0 + x, y0 + y);
  }
  return picture;
}

void Plant(Image& image, const Image& picture, int x0, int y0) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != kKey) image.At(x0 + x, y0 + y) = picture.At(x, y);
    }
  }
}

// `count` distinct pixels of the picture, spread by a fixed pseudo-random walk, set by `change`.
template <class Change>
void ChangePixels(Image& picture, int count, Change change) {
  std::uint32_t state = 99;
  const int total = picture.width * picture.height;
  std::vector<bool> done(static_cast<std::size_t>(total), false);
  for (int changed = 0; changed < std::min(count, total);) {
    const int i = static_cast<int>(Next(state) % static_cast<std::uint32_t>(total));
    if (done[static_cast<std::size_t>(i)]) continue;
    done[static_cast<std::size_t>(i)] = true;
    std::uint32_t& pixel = picture.pixels[static_cast<std::size_t>(i)];
    pixel = change(pixel);
    ++changed;
  }
}

// Colours of grey level 128 ((R + 2G + B) / 4) far from grey 0x808080 and from each other.
std::uint32_t SameGreyHue(int i) {
  static constexpr std::uint32_t kHues[] = {0xFF4081, 0x0180FF, 0x40C040, 0xC040C0, 0xFF8001, 0x20A0A0};
  return kHues[i % 6];
}

}  // namespace

std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

Image BusyScreen(int width, int height, std::uint32_t seed) {
  Image image(width, height);
  std::uint32_t state = seed;
  const int across = width / 16 + 1;
  std::vector<std::uint32_t> blocks(static_cast<std::size_t>(across * (height / 16 + 1)));
  for (std::uint32_t& block : blocks) block = Next(state) & 0xF8F8F8u;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t grain = Next(state) & 0x070707u;
      image.At(x, y) = (blocks[static_cast<std::size_t>((y / 16) * across + x / 16)] | grain) & 0xFEFFFFu;
    }
  }
  return image;
}

Image NoisePicture(int width, int height, std::uint32_t seed) {
  Image image(width, height);
  std::uint32_t state = seed;
  for (std::uint32_t& pixel : image.pixels) pixel = Next(state) & 0xFEFFFFu;
  return image;
}

std::vector<Scene> Scenes(int width, int height, int size) {
  std::vector<Scene> scenes;
  const int at_x = width - size - 11;
  const int at_y = height - size - 7;
  // One more miss than 0.9 allows, on a picture of size x size all opaque.
  const int past_allowed = size * size - RequiredMatches(0.9, size * size) + 1;

  {  // Vertical stripes one pixel wide: both anchors match at every other position.
    Scene scene{"stripes", Pattern(width, height, [](int x, int) { return x % 2 == 0 ? 0x203040u : 0xD0C0B0u; }),
                Image(), 0x101010, 1.0};
    scene.picture = Cut(scene.image, at_x, at_y, size, size);
    scene.picture.At(size / 2, size / 2) ^= 0xFFFFFFu;  // found only where planted
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // The same with stripes of one grey level: the grey copy of the screen is uniform.
    Scene scene{"stripes_same_grey",
                Pattern(width, height, [](int x, int) { return x % 2 == 0 ? SameGreyHue(0) : SameGreyHue(1); }),
                Image(), 0x202020, 0.9};
    scene.picture = Cut(scene.image, at_x, at_y, size, size);
    ChangePixels(scene.picture, past_allowed,
                 [](std::uint32_t pixel) { return pixel == SameGreyHue(0) ? SameGreyHue(1) : SameGreyHue(0); });
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // A checkerboard with one swap more than allowed, planted once.
    Scene scene{"checkerboard",
                Pattern(width, height, [](int x, int y) { return (x + y) % 2 == 0 ? 0x101010u : 0xF0F0F0u; }), Image(),
                0x202020, 0.9};
    scene.picture = Cut(scene.image, at_x, at_y, size, size);
    ChangePixels(scene.picture, past_allowed, [](std::uint32_t pixel) { return pixel ^ 0xE0E0E0u; });
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // A uniform screen; the picture is the same colour but for one pixel just out of tolerance.
    Scene scene{"uniform_one_off", Image(width, height, 0x5A6B7C), Image(size, size, 0x5A6B7C), 0x101010, 1.0};
    scene.picture.At(size / 3, size / 2) = 0x5A6B7C + 0x11;
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // A uniform screen; one pixel more than allowed is of another colour.
    Scene scene{"uniform_near_miss", Image(width, height, 0x5A6B7C), Image(size, size, 0x5A6B7C), 0x202020, 0.9};
    ChangePixels(scene.picture, past_allowed, [](std::uint32_t) { return 0xE01020u; });
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // A grey screen and a picture of the same grey level in other hues: the grey copy sees a match everywhere.
    Scene scene{"same_grey_other_hues", Image(width, height, 0x808080), Image(size, size), 0x202020, 0.9};
    for (std::size_t i = 0; i < scene.picture.pixels.size(); ++i)
      scene.picture.pixels[i] = SameGreyHue(static_cast<int>(i * 7 / 3));
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // The grey screen's colour but for one more pixel than allowed, of the same grey in another hue.
    Scene scene{"same_grey_near_miss", Image(width, height, 0x808080), Image(size, size, 0x808080), 0x202020, 0.9};
    int i = 0;
    ChangePixels(scene.picture, past_allowed, [&i](std::uint32_t) { return SameGreyHue(i++); });
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // Noise on blocks with a tolerance of more than half of each channel.
    Scene scene{"high_tolerance", BusyScreen(width, height, 5), NoisePicture(size, size, 17), 0x909090, 0.9};
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // Noise at a low similarity: the grey copy rejects a position only after many probes.
    Scene scene{"noise_low_similarity", NoisePicture(width, height, 3), NoisePicture(size, size, 23), 0x202020, 0.7};
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  {  // A picture nearly all transparent: a few dozen opaque pixels of noise.
    Scene scene{"mostly_transparent", BusyScreen(width, height, 5), Image(size, size, kKey), 0x202020, 0.9};
    const Image dots = NoisePicture(size, size, 29);
    for (int y = 1; y < size - 1; ++y) {
      for (int x = 1; x < size - 1; ++x) {
        if ((x * 13 + y * 7) % 37 == 0) scene.picture.At(x, y) = dots.At(x, y);
      }
    }
    Plant(scene.image, scene.picture, at_x, at_y);
    scenes.push_back(std::move(scene));
  }
  return scenes;
}

}  // namespace qs::adversarial
