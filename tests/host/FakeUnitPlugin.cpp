// A small plug-in for the unit adapter's tests: it answers as an effect of
// the id, vendor and kind it is built with (FAKE_UNIQUE_ID, FAKE_VENDOR,
// FAKE_SYNTH; FAKE_REFUSE 1 gives none, 2 aborts the process), renders a
// constant level on each side, answers for an instrument and its eight
// automation parameters as its record says, and records what its host did
// (FakeUnitRecord.h).
#include "platform/Vst2Abi.h"
#include "platform/VstMusicUnit.h"
#include "platform/VstUnitControllers.h"
#include "tests/host/FakeUnitRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

namespace vst2 = platform::vst2;

// One record serves the whole loaded library, not one effect: effects made from the same image add
// to the same counters and share chunks and parameters. It outlives each effect, so it can still
// be read after the close.
testsupport::SFakeUnitRecord gRecord;
vst2::HostCallback gHost = nullptr;
vst2::ERect gRect{0, 0, 120, 200};

// The zeroed buffer has one byte more than kVendorStringBytes, so a text that fills all of those
// bytes still ends, and a host that writes nothing gives an empty string.
std::string HostProduct(vst2::AEffect* effect) {
  char text[vst2::kVendorStringBytes + 1] = {};
  gHost(effect, vst2::kHostGetProductString, 0, 0, text, 0.0f);
  return text;
}

void AskTime(vst2::AEffect* effect) {
  const auto* time = reinterpret_cast<const vst2::VstTimeInfo*>(
      gHost(effect, vst2::kHostGetTime, 0, vst2::kTimeTempoValid | vst2::kTimePpqPosValid, nullptr, 0.0f));
  // Without an answer the earlier values stay; timeSamplePos still at -1 then means no time ever
  // came.
  if (time == nullptr) return;
  gRecord.timeSamplePos = time->samplePos;
  gRecord.timeTempo = time->tempo;
  gRecord.timePpq = time->ppqPos;
  gRecord.timeFlags = time->flags;
}

intptr_t Dispatch(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  switch (opcode) {
    case vst2::kEffOpen:
      // Room made here, so that recording on the audio thread allocates nothing.
      gRecord.events.reserve(1 << 16);
      // Room for 65536 events and 16384 event lists; beyond that push_back would allocate again.
      gRecord.eventsPerBlock.reserve(1 << 14);
      ++gRecord.opens;
      gRecord.productWhenOpened = HostProduct(effect);
      return 0;
    // Frees what VSTPluginMain made with new, so the host must not touch the effect after this
    // call.
    case vst2::kEffClose: ++gRecord.closes; delete effect; return 0;
    case vst2::kEffSetSampleRate: gRecord.sampleRate = opt; return 0;
    case vst2::kEffSetBlockSize: gRecord.blockSize = value; return 0;
    case vst2::kEffMainsChanged: gRecord.mains = static_cast<int32_t>(value); return 0;
    case vst2::kEffEditGetRect: *static_cast<vst2::ERect**>(ptr) = &gRect; return 1;
    case vst2::kEffEditOpen:
      ++gRecord.editorOpens;
      gRecord.editorParent = reinterpret_cast<uintptr_t>(ptr);
      return 1;
    case vst2::kEffEditClose: ++gRecord.editorCloses; return 0;
    case vst2::kEffEditIdle: ++gRecord.editorIdles; return 0;
    case vst2::kEffGetChunk: {
      // Index 0 is the bank, any other index the program. An empty chunk answers 0 and leaves the
      // host's pointer unwritten.
      std::vector<uint8_t>& chunk = index == 0 ? gRecord.bankChunk : gRecord.programChunk;
      if (chunk.empty()) return 0;
      *static_cast<void**>(ptr) = chunk.data();
      // The host gets the record's own bytes, not a copy: they hold only until a later
      // kEffSetChunk replaces that chunk. The bank's initial content answers 4.
      return static_cast<intptr_t>(chunk.size());
    }
    case vst2::kEffSetChunk: {
      // A refusal keeps the chunk stored before.
      if (gRecord.refuseChunks) return 0;
      const auto* bytes = static_cast<const uint8_t*>(ptr);
      (index == 0 ? gRecord.bankChunk : gRecord.programChunk).assign(bytes, bytes + value);
      return 1;
    }
    case vst2::kEffProcessEvents: {
      const auto* events = static_cast<const vst2::VstEvents*>(ptr);
      // The counts let a reader split the flat event list by call: 2, 0, 3 means events 0 and 1
      // came in the first call and 2 to 4 in the third.
      gRecord.eventsPerBlock.push_back(events->numEvents);
      for (int32_t i = 0; i < events->numEvents; ++i) {
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(events->events[i]);
        gRecord.events.push_back(
            {midi->type, midi->deltaFrames, {midi->midiData[0], midi->midiData[1], midi->midiData[2]}});
      }
      return 1;
    }
    case vst2::kEffGetEffectName:
      std::snprintf(static_cast<char*>(ptr), vst2::kEffectNameBytes, "%s", FAKE_NAME);
      return 1;
    case vst2::kEffGetVendorString:
      std::snprintf(static_cast<char*>(ptr), vst2::kVendorStringBytes, "%s", FAKE_VENDOR);
      return 1;
    case vst2::kEffGetVendorVersion: return 0x01020300;
    case vst2::kEffSetEditKnobMode: gRecord.knobMode = static_cast<int32_t>(value); return 0;
    case vst2::kEffVendorSpecific:
      // Here 1 means refused and 0 accepted, the reverse of kEffSetChunk, and the chunk's bytes
      // are not looked at.
      if (index == platform::kUnitCheckFileChunk) return gRecord.refuseFileChunks ? 1 : 0;
      if (index == platform::kUnitAskChunkRefusal) {
        if (gRecord.refusal.empty()) return 0;
        // The value is the size of the host's buffer. The text is cut to fit, yet the full length
        // is returned: 10 characters into 8 bytes writes 7 and a terminator, and answers 10.
        std::snprintf(static_cast<char*>(ptr), static_cast<size_t>(value), "%s", gRecord.refusal.c_str());
        return static_cast<intptr_t>(gRecord.refusal.size());
      }
      return index == platform::kUnitAskGlobalChannel && value == 0 ? gRecord.globalChannelAnswer : 0;
    case vst2::kEffGetProgram: return gRecord.program;
    case vst2::kEffGetProgramName:
      std::snprintf(static_cast<char*>(ptr), vst2::kProgramNameBytes + 1, "%s", gRecord.programName.c_str());
      return 0;
    case vst2::kEffGetParameterProperties: {
      // With no step the host's structure is left untouched; otherwise just the flags and the
      // float step are written, the same for every index.
      if (gRecord.parameterStep <= 0.0f) return 0;
      auto* properties = static_cast<vst2::VstParameterProperties*>(ptr);
      properties->flags = vst2::kParameterUsesFloatStep;
      properties->stepFloat = gRecord.parameterStep;
      return 1;
    }
    default: return 0;
  }
}

void SetParameter(vst2::AEffect*, int32_t index, float value) {
  // Indices 0 to 7 are stored as given, without clamping, and others are ignored. The sign is
  // tested before the cast, which would turn -1 into a huge index.
  if (index >= 0 && index < static_cast<int32_t>(gRecord.parameters.size())) gRecord.parameters[size_t(index)] = value;
}

float GetParameter(vst2::AEffect*, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(gRecord.parameters.size()) ? gRecord.parameters[size_t(index)]
                                                                                 : 0.0f;
}

// The two sides differ in level and sign, so swapped, doubled or silent channels show in a test.
// The time is asked anew on each render, so the record keeps the latest answer.
void ProcessReplacing(vst2::AEffect* effect, float**, float** outputs, int32_t frames) {
  ++gRecord.renders;
  AskTime(effect);
  for (int32_t i = 0; i < frames; ++i) {
    outputs[0][i] = 0.25f;
    outputs[1][i] = -0.5f;
  }
}

}  // namespace

// C linkage keeps the name plain for a lookup by symbol. The caller gets the live record, not a
// copy, must not free it, and must be built with the same SFakeUnitRecord layout.
extern "C" __attribute__((visibility("default"))) testsupport::SFakeUnitRecord* FakeUnitRecord() { return &gRecord; }

extern "C" __attribute__((visibility("default"))) vst2::AEffect* VSTPluginMain(vst2::HostCallback host) {
  gHost = host;
  // Tested before the general refusal, since 2 is also nonzero and would otherwise just return
  // null.
  if (FAKE_REFUSE == 2) std::abort();
  if (FAKE_REFUSE) return nullptr;
  auto* effect = new vst2::AEffect;
  gRecord.hostVersion = static_cast<int32_t>(host(nullptr, vst2::kHostVersion, 0, 0, nullptr, 0.0f));
  // This goes through gHost, so it has to follow the assignment above. The effect has no callbacks
  // set yet: the host must answer without calling into it.
  gRecord.productWhenMade = HostProduct(effect);
  char vendor[vst2::kVendorStringBytes + 1] = {};
  host(effect, vst2::kHostGetVendorString, 0, 0, vendor, 0.0f);
  gRecord.vendor = vendor;
  effect->dispatcher = Dispatch;
  effect->processReplacing = ProcessReplacing;
  effect->setParameter = SetParameter;
  effect->getParameter = GetParameter;
  // Taken from the array that SetParameter and GetParameter check against, so the announced count
  // and the accepted indices agree.
  effect->numParams = static_cast<int32_t>(gRecord.parameters.size());
  effect->numOutputs = 2;
  effect->flags = vst2::kFlagHasEditor | vst2::kFlagCanReplacing | vst2::kFlagProgramChunks |
                  (FAKE_SYNTH ? vst2::kFlagIsSynth : 0);
  effect->uniqueID = FAKE_UNIQUE_ID;
  return effect;
}
