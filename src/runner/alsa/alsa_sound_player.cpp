/*
 * Plays wave images on the default ALSA device from one worker thread. Play puts a copy into a
 * single pending slot and wakes the worker, so the caller does not wait for the sound. The worker
 * empties the slot, parses the image, opens the device for that one sound and feeds it in short
 * pieces. Between pieces it looks for a newer sound or a stop request, and either cuts the current
 * one short. An image that cannot be parsed or played is dropped without a report.
 */
#include "runner/alsa/alsa_sound_player.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace qs {

namespace {

struct WaveFormat {
  unsigned channels = 0;
  unsigned rate = 0;
  unsigned bits = 0;
  // Points into the vector given to ParseWave, which must outlive this struct.
  const std::uint8_t* samples = nullptr;
  std::size_t sample_bytes = 0;
};

// Starts from the last byte, so 11 2B 00 00 gives 0x2B11, which is 11025.
std::uint32_t ReadLittleEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

bool IsTag(const std::uint8_t* bytes, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes,
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Walks the RIFF chunks; the fmt and data chunks need not be first or adjacent.
std::optional<WaveFormat> ParseWave(const std::vector<std::uint8_t>& wave) {
  if (wave.size() < 12 || !IsTag(wave.data(), "RIFF") || !IsTag(wave.data() + 8, "WAVE")) return std::nullopt;
  WaveFormat format;
  bool have_format = false;
  std::size_t at = 12;
  while (at + 8 <= wave.size()) {
    const std::uint8_t* chunk = wave.data() + at;
    const std::size_t size = ReadLittleEndian(chunk + 4, 4);
    const std::size_t available = wave.size() - at - 8;
    if (IsTag(chunk, "fmt ") && size >= 16 && available >= 16) {
      if (ReadLittleEndian(chunk + 8, 2) != 1) return std::nullopt;  // PCM only
      format.channels = ReadLittleEndian(chunk + 10, 2);
      format.rate = ReadLittleEndian(chunk + 12, 4);
      format.bits = ReadLittleEndian(chunk + 22, 2);
      have_format = true;
    } else if (IsTag(chunk, "data")) {
      format.samples = chunk + 8;
      format.sample_bytes = std::min(size, available);  // a cut-off image plays what it has
      break;
    }
    // Ends the walk before a size that reaches past the image can be added to the offset.
    if (size >= available) break;
    // An odd chunk has a pad byte: a size of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1u);
  }
  if (!have_format || format.samples == nullptr || format.channels == 0 || format.rate == 0) return std::nullopt;
  if (format.bits != 8 && format.bits != 16) return std::nullopt;
  return format;
}

// ALSA reports a missing sound device on stderr by default; a machine without one is normal here.
void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
                     ...) {}

}  // namespace

AlsaSoundPlayer::AlsaSoundPlayer() {
  static const bool silenced = [] {
    snd_lib_error_set_handler(&IgnoreAlsaError);
    return true;
  }();
  (void)silenced;
  // Started in the body, when the members PlayLoop uses already exist.
  worker_ = std::jthread([this](std::stop_token stop) { PlayLoop(stop); });
}

AlsaSoundPlayer::~AlsaSoundPlayer() {
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
}

void AlsaSoundPlayer::Play(const std::vector<std::uint8_t>& wave) {
  {
    std::lock_guard lock(mutex_);
    // Replaces a sound still waiting, so sounds do not queue up.
    pending_ = wave;
  }
  wake_.notify_one();
}

void AlsaSoundPlayer::PlayLoop(std::stop_token stop) {
  while (true) {
    std::vector<std::uint8_t> wave;
    {
      std::unique_lock lock(mutex_);
      // The second test covers a stop that arrives while a sound is pending; that sound is not
      // played.
      if (!wake_.wait(lock, stop, [this] { return pending_.has_value(); }) || stop.stop_requested()) return;
      wave = std::move(*pending_);
      pending_.reset();
    }
    const std::optional<WaveFormat> format = ParseWave(wave);
    if (!format) continue;

    snd_pcm_t* pcm = nullptr;
    // Opened without blocking so a busy device cannot hold up the worker (and with it the
    // destructor); writes block again below.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) continue;
    const snd_pcm_format_t sample_format = format->bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_nonblock(pcm, 0) < 0 || snd_pcm_set_params(pcm, sample_format, SND_PCM_ACCESS_RW_INTERLEAVED,
                                                           format->channels, format->rate, 1, 100000) < 0) {
      snd_pcm_close(pcm);
      continue;
    }

    const std::size_t frame_bytes = format->channels * format->bits / 8;
    // 16-bit stereo has 4 bytes per frame, so 10 bytes give 2 frames and the incomplete rest is
    // left out.
    const std::size_t total_frames = format->sample_bytes / frame_bytes;
    const std::size_t chunk_frames = std::max<std::size_t>(format->rate / 50, 1);  // 20 ms
    bool interrupted = false;
    std::size_t done = 0;
    while (done < total_frames) {
      {
        std::lock_guard lock(mutex_);
        interrupted = stop.stop_requested() || pending_.has_value();
      }
      if (interrupted) break;
      const std::size_t frames = std::min(chunk_frames, total_frames - done);
      snd_pcm_sframes_t written =
          snd_pcm_writei(pcm, format->samples + done * frame_bytes, static_cast<snd_pcm_uframes_t>(frames));
      // A successful recovery returns 0, so done stays put and the same frames are offered again.
      if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
      if (written < 0) break;
      done += static_cast<std::size_t>(written);
    }
    if (interrupted) {
      // Dropping discards what is still buffered, while draining waits until it has been heard.
      snd_pcm_drop(pcm);
    } else {
      snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
  }
}

}  // namespace qs
