#pragma once
// A host-neutral audio plug-in model: parameters addressed by (type, index)
// as float, integer, pointer or text, programs and banks with their data,
// audio processing, MIDI in and out, and the plug-in's identity. Every
// operation has a harmless default, so a concrete model replaces only what it
// has. A host protocol's adapter presents the model to its host.
//
// Three families of operations: Set changes a value because the host or the
// user asked; SetAuto reports a change the host should record as automation;
// PostSet tells the observers that a value has changed. The SetAuto and
// PostSet defaults, and Idle, notify the listeners from the last added to the
// first, on the thread of the call; a listener may remove itself while it is
// called. The model takes no lock.

#include <cstdint>

class CHfcAudioPlugin;

// Observer of a model; every callback receives the model first and does nothing by default.
class CHfcAudioPluginListener {
public:
  virtual ~CHfcAudioPluginListener() = default;
  virtual void OnHfcAudioPluginFloatValueChanged(CHfcAudioPlugin*, int32_t /*type*/, int32_t /*index*/, float,
                                                 int32_t /*flags*/) {}
  virtual void OnHfcAudioPluginIntValueChanged(CHfcAudioPlugin*, int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnHfcAudioPluginPtrValueChanged(CHfcAudioPlugin*, int32_t, int32_t, void*, int32_t) {}
  virtual void OnHfcAudioPluginSetParameterAutoFloat(CHfcAudioPlugin*, int32_t, int32_t, float, int32_t) {}
  virtual void OnHfcAudioPluginSetParameterAutoInt(CHfcAudioPlugin*, int32_t, int32_t, int32_t, int32_t) {}
  virtual void OnHfcAudioPluginSetParameterAutoPtr(CHfcAudioPlugin*, int32_t, int32_t, void*, int32_t) {}
  virtual void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, int32_t /*index*/) {}
  virtual void OnHfcAudioPluginProgramDataSet(CHfcAudioPlugin*, void* /*data*/, int32_t /*size*/) {}
  virtual void OnHfcAudioPluginProgramNameChanged(CHfcAudioPlugin*, const char*) {}
  virtual void OnHfcAudioPluginBankIndexChanged(CHfcAudioPlugin*, int32_t) {}
  virtual void OnHfcAudioPluginBankDataSet(CHfcAudioPlugin*, void*, int32_t) {}
  virtual void OnHfcAudioPluginMidiIn(CHfcAudioPlugin*, int32_t /*status*/, int32_t /*data1*/, int32_t /*data2*/,
                                      int32_t /*deltaFrames*/, bool) {}
  virtual void OnHfcAudioPluginIdle(CHfcAudioPlugin*) {}
  virtual void OnHfcAudioPluginRefresh(CHfcAudioPlugin*) {}
};

class CHfcAudioPlugin {
public:
  CHfcAudioPlugin() = default;
  virtual ~CHfcAudioPlugin();
  CHfcAudioPlugin(const CHfcAudioPlugin&) = delete;
  CHfcAudioPlugin& operator=(const CHfcAudioPlugin&) = delete;

  virtual void Initialize() {}
  virtual void Uninitialize() {}

  virtual void SetParameterFloat(int32_t, int32_t, float, int32_t) {}
  virtual void SetParameterAutoFloat(int32_t type, int32_t index, float value, int32_t flags);
  virtual void PostSetParameterFloat(int32_t type, int32_t index, float value, int32_t flags);
  virtual float GetParameterFloat(int32_t, int32_t) { return 0.0f; }
  virtual void SetParameterInt(int32_t, int32_t, int32_t, int32_t) {}
  virtual void SetParameterAutoInt(int32_t type, int32_t index, int32_t value, int32_t flags);
  virtual void PostSetParameterInt(int32_t type, int32_t index, int32_t value, int32_t flags);
  virtual int32_t GetParameterInt(int32_t, int32_t) { return 0; }
  virtual void SetParameterPtr(int32_t, int32_t, void*, int32_t) {}
  virtual void SetParameterAutoPtr(int32_t type, int32_t index, void* value, int32_t flags);
  virtual void PostSetParameterPtr(int32_t type, int32_t index, void* value, int32_t flags);
  virtual void* GetParameterPtr(int32_t, int32_t) { return nullptr; }
  // True when the text was taken as the parameter's value.
  virtual bool SetParameterText(int32_t, int32_t, const char*, int32_t) { return false; }
  // Texts go into buffers of `size` bytes, the terminating NUL included; the
  // defaults leave the buffer alone.
  virtual void GetParameterText(int32_t, int32_t, char*, int32_t /*size*/) {}
  virtual void GetParameterName(int32_t, int32_t, char*, int32_t) {}
  virtual void GetParameterLabel(int32_t, int32_t, char*, int32_t) {}
  virtual bool IsParameterAutomatable(int32_t, int32_t) { return false; }
  virtual void BeginParameterEdit(int32_t, int32_t) {}
  virtual void EndParameterEdit(int32_t, int32_t) {}
  virtual int32_t GetNumParameters(int32_t /*type*/) { return 0; }
  virtual int32_t GetNumParameterTypes() { return 1; }

  virtual int32_t GetNumPrograms() { return 1; }
  virtual void SetProgramIndex(int32_t, int32_t /*flags*/) {}
  virtual void PostSetProgramIndex(int32_t index);
  virtual int32_t GetProgramIndex() { return 0; }
  virtual void SetProgramData(void*, int32_t) {}
  virtual void PostSetProgramData(void* data, int32_t size);
  // The address of the program's data goes to *data; the answer is its size.
  virtual int32_t GetProgramData(void**) { return 0; }
  virtual int32_t GetProgramDataSize() { return 0; }
  virtual bool CopyProgram(int32_t) { return false; }
  virtual void SetProgramName(const char*) {}
  virtual void PostSetProgramName(const char* name);
  virtual void GetProgramName(char*, int32_t) {}
  virtual void GetProgramName(int32_t, char*, int32_t) {}
  virtual void GetProgramName(int32_t, int32_t, char*, int32_t) {}

  virtual int32_t GetNumBanks() { return 1; }
  virtual void SetBankIndex(int32_t, int32_t) {}
  virtual void PostSetBankIndex(int32_t index);
  virtual int32_t GetBankIndex() { return 0; }
  virtual void SetBankData(void*, int32_t) {}
  virtual void PostSetBankData(void* data, int32_t size);
  virtual int32_t GetBankData(void**) { return 0; }
  virtual int32_t GetBankDataSize() { return 0; }
  virtual void SetBankName(const char*) {}
  virtual void GetBankName(char*, int32_t) {}
  virtual void GetBankName(int32_t, char*, int32_t) {}

  virtual void Process(float**, float**, int32_t) {}
  virtual void ProcessReplacing(float**, float**, int32_t) {}
  virtual void ProcessInterleaved(float*, float*, int32_t) {}

  virtual void MidiIn(int32_t /*status*/, int32_t, int32_t, int32_t /*deltaFrames*/) {}
  virtual void MidiInSysEx(const unsigned char*, int32_t, int32_t) {}
  virtual void MidiOut(int32_t, int32_t, int32_t, int32_t) {}
  virtual void MidiOutSysEx(const unsigned char*, int32_t, int32_t) {}

  virtual void Idle();

  virtual int32_t GetNumInputs() { return 1; }
  virtual int32_t GetNumOutputs() { return 1; }
  virtual void SetSampleRate(float) {}
  virtual float GetSampleRate() { return 44100.0f; }
  virtual void SetBlockSize(int32_t) {}
  virtual int32_t GetBlockSize() { return 1; }
  virtual void StartAudio() {}
  virtual void StopAudio() {}

  virtual bool GetEffectName(char*, int32_t) { return false; }
  virtual bool GetVendorName(char*, int32_t) { return false; }
  virtual bool GetProductName(char*, int32_t) { return false; }
  virtual int32_t GetVersion() { return 0; }

  // The concrete model's four-character plug-in id; the framework never asks.
  virtual int32_t GetPluginId() = 0;

  // Duplicates are kept; false when the list cannot grow.
  bool AddListener(CHfcAudioPluginListener* listener);
  // Removes the first occurrence, keeping the others' order; false when not registered.
  bool RemoveListener(CHfcAudioPluginListener* listener);

private:
  template <typename Call>
  void Notify(Call call);

  CHfcAudioPluginListener** mListeners = nullptr;
  int32_t mListenerCount = 0;
};
