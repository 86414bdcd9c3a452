#pragma once
// The binary interface between a VST 2.4 host and a plug-in on Linux x86-64,
// as hosts lay it out in memory: the effect record the plug-in hands out, the
// opcodes both sides send, the flags, the string buffer sizes, MIDI and SysEx
// events, the time record, the editor rectangle and pin properties. Plain C
// layout; every offset a host relies on is pinned below by a static_assert.

#include <cstddef>
#include <cstdint>

namespace platform::vst2 {

// A four-character id as hosts compare it: the first character in the top byte.
constexpr int32_t FourCharId(char c0, char c1, char c2, char c3) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(c0)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c1)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c2)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(c3)));
}

constexpr int32_t kEffectMagic = FourCharId('V', 's', 't', 'P');
constexpr int32_t kVstVersion = 2400;

struct AEffect;

// Both directions share one shape: the host calls the effect's dispatcher with
// it and the effect calls the host through it. `value` is pointer-sized.
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt);
using HostCallback = DispatcherProc;
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// The plug-in's entry point: null refuses the host.
using PluginEntryProc = AEffect* (*)(HostCallback host);

struct AEffect {
  int32_t magic = kEffectMagic;
  DispatcherProc dispatcher = nullptr;
  ProcessProc process = nullptr;  // accumulating; hosts no longer call it
  SetParameterProc setParameter = nullptr;
  GetParameterProc getParameter = nullptr;
  int32_t numPrograms = 0;
  int32_t numParams = 0;
  int32_t numInputs = 0;
  int32_t numOutputs = 0;
  int32_t flags = 0;
  intptr_t hostReserved1 = 0;  // the host's: some keep their own pointer here
  intptr_t hostReserved2 = 0;
  int32_t initialDelay = 0;
  int32_t unusedRealQualities = 0;
  int32_t unusedOffQualities = 0;
  float unusedIoRatio = 1.0f;
  void* object = nullptr;  // the plug-in's own instance
  void* user = nullptr;
  int32_t uniqueID = 0;
  int32_t version = 0;
  ProcessProc processReplacing = nullptr;
  ProcessDoubleProc processDoubleReplacing = nullptr;
  uint8_t future[56] = {};
};

static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, hostReserved1) == 64);
static_assert(offsetof(AEffect, hostReserved2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, unusedIoRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(AEffect) == 192);

// AEffect::flags
constexpr int32_t kFlagHasEditor = 1 << 0;
constexpr int32_t kFlagCanMono = 1 << 3;
constexpr int32_t kFlagCanReplacing = 1 << 4;
constexpr int32_t kFlagProgramChunks = 1 << 5;
constexpr int32_t kFlagIsSynth = 1 << 8;
constexpr int32_t kFlagNoSoundInStop = 1 << 9;
constexpr int32_t kFlagCanDoubleReplacing = 1 << 12;

// Opcodes the host sends to the effect's dispatcher.
enum EffectOpcode : int32_t {
  kEffOpen = 0,
  kEffClose = 1,  // the effect frees itself and its record; the host never touches it again
  kEffSetProgram = 2,
  kEffGetProgram = 3,
  kEffSetProgramName = 4,
  kEffGetProgramName = 5,
  kEffGetParamLabel = 6,
  kEffGetParamDisplay = 7,
  kEffGetParamName = 8,
  kEffSetSampleRate = 10,
  kEffSetBlockSize = 11,
  kEffMainsChanged = 12,  // value 1 resumes, 0 suspends
  kEffEditGetRect = 13,   // ptr: ERect**, receives the address of the effect's rectangle
  kEffEditOpen = 14,      // ptr: the parent X11 window id
  kEffEditClose = 15,
  kEffEditDraw = 16,
  kEffEditMouse = 17,
  kEffEditKey = 18,
  kEffEditIdle = 19,
  kEffEditTop = 20,
  kEffEditSleep = 21,
  kEffGetChunk = 23,  // index 0 bank, 1 program; ptr: void**; answers the size
  kEffSetChunk = 24,  // index as above; value: size; ptr: the data
  kEffProcessEvents = 25,
  kEffCanBeAutomated = 26,
  kEffString2Parameter = 27,
  kEffGetProgramNameIndexed = 29,
  kEffGetInputProperties = 33,
  kEffGetOutputProperties = 34,
  kEffGetPlugCategory = 35,
  kEffSetBypass = 44,
  kEffGetEffectName = 45,
  kEffGetVendorString = 47,
  kEffGetProductString = 48,
  kEffGetVendorVersion = 49,
  kEffVendorSpecific = 50,
  kEffCanDo = 51,
  kEffIdle = 53,
  kEffGetParameterProperties = 56,
  kEffKeysRequired = 57,
  kEffGetVstVersion = 58,
  kEffEditKeyDown = 59,  // index: character, value: virtual key, opt: modifiers
  kEffEditKeyUp = 60,
  kEffSetEditKnobMode = 61,
  kEffBeginSetProgram = 67,
  kEffEndSetProgram = 68,
  kEffShellGetNextPlugin = 70,
  kEffStartProcess = 71,  // the host starts calling the audio thread's entries
  kEffStopProcess = 72,   // and has stopped calling them
};

// Opcodes the effect sends to the host callback.
enum HostOpcode : int32_t {
  kHostAutomate = 0,  // index: the parameter, opt: its new value (0..1)
  kHostVersion = 1,
  kHostCurrentId = 2,
  kHostIdle = 3,
  kHostWantMidi = 6,
  kHostGetTime = 7,  // value: the wanted kTime* valid flags; answers a VstTimeInfo* or 0
  kHostProcessEvents = 8,
  kHostSizeWindow = 15,  // index: width, value: height
  kHostGetVendorString = 32,
  kHostGetProductString = 33,
  kHostGetVendorVersion = 34,
  kHostCanDo = 37,
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43,
  kHostEndEdit = 44,
};

// Answers of kEffGetPlugCategory.
enum PlugCategory : int32_t {
  kCategoryUnknown = 0,
  kCategoryEffect = 1,
  kCategorySynth = 2,
  kCategoryAnalysis = 3,
  kCategoryMastering = 4,
  kCategorySpatial = 5,
  kCategoryRoomFx = 6,
  kCategorySurroundFx = 7,
  kCategoryRestoration = 8,
  kCategoryOfflineProcess = 9,
  kCategoryShell = 10,
  kCategoryGenerator = 11,
};

// Answers of kEffCanDo.
constexpr intptr_t kCanDoYes = 1;
constexpr intptr_t kCanDoNo = -1;
constexpr intptr_t kCanDoUnknown = 0;

// Buffer sizes of the string opcodes, the terminating NUL included.
constexpr size_t kProgramNameBytes = 24;
constexpr size_t kParamStringBytes = 8;  // label, display and name
constexpr size_t kEffectNameBytes = 32;
constexpr size_t kVendorStringBytes = 64;  // vendor and product, both directions
constexpr size_t kPinLabelBytes = 64;
constexpr size_t kPinShortLabelBytes = 8;

// Events. Every event starts with the same header; byteSize is unreliable
// (hosts write different values) and is never read.
enum EventType : int32_t { kEventMidi = 1, kEventSysex = 6 };
constexpr int32_t kMidiEventIsRealtime = 1;

struct VstEvent {
  int32_t type = 0;
  int32_t byteSize = 0;
  int32_t deltaFrames = 0;  // the frame of the current block the event belongs to
  int32_t flags = 0;
  uint8_t data[16] = {};
};

struct VstMidiEvent {
  int32_t type = kEventMidi;
  int32_t byteSize = 32;
  int32_t deltaFrames = 0;
  int32_t flags = 0;
  int32_t noteLength = 0;
  int32_t noteOffset = 0;
  uint8_t midiData[4] = {};  // the fourth byte stays 0
  int8_t detune = 0;
  uint8_t noteOffVelocity = 0;
  uint8_t reserved1 = 0;
  uint8_t reserved2 = 0;
};

struct VstMidiSysexEvent {
  int32_t type = kEventSysex;
  int32_t byteSize = 48;
  int32_t deltaFrames = 0;
  int32_t flags = 0;
  int32_t dumpBytes = 0;
  intptr_t reserved1 = 0;
  uint8_t* sysexDump = nullptr;
  intptr_t reserved2 = 0;
};

// The host's list of events for one block; it declares room for two and is
// allocated larger when it carries more.
struct VstEvents {
  int32_t numEvents = 0;
  intptr_t reserved = 0;
  VstEvent* events[2] = {};
};

// The size of a VstEvents record that holds `count` event pointers.
constexpr size_t VstEventsBytes(size_t count) {
  return offsetof(VstEvents, events) + sizeof(VstEvent*) * (count < 2 ? 2 : count);
}

static_assert(offsetof(VstEvent, deltaFrames) == 8);
static_assert(offsetof(VstEvent, data) == 16);
static_assert(sizeof(VstEvent) == 32);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, noteLength) == 16);
static_assert(offsetof(VstMidiEvent, noteOffset) == 20);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiSysexEvent, dumpBytes) == 16);
static_assert(offsetof(VstMidiSysexEvent, reserved1) == 24);
static_assert(offsetof(VstMidiSysexEvent, sysexDump) == 32);
static_assert(offsetof(VstMidiSysexEvent, reserved2) == 40);
static_assert(sizeof(VstMidiSysexEvent) == 48);
static_assert(offsetof(VstEvents, reserved) == 8);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstEvents) == 32);

// The host's transport, answered to kHostGetTime.
struct VstTimeInfo {
  double samplePos = 0;
  double sampleRate = 0;
  double nanoSeconds = 0;
  double ppqPos = 0;
  double tempo = 0;
  double barStartPos = 0;
  double cycleStartPos = 0;
  double cycleEndPos = 0;
  int32_t timeSigNumerator = 0;
  int32_t timeSigDenominator = 0;
  int32_t smpteOffset = 0;
  int32_t smpteFrameRate = 0;
  int32_t samplesToNextClock = 0;
  int32_t flags = 0;
};
static_assert(offsetof(VstTimeInfo, cycleEndPos) == 56);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstTimeInfo) == 88);

// VstTimeInfo::flags
constexpr int32_t kTimeTransportChanged = 1;
constexpr int32_t kTimeTransportPlaying = 2;
constexpr int32_t kTimeCycleActive = 4;
constexpr int32_t kTimeRecording = 8;
constexpr int32_t kTimeAutomationWriting = 64;
constexpr int32_t kTimeAutomationReading = 128;
constexpr int32_t kTimeNanosValid = 256;
constexpr int32_t kTimePpqPosValid = 512;
constexpr int32_t kTimeTempoValid = 1024;
constexpr int32_t kTimeBarsValid = 2048;
constexpr int32_t kTimeCyclePosValid = 4096;
constexpr int32_t kTimeSigValid = 8192;
constexpr int32_t kTimeSmpteValid = 16384;
constexpr int32_t kTimeClockValid = 32768;

// The editor's rectangle in the parent window.
struct ERect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
};
static_assert(offsetof(ERect, left) == 2);
static_assert(offsetof(ERect, right) == 6);
static_assert(sizeof(ERect) == 8);

// Editor key modifiers (opt of kEffEditKeyDown / kEffEditKeyUp).
constexpr int32_t kModifierShift = 1;
constexpr int32_t kModifierAlternate = 2;
constexpr int32_t kModifierCommand = 4;
constexpr int32_t kModifierControl = 8;

// Answer of kEffGetInputProperties / kEffGetOutputProperties.
struct VstPinProperties {
  char label[kPinLabelBytes] = {};
  int32_t flags = 0;
  int32_t arrangementType = 0;
  char shortLabel[kPinShortLabelBytes] = {};
  uint8_t future[48] = {};
};
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(offsetof(VstPinProperties, future) == 80);

// What a host asks of one parameter beyond its 8-byte name (opcode 56).
enum VstParameterFlags : int32_t {
  kParameterIsSwitch = 1 << 0,
  kParameterUsesIntegerMinMax = 1 << 1,
  kParameterUsesFloatStep = 1 << 2,
  kParameterUsesIntStep = 1 << 3,
};
constexpr size_t kParameterLabelBytes = 64;
constexpr size_t kParameterShortLabelBytes = 8;
constexpr size_t kParameterCategoryLabelBytes = 24;

struct VstParameterProperties {
  float stepFloat = 0.0f;
  float smallStepFloat = 0.0f;
  float largeStepFloat = 0.0f;
  char label[kParameterLabelBytes] = {};
  int32_t flags = 0;
  int32_t minInteger = 0;
  int32_t maxInteger = 0;
  int32_t stepInteger = 0;
  int32_t largeStepInteger = 0;
  char shortLabel[kParameterShortLabelBytes] = {};
  int16_t displayIndex = 0;
  int16_t category = 0;
  int16_t numParametersInCategory = 0;
  int16_t reserved = 0;
  char categoryLabel[kParameterCategoryLabelBytes] = {};
  uint8_t future[16] = {};
};
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(sizeof(VstPinProperties) == 128);

constexpr int32_t kPinIsActive = 1;
constexpr int32_t kPinIsStereo = 2;
constexpr int32_t kPinUseArrangementType = 4;

// Knob modes (value of kEffSetEditKnobMode).
constexpr int32_t kKnobModeCircular = 0;
constexpr int32_t kKnobModeRelativeCircular = 1;
constexpr int32_t kKnobModeLinear = 2;

}  // namespace platform::vst2
