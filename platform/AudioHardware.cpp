#include "platform/AudioHardware.h"

#include <atomic>

#include "platform/AlsaAudio.h"

namespace platform {

namespace {
std::atomic<IAudioSystem*> g_installed{nullptr};
}  // namespace

IAudioSystem& AudioHardware() {
  if (IAudioSystem* installed = g_installed.load(std::memory_order_acquire)) return *installed;
  static CAlsaAudioSystem alsa;
  return alsa;
}

void SetAudioHardwareForTesting(IAudioSystem* system) { g_installed.store(system, std::memory_order_release); }

}  // namespace platform
