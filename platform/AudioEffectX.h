#pragma once
// The effect and editor bases of a VST 2.4 plug-in, written against our own
// binary interface (platform/Vst2Abi.h): AudioEffect owns the effect record a
// host holds and turns the host's opcodes into virtual calls; AudioEffectX
// adds the 2.x calls (events, pins, names, canDo, host queries); AEffEditor is
// the editor the host opens in its window. A plug-in derives from them and
// overrides what it answers.

#include <cstdint>

#include "platform/Vst2Abi.h"

class AudioEffect;

class AEffEditor {
public:
  explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual AudioEffect* getEffect() { return effect; }
  // Stores the address of the editor's rectangle; false when it has none.
  virtual bool getRect(platform::vst2::ERect** rect) {
    *rect = nullptr;
    return false;
  }
  // ptr: the host's parent window (an X11 window id).
  virtual bool open(void* ptr) {
    systemWindow = ptr;
    return false;
  }
  virtual void close() { systemWindow = nullptr; }
  virtual bool isOpen() { return systemWindow != nullptr; }
  virtual void idle() {}
  // The older editor calls: a repaint, a click at (x, y) of the editor, a key,
  // the editor's window brought to the front and sent to the back.
  virtual void draw(platform::vst2::ERect* /*rect*/) {}
  virtual int32_t mouse(int32_t /*x*/, int32_t /*y*/) { return 0; }
  virtual int32_t key(int32_t /*keyCode*/) { return 0; }
  virtual void top() {}
  virtual void sleep() {}
  virtual bool onKeyDown(int32_t /*character*/, int32_t /*virtualKey*/, int32_t /*modifiers*/) {
    return false;
  }
  virtual bool onKeyUp(int32_t /*character*/, int32_t /*virtualKey*/, int32_t /*modifiers*/) {
    return false;
  }
  // mode: one of the kKnobMode* values.
  virtual int32_t setKnobMode(int32_t /*mode*/) { return 0; }

protected:
  AudioEffect* effect;
  void* systemWindow = nullptr;
};

class AudioEffect {
public:
  using HostCallback = platform::vst2::HostCallback;

  AudioEffect(HostCallback audioMaster, int32_t numPrograms, int32_t numParams);
  // Deletes the editor.
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  // The record the host holds; its object field leads back here.
  platform::vst2::AEffect* getAeffect() { return &cEffect; }
  // Takes the editor over (deleted with the effect, or when another one
  // replaces it) and says so in the flags.
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }

  // What the effect declares to the host.
  void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
  void setVersion(int32_t version) { cEffect.version = version; }
  void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
  void canProcessReplacing(bool state) { SetFlag(platform::vst2::kFlagCanReplacing, state); }
  void programsAreChunks(bool state) { SetFlag(platform::vst2::kFlagProgramChunks, state); }
  float getSampleRate() const { return sampleRate; }
  int32_t getBlockSize() const { return blockSize; }
  int32_t getNumInputs() const { return cEffect.numInputs; }
  int32_t getNumOutputs() const { return cEffect.numOutputs; }

  // The host's side.
  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(int32_t frames) { blockSize = frames; }
  virtual void suspend() {}
  virtual void resume() {}
  virtual void open() {}
  virtual void close() {}
  virtual void setParameter(int32_t /*index*/, float /*value*/) {}
  // The user moved the parameter in the editor: the effect takes the value as
  // from the host, then the host hears of it so that it can record it.
  virtual void setParameterAutomated(int32_t index, float value);
  virtual float getParameter(int32_t /*index*/) { return 0.0f; }
  virtual bool canParameterBeAutomated(int32_t index) { return index >= 0 && index < numParams; }
  virtual int32_t getProgram() { return curProgram; }
  virtual void setProgram(int32_t program) { curProgram = program; }
  virtual void setProgramName(char* /*name*/) {}
  virtual void getProgramName(char* name) { *name = 0; }
  virtual void getParameterLabel(int32_t /*index*/, char* label) { *label = 0; }
  virtual void getParameterDisplay(int32_t /*index*/, char* text) { *text = 0; }
  virtual void getParameterName(int32_t /*index*/, char* text) { *text = 0; }
  // Stores the address of the chunk's bytes in *data and answers their count.
  virtual int32_t getChunk(void** /*data*/, bool /*isPreset*/) { return 0; }
  virtual int32_t setChunk(void* /*data*/, int32_t /*byteSize*/, bool /*isPreset*/) { return 0; }
  virtual void process(float** /*inputs*/, float** /*outputs*/, int32_t /*frames*/) {}
  virtual void processReplacing(float** inputs, float** outputs, int32_t frames) = 0;
  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // Calls to the host.
  int32_t getMasterVersion();
  intptr_t masterIdle();
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

protected:
  void SetFlag(int32_t flag, bool state);

  HostCallback audioMaster;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  int32_t blockSize = 1024;
  int32_t numPrograms;
  int32_t numParams;
  int32_t curProgram = 0;
  platform::vst2::AEffect cEffect;
};

class AudioEffectX : public AudioEffect {
public:
  AudioEffectX(HostCallback audioMaster, int32_t numPrograms, int32_t numParams)
      : AudioEffect(audioMaster, numPrograms, numParams) {}

  void isSynth(bool state) { SetFlag(platform::vst2::kFlagIsSynth, state); }
  void canMono(bool state) { SetFlag(platform::vst2::kFlagCanMono, state); }
  // Asks the host for MIDI events (an old request that some hosts still need).
  void wantEvents(int32_t filter = 1) { CallHost(platform::vst2::kHostWantMidi, 0, filter); }

  virtual int32_t processEvents(platform::vst2::VstEvents* /*events*/) { return 0; }
  // The host's text for a parameter; true when the effect took it.
  virtual bool string2parameter(int32_t /*index*/, char* /*text*/) { return false; }
  virtual bool getProgramNameIndexed(int32_t /*category*/, int32_t /*index*/, char* /*text*/) {
    return false;
  }
  virtual bool getInputProperties(int32_t /*index*/, platform::vst2::VstPinProperties*) {
    return false;
  }
  virtual bool getOutputProperties(int32_t /*index*/, platform::vst2::VstPinProperties*) {
    return false;
  }
  virtual bool setBypass(bool /*onOff*/) { return false; }
  virtual bool getEffectName(char* /*name*/) { return false; }
  virtual bool getVendorString(char* /*text*/) { return false; }
  virtual bool getProductString(char* /*text*/) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual bool getParameterProperties(int32_t /*index*/, platform::vst2::VstParameterProperties*) {
    return false;
  }
  virtual int32_t canDo(const char* /*text*/) { return 0; }
  virtual int32_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
  virtual int32_t getPlugCategory() { return platform::vst2::kCategoryUnknown; }
  virtual int32_t keysRequired() { return 0; }
  virtual int32_t getVstVersion() { return platform::vst2::kVstVersion; }
  // Some hosts wrap a program change (kEffSetProgram) in these two.
  virtual int32_t beginSetProgram() { return 0; }
  virtual int32_t endSetProgram() { return 0; }
  // The host starts calling process, processReplacing and processEvents, and
  // has stopped calling them (inside a resume; hosts that never send these
  // process from resume to suspend).
  virtual int32_t startProcess() { return 0; }
  virtual int32_t stopProcess() { return 0; }
  // Copies the current program onto the destination. No host opcode reaches
  // it, as its number in the binary interface is not confirmed; only C++
  // callers do.
  virtual bool copyProgram(int32_t /*destination*/) { return false; }
  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) override;

  // Calls to the host. The string queries fill text (64 bytes) and answer
  // whether the host did.
  bool getHostProductString(char* text);
  bool getHostVendorString(char* text);
  int32_t getHostVendorVersion();
  bool updateDisplay();
  bool sendVstEventsToHost(platform::vst2::VstEvents* events);
  // The user grabs and lets go of a parameter in the editor; the host
  // records the automation in between as one gesture.
  virtual bool beginEdit(int32_t index);
  virtual bool endEdit(int32_t index);
};
