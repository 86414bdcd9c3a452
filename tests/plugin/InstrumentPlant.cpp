// The simulated instrument and an instance lock of the test's own, planted
// into a real host's process: preloaded (LD_PRELOAD) into the host.
//
// With PV_PLANT_LOCK set, the bundle named by PV_PLANT_BUNDLE (the file the
// host loads) is loaded first and its instances take the lock of that name
// in the user's lock folder: the host's own load finds the bundle already
// there, so the test neither takes the user's lock nor finds it held by a
// host of the user's with the plug-in open. A plant that cannot name the
// lock ends the host at once: the test never falls back on the user's lock.
//
// With PV_PLANT_RECORD set, it puts a simulated instrument on the virtual
// MIDI system that the plug-in loaded into the same process finds (both use
// the bundle's MIDI system library, loaded once). Every message the
// instrument receives is written, one message a line in hex, to that file,
// kept current while the host runs, so a script in the host can wait for
// what it sent: a short message or a SysEx message of up to 16 bytes (a
// parameter change) whole, a longer one as its first 12 bytes (a dump's
// header, which names what it holds) and its length ("F0 42 30 00 01 0D 73
// 0F 00 00 00 00 ... 219065 bytes"). Its memory is filled with the pattern of
// PV_PLANT_SEED when that is set. With PV_PLANT_MEMORY set, a digest of each
// region of its memory is written to that file, one region a line ("program
// bank A 5f0c...."), after each message received, and once more to that
// name with ".start" added as the host starts, so a test can tell what a
// host's load overwrote.
//
// Only the program named by PV_PLANT_HOST takes it (a wrapper script that
// starts the host passes it on), and what that program starts in turn (its
// scanners) runs without it.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/plugin/HostProcess.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

class CPlant {
public:
  CPlant() {
    if (!testsupport::InPlantHost()) return;
    unsetenv("LD_PRELOAD");
    const char* lock = std::getenv("PV_PLANT_LOCK");
    if (lock != nullptr && *lock != 0) NameTheLock(std::getenv("PV_PLANT_BUNDLE"), lock);
    const char* record = std::getenv("PV_PLANT_RECORD");
    if (record == nullptr || *record == 0) return;
    mRecord = record;
    if (const char* memory = std::getenv("PV_PLANT_MEMORY")) mMemory = memory;
    // Never freed: the host may still send to it while the process ends.
    mInstrument = new CSimulatedInstrument();
    if (const char* seed = std::getenv("PV_PLANT_SEED")) {
      mInstrument->FillImage(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)));
    }
    Write();
    if (!mMemory.empty()) WriteMemory(mMemory + ".start");
    mWriter = std::thread([this] {
      size_t written = 0;
      while (!mStop.load()) {
        const size_t count = mInstrument->Received().size();
        if (count != written) {
          Write();
          written = count;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~CPlant() {
    if (mInstrument == nullptr) return;
    mStop.store(true);
    mWriter.join();
    Write();
  }

private:
  // The bundle stays loaded with the name set until the process ends.
  static void NameTheLock(const char* bundle, const char* lock) {
    using Setter = int32_t (*)(const char*);
    void* handle = bundle != nullptr ? dlopen(bundle, RTLD_NOW | RTLD_LOCAL) : nullptr;
    const char* error = handle == nullptr ? dlerror() : nullptr;
    auto setter = handle != nullptr ? reinterpret_cast<Setter>(dlsym(handle, "QF8EditorSetInstanceLockName")) : nullptr;
    if (setter != nullptr && setter(lock) == 1) return;
    std::fprintf(stderr, "instrument plant: the instance lock of %s cannot be named %s%s%s\n",
                 bundle != nullptr ? bundle : "(no PV_PLANT_BUNDLE)", lock, error != nullptr ? ": " : "",
                 error != nullptr ? error : "");
    std::_Exit(70);
  }

  // Each file replaced whole at once, so a reader never sees half of it.
  void Write() const {
    Replace(mRecord, [this](FILE* file) {
      for (const CSimulatedInstrument::Bytes& m : mInstrument->Received()) {
        if (m.empty()) continue;
        const size_t shown = m.size() > kWholeSysEx ? kDumpHeader : m.size();
        for (size_t i = 0; i < shown; ++i) std::fprintf(file, i ? " %02X" : "%02X", m[i]);
        if (shown < m.size()) std::fprintf(file, " ... %zu bytes", m.size());
        std::fputc('\n', file);
      }
    });
    if (!mMemory.empty()) WriteMemory(mMemory);
  }

  void WriteMemory(const std::string& path) const {
    Replace(path, [this](FILE* file) {
      for (const auto& [name, range] : Regions()) {
        const CSimulatedInstrument::Bytes bytes = mInstrument->ReadImage(range.first, range.second);
        uint64_t digest = 14695981039346656037ull;  // FNV-1a
        for (uint8_t b : bytes) digest = (digest ^ b) * 1099511628211ull;
        std::fprintf(file, "%s %016llx\n", name.c_str(), static_cast<unsigned long long>(digest));
      }
    });
  }

  template <typename Fill>
  static void Replace(const std::string& path, Fill fill) {
    const std::string temporary = path + ".new";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) return;
    fill(file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
  }

  // The instrument's stored data, region by region (offset, length). The
  // current sounds and the selections are left out: a program change the
  // host sends changes them as it should.
  static std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> Regions() {
    namespace l = Z52407::layout;
    std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> regions = {
        {"global", {l::kGlobalOffset, l::kGlobalSize}},
        {"drum kits", {l::kDrumKitOffset, l::kDrumKitBytes}},
        {"arpeggio patterns", {l::kArpPatternOffset, l::kArpPatternBytes}}};
    for (uint32_t b = 0; b < l::kUserProgramBankCount; ++b) {
      regions.push_back({std::string("program bank ") + char('A' + b),
                         {l::kProgramBankOffset + b * l::kProgramBankSize, l::kProgramBankSize}});
    }
    for (uint32_t b = 0; b < l::kUserCombiBankCount; ++b) {
      regions.push_back({std::string("combination bank ") + char('A' + b),
                         {l::kCombiBankOffset + b * l::kCombiBankSize, l::kCombiBankSize}});
    }
    regions.push_back({"songs", {l::kSongBankOffset, l::kSongBankBytes}});
    return regions;
  }

  static constexpr size_t kWholeSysEx = 16;
  static constexpr size_t kDumpHeader = 12;

  std::string mRecord;
  std::string mMemory;
  CSimulatedInstrument* mInstrument = nullptr;
  std::atomic<bool> mStop{false};
  std::thread mWriter;
};

CPlant gPlant;

}  // namespace
