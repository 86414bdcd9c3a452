#pragma once
// A small VST host for tests: loads the plug-in's shared object with dlopen,
// answers the plug-in's calls like a host (version, names, display updates,
// MIDI events from the plug-in) and drives one effect through its record.

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Vst2Abi.h"

// A host's block of MIDI events: the list the host hands to processEvents.
class CHostEvents {
public:
  struct Event {
    uint8_t status, data1, data2;
    int32_t frame;
  };
  explicit CHostEvents(const std::vector<Event>& events) : mEvents(events.size()) {
    mList.resize((platform::vst2::VstEventsBytes(events.size()) + 7) / 8);
    auto* list = reinterpret_cast<platform::vst2::VstEvents*>(mList.data());
    list->numEvents = static_cast<int32_t>(events.size());
    platform::vst2::VstEvent** slots = list->events;
    for (size_t i = 0; i < events.size(); ++i) {
      mEvents[i].midiData[0] = events[i].status;
      mEvents[i].midiData[1] = events[i].data1;
      mEvents[i].midiData[2] = events[i].data2;
      mEvents[i].deltaFrames = events[i].frame;
      slots[i] = reinterpret_cast<platform::vst2::VstEvent*>(&mEvents[i]);
    }
  }
  platform::vst2::VstEvents* List() { return reinterpret_cast<platform::vst2::VstEvents*>(mList.data()); }

private:
  std::vector<platform::vst2::VstMidiEvent> mEvents;
  std::vector<uint64_t> mList;  // 8-byte aligned storage for the list
};

namespace testsupport {

class CTestHost {
public:
  using AEffect = platform::vst2::AEffect;

  CTestHost() { sCurrent = this; }
  ~CTestHost() { sCurrent = nullptr; }
  CTestHost(const CTestHost&) = delete;
  CTestHost& operator=(const CTestHost&) = delete;

  // What the host says of itself.
  std::string product = "Test Host";
  int32_t vendorVersion = 1;
  bool answersVersion = true;

  std::atomic<int> displayUpdates{0};

  // MIDI the plug-in handed to the host, three bytes each.
  std::vector<std::array<uint8_t, 3>> MidiFromPlugin() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMidi;
  }

  static intptr_t Callback(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    using namespace platform::vst2;
    CTestHost* host = sCurrent;
    if (host == nullptr) return 0;
    switch (opcode) {
      case kHostVersion: return host->answersVersion ? kVstVersion : 0;
      case kHostGetProductString:
        std::snprintf(static_cast<char*>(ptr), kVendorStringBytes, "%s", host->product.c_str());
        return 1;
      case kHostGetVendorVersion: return host->vendorVersion;
      case kHostUpdateDisplay: ++host->displayUpdates; return 1;
      case kHostProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        std::lock_guard<std::mutex> lock(host->mMutex);
        for (int32_t i = 0; i < events->numEvents; ++i) {
          const auto* midi = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
          if (midi->type == kEventMidi) {
            host->mMidi.push_back({midi->midiData[0], midi->midiData[1], midi->midiData[2]});
          }
        }
        return 1;
      }
      default: return 0;
    }
  }

private:
  static inline CTestHost* sCurrent = nullptr;
  std::mutex mMutex;
  std::vector<std::array<uint8_t, 3>> mMidi;
};

// The plug-in's shared object, loaded while the object lives.
class CPluginLibrary {
public:
  using Entry = platform::vst2::AEffect* (*)(platform::vst2::HostCallback);
  using LockNameSetter = int32_t (*)(const char*);

  explicit CPluginLibrary(const char* path) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (mHandle != nullptr) {
      main = reinterpret_cast<Entry>(dlsym(mHandle, "VSTPluginMain"));
      factory = reinterpret_cast<Entry>(dlsym(mHandle, "QF8EditorCreateEffectInstance"));
      setLockName = reinterpret_cast<LockNameSetter>(dlsym(mHandle, "QF8EditorSetInstanceLockName"));
    }
  }
  ~CPluginLibrary() {
    if (mHandle != nullptr) dlclose(mHandle);
  }
  CPluginLibrary(const CPluginLibrary&) = delete;
  CPluginLibrary& operator=(const CPluginLibrary&) = delete;

  bool Loaded() const { return mHandle != nullptr; }
  void* Symbol(const char* name) const { return dlsym(mHandle, name); }

  Entry main = nullptr;
  Entry factory = nullptr;
  LockNameSetter setLockName = nullptr;

private:
  void* mHandle;
};

// One effect, closed with the object unless closed before.
class CPluginInstance {
public:
  using AEffect = platform::vst2::AEffect;

  explicit CPluginInstance(AEffect* effect) : effect(effect) {}
  ~CPluginInstance() { Close(); }
  CPluginInstance(const CPluginInstance&) = delete;
  CPluginInstance& operator=(const CPluginInstance&) = delete;

  intptr_t Send(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  std::string Text(int32_t opcode, int32_t index = 0, size_t bytes = 256) {
    std::vector<char> buffer(bytes, '\x7F');
    buffer.back() = 0;
    Send(opcode, index, 0, buffer.data());
    return buffer.data();
  }
  void Close() {
    if (effect != nullptr) Send(platform::vst2::kEffClose);
    effect = nullptr;
  }
  // One block of the host's audio thread with these events, `apart` frames
  // apart.
  void Play(const std::vector<std::array<uint8_t, 3>>& messages, int32_t apart = 1) {
    std::vector<CHostEvents::Event> list;
    for (const auto& m : messages) list.push_back({m[0], m[1], m[2], apart * static_cast<int32_t>(list.size())});
    CHostEvents events(list);
    Send(platform::vst2::kEffProcessEvents, 0, 0, events.List());
    float left[64], right[64];
    float* outputs[2] = {left, right};
    effect->processReplacing(effect, nullptr, outputs, 64);
  }
  // The bank (or program) chunk the effect hands to the host, copied.
  std::string Chunk(bool preset) {
    void* data = nullptr;
    const intptr_t size = Send(platform::vst2::kEffGetChunk, preset, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  intptr_t SetChunk(const std::string& bytes, bool preset) {
    return Send(platform::vst2::kEffSetChunk, preset, static_cast<intptr_t>(bytes.size()),
                const_cast<char*>(bytes.data()));
  }

  AEffect* effect;
};

}  // namespace testsupport
