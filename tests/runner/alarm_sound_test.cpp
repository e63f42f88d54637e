#include "runner/alarm_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "runner/alsa/alsa_sound_player.h"

namespace qs {
namespace {

std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(AlarmSoundTest, WaveImageHasTheExpectedHeader) {
  const std::vector<std::uint8_t>& wave = AlarmSoundWave();
  ASSERT_EQ(wave.size(), 10026u);
  EXPECT_EQ(&wave, &AlarmSoundWave());  // built once

  struct Field {
    std::size_t at;
    int bytes;
    std::uint32_t expected;
    const char* name;
  };
  const std::vector<Field> fields = {
      {4, 4, 10018, "RIFF size"}, {16, 4, 16, "fmt size"},       {20, 2, 1, "PCM"},
      {22, 2, 1, "channels"},     {24, 4, 11025, "sample rate"}, {28, 4, 11025, "byte rate"},
      {32, 2, 1, "block align"},  {34, 2, 8, "bits per sample"}, {40, 4, 9981, "data size"},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(LittleEndian(wave, field.at, field.bytes), field.expected);
  }
  EXPECT_EQ(Tag(wave, 0), "RIFF");
  EXPECT_EQ(Tag(wave, 8), "WAVE");
  EXPECT_EQ(Tag(wave, 12), "fmt ");
  EXPECT_EQ(Tag(wave, 36), "data");
}

TEST(AlarmSoundTest, SamplesAreAnAudibleToneWithoutClicks) {
  const std::vector<std::uint8_t>& wave = AlarmSoundWave();
  const std::vector<int> samples(wave.begin() + 44, wave.begin() + 44 + 9981);
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_GE(*high - *low, 150);                   // loud enough to be heard
  EXPECT_LE(std::abs(samples.front() - 128), 2);  // fades in and out from silence
  EXPECT_LE(std::abs(samples.back() - 128), 2);

  int largest_step = 0;
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    if ((samples[i - 1] < 128) != (samples[i] < 128)) ++crossings;
  }
  EXPECT_LE(largest_step, 60);  // a jump beyond what the tones themselves make would click
  const double average_hz = crossings / 2.0 / (9981.0 / 11025.0);
  EXPECT_GT(average_hz, 600.0);  // an alarm-like pitch, between the two tones
  EXPECT_LT(average_hz, 950.0);
}

TEST(AlsaSoundPlayerTest, PlaysWithoutBlockingAndStaysQuietWithoutADevice) {
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  {
    AlsaSoundPlayer player;
    player.Play(AlarmSoundWave());
    player.Play({});  // not a wave: dropped
    player.Play({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    // Time for the worker to try the device, which is where ALSA would complain.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    player.Play(AlarmSoundWave());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    player.Play(AlarmSoundWave());  // still pending, or cut short, when the player goes
  }
  { AlsaSoundPlayer unused; }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // A sound device would only play the start of the alarm before the player is destroyed.
  EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace qs
