#include "platform/AudioHardware.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/AlsaAudio.h"
#include "platform/NullAudio.h"

namespace platform {

namespace {
std::atomic<IAudioSystem*> g_installed{nullptr};
}  // namespace

IAudioSystem& ChooseAudioSystem(const char* choice) {
  if (choice && std::string(choice) == "null") {
    static CNullAudioSystem* null = [] {
      auto* system = new CNullAudioSystem;  // lives for the process: its threads may outlast static destruction
      system->AddDevice(NullStereoDevice());
      // The device it starts with was there before anyone listened: its
      // notice is not to reach the program as a change.
      system->WaitNoticesDelivered(1'000'000);
      return system;
    }();
    return *null;
  }
  static CAlsaAudioSystem alsa;
  return alsa;
}

IAudioSystem& AudioHardware() {
  if (IAudioSystem* installed = g_installed.load(std::memory_order_acquire)) return *installed;
  static IAudioSystem& chosen = ChooseAudioSystem(std::getenv("PV_AUDIO"));
  return chosen;
}

void SetAudioHardwareForTesting(IAudioSystem* system) { g_installed.store(system, std::memory_order_release); }

}  // namespace platform
