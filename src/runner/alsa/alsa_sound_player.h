#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "runner/alarm_sound.h"

namespace qs {

// Plays PCM WAVE images through ALSA's "default" device on a thread of its own, so a call
// returns at once; a newer sound replaces one still playing. When no device can be opened
// the sound is dropped silently (ALSA's own error printing is switched off).
class AlsaSoundPlayer : public SoundPlayer {
 public:
  AlsaSoundPlayer();
  ~AlsaSoundPlayer() override;
  void Play(const std::vector<std::uint8_t>& wave) override;

 private:
  void PlayLoop(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<std::vector<std::uint8_t>> pending_;
  std::jthread worker_;
};

}  // namespace qs
