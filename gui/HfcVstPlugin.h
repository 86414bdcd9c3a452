#pragma once
// Presents one audio plug-in model to a VST 2.4 host: every host call is
// forwarded to the model (the host's parameters are the model's parameter
// type 0), and the adapter listens to the model for program changes. The model
// is not owned; the adapter leaves its listeners when it is destroyed.

#include "gui/HfcAudioPlugin.h"
#include "platform/AudioEffectX.h"

class CHfcVstPlugin : public AudioEffectX, public CHfcAudioPluginListener {
public:
  // The effect has the model's programs and type-0 parameters.
  CHfcVstPlugin(platform::vst2::HostCallback audioMaster, CHfcAudioPlugin* model);
  ~CHfcVstPlugin() override;

  CHfcAudioPlugin* GetModel() const { return mModel; }
  // Set by every program change the model reports; nothing clears it.
  bool IsProgramChanged() const { return mProgramChanged; }

  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void getParameterLabel(int32_t index, char* text) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  bool string2parameter(int32_t index, char* text) override;
  bool canParameterBeAutomated(int32_t index) override;
  int32_t getProgram() override;
  void setProgram(int32_t index) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool copyProgram(int32_t destination) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t size, bool isPreset) override;
  void process(float** in, float** out, int32_t frames) override;
  void processReplacing(float** in, float** out, int32_t frames) override;
  int32_t processEvents(platform::vst2::VstEvents* events) override;
  void open() override;
  void close() override;
  void suspend() override;
  void resume() override;
  void setSampleRate(float rate) override;
  void setBlockSize(int32_t size) override;
  bool getEffectName(char* text) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;

  void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin* model, int32_t index) override;

private:
  CHfcAudioPlugin* mModel;
  bool mProgramChanged = false;
};
