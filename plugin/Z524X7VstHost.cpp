// Host recognition, the RTAS identification record and the effect's fixed
// answers to the host (names, category, pins, canDo).
#include "plugin/Z524X7Vst.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "foundation/CByteStreams.h"
#include "foundation/HfcSystem.h"
#include "platform/RunLoop.h"
#include "platform/VstMusicUnit.h"
#include "platform/VstUnitControllers.h"

using namespace platform::vst2;

namespace {

// Process-wide registry that turns a 32-bit number into an effect. The mutex guards the counter
// and the map together. Numbers start at 1 and only count up, so an erased one is not given out
// again until the counter wraps.
struct SHandleTable {
  std::mutex mutex;
  uint32_t next = 1;
  std::map<uint32_t, AEffect*> effects;
};

// The table is built on the first call, which C++ makes thread-safe, so it is ready however early
// an effect asks for it.
SHandleTable& Handles() {
  static SHandleTable table;
  return table;
}

}  // namespace

// Truncates to fit and terminates the result: 8 bytes take at most 7 characters. A null source
// gives an empty string. Going through "%s" keeps percent signs in the source literal.
void Z524X7Vst::CopyBounded(char* dst, size_t bytes, const char* src) {
  if (dst == nullptr || bytes == 0) return;
  std::snprintf(dst, bytes, "%s", src != nullptr ? src : "");
}

const Z524X7Vst::SSpecialHost Z524X7Vst::kSpecialHosts[2] = {
    {"Cubase VST", 8200, 1, 2, 0, 0},
    {"Live", 0, 0, 2, 0, 0},
};

// The result is how many setProgram calls are swallowed after a chunk is set. A row matches when
// its text occurs anywhere in the product name, case counting, and the first match decides. A
// version equal to the threshold takes the upper value; an unlisted host gets 0, so no call is
// dropped.
int32_t Z524X7Vst::CheckHostSetChunkBaseCount(const char* product, int32_t version) {
  for (const SSpecialHost& host : kSpecialHosts) {
    if (std::strstr(product, host.product) != nullptr) {
      return version < host.threshold ? host.setChunkBelow : host.setChunkAtOrAbove;
    }
  }
  return 0;
}

// Same lookup for chunks the host reads. setProgram uses up this count only after the one for set
// chunks has reached zero.
int32_t Z524X7Vst::CheckHostGetChunkBaseCount(const char* product, int32_t version) {
  for (const SSpecialHost& host : kSpecialHosts) {
    if (std::strstr(product, host.product) != nullptr) {
      return version < host.threshold ? host.getChunkBelow : host.getChunkAtOrAbove;
    }
  }
  return 0;
}

// Asks the host once and keeps the answer; the Is... queries and GetRTASInfo call it first, so
// they work in any order. Unlike the substring lookup for chunk counts, the three wrapper names
// must match exactly, and at most one of them can.
void Z524X7Vst::CheckHost() {
  if (mHostChecked) return;
  char product[kVendorStringBytes] = {};
  getHostProductString(product);
  product[sizeof product - 1] = 0;  // a host that fills the whole buffer
  const int32_t version = getHostVendorVersion();

  char named[kVendorStringBytes];
  std::snprintf(named, sizeof named, "%s%s", kEffectName, "Host");
  mHostStandalone = std::strcmp(product, named) == 0;
  if (!mHostStandalone) {
    mSetChunkBase = CheckHostSetChunkBaseCount(product, version);
    mGetChunkBase = CheckHostGetChunkBaseCount(product, version);
    std::snprintf(named, sizeof named, "%s%s", kEffectName, "RTAS");
    if (std::strcmp(product, named) == 0) {
      // The wrapper finds the effect through a 32-bit handle, never through
      // a pointer cut to 32 bits.
      mHandle = RememberHandle(getAeffect());
      // Zeroed, so the bytes not written below read as 0. If the allocation fails the host still
      // counts as the RTAS wrapper, but there is no record to hand out.
      mRTASInfo = static_cast<uint8_t*>(std::calloc(1, kRTASInfoBytes));
      if (mRTASInfo != nullptr) {
        const uint32_t stamp = HfcGetSystemTimeMs();
        // A reader gets the handle back by XORing the word at 16 with the one at 24: handle 5 and
        // stamp 12 store 9, and 9 ^ 12 is 5 again.
        const uint32_t keyed = mHandle ^ stamp;
        std::memcpy(mRTASInfo + 8, &kRTASTag1, 4);
        std::memcpy(mRTASInfo + 12, &kRTASTag2, 4);
        std::memcpy(mRTASInfo + 16, &keyed, 4);
        std::memcpy(mRTASInfo + 24, &stamp, 4);
      }
      mHostRTAS = true;
    } else {
      std::snprintf(named, sizeof named, "%s%s", kEffectName, "AU");
      mHostAU = std::strcmp(product, named) == 0;
    }
  }
  mHostChecked = true;
}

bool Z524X7Vst::IsHostStandalone() {
  CheckHost();
  return mHostStandalone;
}

bool Z524X7Vst::IsHostAUWrapper() {
  CheckHost();
  return mHostAU;
}

bool Z524X7Vst::IsHostRTASWrapper() {
  CheckHost();
  return mHostRTAS;
}

// Returns the object's own record, not a copy.
void* Z524X7Vst::GetRTASInfo() {
  CheckHost();
  return mRTASInfo;
}

// Each call makes a new entry, even for an effect already listed, so every handle needs its own
// ForgetHandle.
uint32_t Z524X7Vst::RememberHandle(AEffect* effect) {
  SHandleTable& table = Handles();
  std::lock_guard<std::mutex> lock(table.mutex);
  const uint32_t handle = table.next++;
  table.effects[handle] = effect;
  return handle;
}

void Z524X7Vst::ForgetHandle(uint32_t handle) {
  SHandleTable& table = Handles();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.effects.erase(handle);
}

// Gives null for a handle unknown or forgotten. The lock covers the lookup only, and the table
// does not own the effect it points to.
AEffect* Z524X7Vst::EffectFromHandle(uint32_t handle) {
  SHandleTable& table = Handles();
  std::lock_guard<std::mutex> lock(table.mutex);
  const auto it = table.effects.find(handle);
  return it != table.effects.end() ? it->second : nullptr;
}

// --- Fixed answers ---

bool Z524X7Vst::getEffectName(char* name) {
  CopyBounded(name, kEffectNameBytes, kEffectName);
  return true;
}

bool Z524X7Vst::getVendorString(char* text) {
  CopyBounded(text, kVendorStringBytes, kVendor);
  return true;
}

bool Z524X7Vst::getProductString(char* text) {
  CopyBounded(text, kVendorStringBytes, IsHostStandalone() ? kStandaloneProduct : kEffectName);
  return true;
}

// Exact, case-sensitive match; anything else, null included, answers 0, which in VST 2 means
// "don't know" rather than a firm no.
int32_t Z524X7Vst::canDo(const char* text) {
  static const char* const kCanDo[] = {"Z52407",           "sendVstEvents",
                                       "sendVstMidiEvent", "receiveVstEvents",
                                       "receiveVstMidiEvent", "receiveVstTimeInfo"};
  if (text == nullptr) return 0;
  for (const char* entry : kCanDo) {
    if (std::strcmp(text, entry) == 0) return 1;
  }
  return 0;
}

int32_t Z524X7Vst::vendorSpecific(int32_t index, intptr_t value, void* ptr, float) {
  if (index == platform::kUnitAskChunkRefusal) {
    platform::CLoopLock lock;
    if (ptr == nullptr || value <= 0 || mChunkRefusal.empty()) return 0;
    CopyBounded(static_cast<char*>(ptr), static_cast<size_t>(value), mChunkRefusal.c_str());
    // Length of the text copied, without its terminator: a 40-character reason in a 16-byte buffer
    // returns 15.
    return static_cast<int32_t>(std::min(mChunkRefusal.size(), static_cast<size_t>(value) - 1));
  }
  if (index == platform::kUnitCheckFileChunk) {
    platform::CLoopLock lock;
    // 0 also covers data that could not be checked; only 1 says that the chunk was tried and did
    // not load.
    if (ptr == nullptr || value <= 0 || value > kMaxChunkBytes || mSynth == nullptr) return 0;
    CByteInStream stream(static_cast<const uint8_t*>(ptr), static_cast<size_t>(value));
    if (mSynth->StreamLoads(stream, true)) return 0;
    // Keeps the reason for a later kUnitAskChunkRefusal. Refuse itself returns 0, hence the
    // separate 1.
    Refuse("its data does not load (" + mSynth->GetLastLoadError() + ")");
    return 1;
  }
  if (index == platform::kUnitTakeInstrument) {
    ConnectLater();
    if (!IsInert()) return platform::kUnitHoldsInstrument;
    const std::string holder = InertHolder();
    const bool held = InertForAnotherInstance();
    if (ptr != nullptr && value > 0) {
      // The text goes with the code returned below: the holder when another instance has the
      // instrument, otherwise the reason.
      CopyBounded(static_cast<char*>(ptr), static_cast<size_t>(value), (held ? holder : InertReason()).c_str());
    }
    return static_cast<int32_t>(held ? platform::kUnitInstrumentHeld : platform::kUnitInstrumentLockFailed);
  }
  if (index != platform::kUnitAskGlobalChannel || value != platform::kUnitAskGlobalChannelValue) return 0;
  platform::CLoopLock lock;
  if (mSynth == nullptr || !mSynth->GetConnected()) return 0;
  const int32_t channel = mSynth->GetGlobalChannel();
  // Shifted by one so that 0 can mean no channel: channels 0..15 return as 1..16.
  return channel >= 0 && channel < 16 ? channel + 1 : 0;
}

int32_t Z524X7Vst::getPlugCategory() { return mIsInstrument ? kCategorySynth : kCategoryEffect; }

bool Z524X7Vst::getOutputProperties(int32_t index, VstPinProperties* properties) {
  if (index < 0 || index >= GetNumOutputs()) return false;
  CopyBounded(properties->label, sizeof properties->label, kEffectName);
  properties->flags = kPinIsActive | kPinIsStereo;
  return true;
}

bool Z524X7Vst::getInputProperties(int32_t index, VstPinProperties* properties) {
  if (index < 0 || index >= GetNumInputs()) return false;
  CopyBounded(properties->label, sizeof properties->label, kEffectName);
  properties->flags = kPinIsActive | kPinIsStereo;
  return true;
}

eMode Z524X7Vst::GetMode() {
  platform::CLoopLock lock;
  // Without a model the answer is the zero value of eMode.
  return mSynth != nullptr ? mSynth->GetMode() : eMode{};
}

void Z524X7Vst::SetMode(eMode mode) {
  platform::CLoopLock lock;
  if (mSynth != nullptr) mSynth->PutMode(mode);
}
