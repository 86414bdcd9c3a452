// Writes down the calls a real host makes to the plug-in: preloaded
// (LD_PRELOAD) into the host, it hands the host, when it looks up the entry
// point of the bundle named by PV_PLANT_BUNDLE, an entry of its own that
// makes the effect as the bundle does and then stands in the effect's
// dispatcher and parameter setter, each passing every call on to the
// plug-in's own. In the program named by PV_PLANT_HOST only.
//
// Each call is a line of the file named by PV_WATCH_LOG, written as it is
// made, with the thread it came on ("gui" for the thread that made the
// effect, else "other"): "open", "set chunk bank 1234 bytes", "get chunk
// program -> 1234 bytes", "set program 9", "resume", "suspend", "editor open",
// "editor idle", "set parameter 0 0.750" and so on. A call that repeats the
// line before it is counted instead, and its count written as "(again N
// times)" before the next different line.
//
// It links nothing of ours: it never resolves a symbol through the host's
// own lookup, which it stands in for.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/Vst2Abi.h"
#include "tests/plugin/HostProcess.h"

namespace {

namespace vst2 = platform::vst2;

using DlsymCall = void* (*)(void*, const char*);

DlsymCall RealDlsym() {
  static const auto real = [] {
    // The versions glibc has given its lookup on x86-64, the newest first.
    for (const char* version : {"GLIBC_2.34", "GLIBC_2.2.5"}) {
      if (void* found = dlvsym(RTLD_NEXT, "dlsym", version)) return reinterpret_cast<DlsymCall>(found);
    }
    return static_cast<DlsymCall>(nullptr);
  }();
  return real;
}

// The events of a block: each MIDI message in hex at its frame, a SysEx
// message as its length.
std::string Events(const vst2::VstEvents* events) {
  std::string line = "events";
  for (int32_t i = 0; events != nullptr && i < events->numEvents; ++i) {
    const vst2::VstEvent* event = events->events[i];
    char one[48];
    if (event->type == vst2::kEventMidi) {
      const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
      std::snprintf(one, sizeof one, " %02X %02X %02X @%d", midi->midiData[0], midi->midiData[1], midi->midiData[2],
                    midi->deltaFrames);
    } else {
      std::snprintf(one, sizeof one, " SysEx of %d bytes @%d",
                    reinterpret_cast<const vst2::VstMidiSysexEvent*>(event)->dumpBytes, event->deltaFrames);
    }
    line += i == 0 ? ":" : ",";
    line += one;
  }
  return line;
}

const char* ChunkKind(int32_t index) { return index == 0 ? "bank" : "program"; }

// The line a call is written as; empty for the calls left out (the
// questions every host asks the same way while it lists the plug-in).
std::string Describe(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt, intptr_t result) {
  char line[256];
  switch (opcode) {
    case vst2::kEffOpen: return "open";
    case vst2::kEffClose: return "close";
    case vst2::kEffSetProgram: std::snprintf(line, sizeof line, "set program %ld", static_cast<long>(value)); break;
    case vst2::kEffGetProgram: std::snprintf(line, sizeof line, "get program -> %ld", static_cast<long>(result)); break;
    case vst2::kEffSetProgramName: return "set program name";
    case vst2::kEffSetSampleRate: std::snprintf(line, sizeof line, "sample rate %.0f", opt); break;
    case vst2::kEffSetBlockSize: std::snprintf(line, sizeof line, "block size %ld", static_cast<long>(value)); break;
    case vst2::kEffMainsChanged: return value != 0 ? "resume" : "suspend";
    case vst2::kEffEditGetRect: return "editor rectangle";
    case vst2::kEffEditOpen: return "editor open";
    case vst2::kEffEditClose: return "editor close";
    case vst2::kEffEditIdle: return "editor idle";
    case vst2::kEffEditTop: return "editor top";
    case vst2::kEffGetChunk:
      std::snprintf(line, sizeof line, "get chunk %s -> %ld bytes", ChunkKind(index), static_cast<long>(result));
      break;
    case vst2::kEffSetChunk:
      std::snprintf(line, sizeof line, "set chunk %s %ld bytes -> %ld", ChunkKind(index), static_cast<long>(value),
                    static_cast<long>(result));
      break;
    case vst2::kEffProcessEvents: return Events(static_cast<const vst2::VstEvents*>(ptr));
    case vst2::kEffGetProgramNameIndexed: return "program names";
    case vst2::kEffSetBypass: std::snprintf(line, sizeof line, "bypass %ld", static_cast<long>(value)); break;
    case vst2::kEffIdle: return "idle";
    case vst2::kEffBeginSetProgram: return "begin set program";
    case vst2::kEffEndSetProgram: return "end set program";
    case vst2::kEffStartProcess: return "start process";
    case vst2::kEffStopProcess: return "stop process";
    case vst2::kEffCanDo:
      std::snprintf(line, sizeof line, "can do %s -> %ld", ptr != nullptr ? static_cast<const char*>(ptr) : "",
                    static_cast<long>(result));
      break;
    case vst2::kEffGetProgramName:
    case vst2::kEffGetParamLabel:
    case vst2::kEffGetParamDisplay:
    case vst2::kEffGetParamName:
    case vst2::kEffCanBeAutomated:
    case vst2::kEffGetInputProperties:
    case vst2::kEffGetOutputProperties:
    case vst2::kEffGetPlugCategory:
    case vst2::kEffGetEffectName:
    case vst2::kEffGetVendorString:
    case vst2::kEffGetProductString:
    case vst2::kEffGetVendorVersion:
    case vst2::kEffGetParameterProperties:
    case vst2::kEffGetVstVersion:
      return {};
    default: std::snprintf(line, sizeof line, "opcode %d %d %ld", opcode, index, static_cast<long>(value)); break;
  }
  return line;
}

class CHostCallWatch {
public:
  CHostCallWatch() {
    const char* log = std::getenv("PV_WATCH_LOG");
    if (!testsupport::InPlantHost() || log == nullptr || *log == 0) return;
    mBundle = testsupport::RealPath(std::getenv("PV_PLANT_BUNDLE"));
    mLog = std::fopen(log, "w");
    if (mBundle.empty() || mLog == nullptr || RealDlsym() == nullptr) {
      std::fprintf(stderr, "host call watch: no bundle (PV_PLANT_BUNDLE), no log %s or no lookup to stand in for\n",
                   log);
      std::_Exit(70);
    }
  }

  void* Lookup(void* handle, const char* name) {
    void* found = RealDlsym()(handle, name);
    if (mLog == nullptr || found == nullptr || name == nullptr) return found;
    const std::string entry = name;
    if (entry != "VSTPluginMain" && entry != "main") return found;
    Dl_info info;
    if (dladdr(found, &info) == 0 || testsupport::RealPath(info.dli_fname) != mBundle) return found;
    std::lock_guard<std::mutex> hold(mMutex);
    mEntry = reinterpret_cast<vst2::PluginEntryProc>(found);
    return reinterpret_cast<void*>(&Entry);
  }

  void Write(const std::string& line) {
    if (line.empty()) return;
    const std::string thread = pthread_equal(pthread_self(), mMaker) ? "gui" : "other";
    std::lock_guard<std::mutex> hold(mMutex);
    const std::string full = thread + ": " + line;
    if (full == mLast) {
      ++mRepeats;
      return;
    }
    if (mRepeats > 0) std::fprintf(mLog, "(again %d times)\n", mRepeats);
    std::fprintf(mLog, "%s\n", full.c_str());
    std::fflush(mLog);
    mLast = full;
    mRepeats = 0;
  }

private:
  static vst2::AEffect* Entry(vst2::HostCallback host);
  static intptr_t Dispatch(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float opt);
  static void SetParameter(vst2::AEffect* effect, int32_t index, float value);

  struct SOwn {
    vst2::DispatcherProc dispatcher;
    vst2::SetParameterProc setParameter;
  };

  SOwn Own(vst2::AEffect* effect) {
    std::lock_guard<std::mutex> hold(mMutex);
    return mOwn.at(effect);
  }

  std::string mBundle;
  FILE* mLog = nullptr;
  std::mutex mMutex;
  vst2::PluginEntryProc mEntry = nullptr;
  pthread_t mMaker{};
  std::map<vst2::AEffect*, SOwn> mOwn;  // the plug-in's own calls of each effect made
  std::string mLast;
  int mRepeats = 0;
};

CHostCallWatch& Watch() {
  static CHostCallWatch watch;
  return watch;
}

// Made as the host starts, before its own code runs.
[[maybe_unused]] const CHostCallWatch& gStarted = Watch();

vst2::AEffect* CHostCallWatch::Entry(vst2::HostCallback host) {
  CHostCallWatch& watch = Watch();
  vst2::PluginEntryProc entry;
  {
    std::lock_guard<std::mutex> hold(watch.mMutex);
    entry = watch.mEntry;
    watch.mMaker = pthread_self();
  }
  vst2::AEffect* effect = entry(host);
  if (effect == nullptr) {
    watch.Write("refused by the plug-in");
    return effect;
  }
  {
    std::lock_guard<std::mutex> hold(watch.mMutex);
    watch.mOwn[effect] = SOwn{effect->dispatcher, effect->setParameter};
  }
  effect->dispatcher = &Dispatch;
  effect->setParameter = &SetParameter;
  watch.Write("made");
  return effect;
}

intptr_t CHostCallWatch::Dispatch(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  CHostCallWatch& watch = Watch();
  const SOwn own = watch.Own(effect);
  // The close frees the effect: the line is written before it.
  if (opcode == vst2::kEffClose) watch.Write(Describe(opcode, index, value, ptr, opt, 0));
  const intptr_t result = own.dispatcher(effect, opcode, index, value, ptr, opt);
  if (opcode != vst2::kEffClose) watch.Write(Describe(opcode, index, value, ptr, opt, result));
  return result;
}

void CHostCallWatch::SetParameter(vst2::AEffect* effect, int32_t index, float value) {
  CHostCallWatch& watch = Watch();
  watch.Own(effect).setParameter(effect, index, value);
  char line[64];
  std::snprintf(line, sizeof line, "set parameter %d %.3f", index, value);
  watch.Write(line);
}

}  // namespace

// The host's own lookups, seen first by the watch.
extern "C" __attribute__((visibility("default"))) void* dlsym(void* handle, const char* name) {
  return Watch().Lookup(handle, name);
}
