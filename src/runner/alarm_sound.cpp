#include "runner/alarm_sound.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

namespace qs {

namespace {

constexpr std::uint32_t kSampleRate = 11025;
constexpr std::uint32_t kSampleCount = 9981;  // a little under a second
constexpr std::uint32_t kHeaderSize = 44;
// RIFF chunks are word-aligned, so the odd-sized data chunk is followed by one pad byte.
constexpr std::uint32_t kImageSize = kHeaderSize + kSampleCount + 1;

void PutText(std::vector<std::uint8_t>& image, std::string_view text) {
  for (char c : text) image.push_back(static_cast<std::uint8_t>(c));
}

void PutLittleEndian(std::vector<std::uint8_t>& image, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) image.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

// Two tones taking turns, the way a siren warbles; the phase runs on across each switch
// and both ends fade, so nothing clicks.
void PutAlarmSamples(std::vector<std::uint8_t>& image) {
  constexpr double kHighHz = 880.0;
  constexpr double kLowHz = 660.0;
  constexpr std::uint32_t kToneLength = kSampleRate / 8;  // each tone sounds for 1/8 s
  constexpr std::uint32_t kFadeLength = kSampleRate / 100;
  constexpr double kAmplitude = 100.0;  // of the 127 an unsigned 8-bit sample allows around 128
  double phase = 0.0;
  for (std::uint32_t i = 0; i < kSampleCount; ++i) {
    const double frequency = (i / kToneLength) % 2 == 0 ? kHighHz : kLowHz;
    const std::uint32_t to_edge = std::min(i, kSampleCount - 1 - i);
    const double envelope = to_edge < kFadeLength ? static_cast<double>(to_edge) / kFadeLength : 1.0;
    const double value = 128.0 + kAmplitude * envelope * std::sin(phase);
    image.push_back(static_cast<std::uint8_t>(std::lround(value)));
    phase += 2.0 * std::numbers::pi * frequency / kSampleRate;
    if (phase > 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
  }
}

std::vector<std::uint8_t> BuildAlarmWave() {
  std::vector<std::uint8_t> image;
  image.reserve(kImageSize);
  PutText(image, "RIFF");
  PutLittleEndian(image, kImageSize - 8, 4);
  PutText(image, "WAVE");
  PutText(image, "fmt ");
  PutLittleEndian(image, 16, 4);
  PutLittleEndian(image, 1, 2);            // PCM
  PutLittleEndian(image, 1, 2);            // channels
  PutLittleEndian(image, kSampleRate, 4);  // samples per second
  PutLittleEndian(image, kSampleRate, 4);  // bytes per second
  PutLittleEndian(image, 1, 2);            // bytes per frame
  PutLittleEndian(image, 8, 2);            // bits per sample
  PutText(image, "data");
  PutLittleEndian(image, kSampleCount, 4);
  PutAlarmSamples(image);
  image.push_back(128);  // pad byte: silence, should a reader play it anyway
  return image;
}

}  // namespace

const std::vector<std::uint8_t>& AlarmSoundWave() {
  static const std::vector<std::uint8_t> wave = BuildAlarmWave();
  return wave;
}

}  // namespace qs
