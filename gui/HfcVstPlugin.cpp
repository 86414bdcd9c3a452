/*
 * Translates the host's VST 2.4 calls into calls on one audio plug-in model, which supplies the
 * parameters, programs, saved data and sound. Audio and MIDI pass straight through without
 * queueing or buffering here. Traffic the other way is the model's program-change notice, which
 * updates the base class's current program. The model must outlive the adapter, since both
 * constructor and destructor call it.
 */
#include "gui/HfcVstPlugin.h"

namespace vst2 = platform::vst2;

namespace {

constexpr int32_t kParamBytes = static_cast<int32_t>(vst2::kParamStringBytes);
constexpr int32_t kProgramNameBytes = static_cast<int32_t>(vst2::kProgramNameBytes);
constexpr int32_t kEffectNameBytes = static_cast<int32_t>(vst2::kEffectNameBytes);
constexpr int32_t kVendorBytes = static_cast<int32_t>(vst2::kVendorStringBytes);

}  // namespace

// The counts come from the argument, not from mModel, because the base is constructed before the
// members. A null model is therefore not allowed.
CHfcVstPlugin::CHfcVstPlugin(vst2::HostCallback audioMaster, CHfcAudioPlugin* model)
    : AudioEffectX(audioMaster, model->GetNumPrograms(), model->GetNumParameters(0)), mModel(model) {
  mModel->AddListener(this);
}

CHfcVstPlugin::~CHfcVstPlugin() { mModel->RemoveListener(this); }

void CHfcVstPlugin::setParameter(int32_t index, float value) { mModel->SetParameterFloat(0, index, value, 0); }
float CHfcVstPlugin::getParameter(int32_t index) { return mModel->GetParameterFloat(0, index); }

// The host's buffers for parameter texts are only sure to hold their nominal
// size, so the model is given that size, never more.
void CHfcVstPlugin::getParameterLabel(int32_t index, char* text) {
  mModel->GetParameterLabel(0, index, text, kParamBytes);
}
void CHfcVstPlugin::getParameterDisplay(int32_t index, char* text) {
  mModel->GetParameterText(0, index, text, kParamBytes);
}
void CHfcVstPlugin::getParameterName(int32_t index, char* text) {
  mModel->GetParameterName(0, index, text, kParamBytes);
}

bool CHfcVstPlugin::string2parameter(int32_t index, char* text) {
  return mModel->SetParameterText(0, index, text, 0);
}

bool CHfcVstPlugin::canParameterBeAutomated(int32_t index) { return mModel->IsParameterAutomatable(0, index); }

int32_t CHfcVstPlugin::getProgram() { return mModel->GetProgramIndex(); }
void CHfcVstPlugin::setProgram(int32_t index) { mModel->SetProgramIndex(index, 0); }
void CHfcVstPlugin::setProgramName(char* name) { mModel->SetProgramName(name); }
void CHfcVstPlugin::getProgramName(char* name) { mModel->GetProgramName(name, kProgramNameBytes); }

// The category is ignored. With 16 programs, indexes 0 to 15 are answered; 16 or -1 returns false
// and leaves text untouched.
bool CHfcVstPlugin::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  if (index < 0 || index >= mModel->GetNumPrograms()) return false;
  mModel->GetProgramName(index, text, kProgramNameBytes);
  return true;
}

bool CHfcVstPlugin::copyProgram(int32_t destination) { return mModel->CopyProgram(destination); }

// The model points *data at the bytes and its result goes back as the size; nothing is copied or
// freed here.
int32_t CHfcVstPlugin::getChunk(void** data, bool isPreset) {
  return isPreset ? mModel->GetProgramData(data) : mModel->GetBankData(data);
}

int32_t CHfcVstPlugin::setChunk(void* data, int32_t size, bool isPreset) {
  if (isPreset) {
    mModel->SetProgramData(data, size);
  } else {
    mModel->SetBankData(data, size);
  }
  return 1;
}

void CHfcVstPlugin::process(float** in, float** out, int32_t frames) { mModel->Process(in, out, frames); }
void CHfcVstPlugin::processReplacing(float** in, float** out, int32_t frames) {
  mModel->ProcessReplacing(in, out, frames);
}

// Events go to the model in list order. The type is checked before the cast because only MIDI
// events have the layout read below; null entries and other types are skipped. For example, a
// note-on 0x90, 60, 100 with deltaFrames 32 becomes MidiIn(0x90, 60, 100, 32), so the model learns
// the event's offset within the block.
int32_t CHfcVstPlugin::processEvents(vst2::VstEvents* events) {
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const vst2::VstEvent* e = events->events[i];
    if (!e || e->type != vst2::kEventMidi) continue;
    const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(e);
    mModel->MidiIn(midi->midiData[0], midi->midiData[1], midi->midiData[2], midi->deltaFrames);
  }
  return 1;
}

void CHfcVstPlugin::open() { mModel->Initialize(); }
void CHfcVstPlugin::close() { mModel->Uninitialize(); }
void CHfcVstPlugin::suspend() { mModel->StopAudio(); }
void CHfcVstPlugin::resume() { mModel->StartAudio(); }

// This override replaces the base's version, so the base must be called explicitly for it to learn
// the rate too.
void CHfcVstPlugin::setSampleRate(float rate) {
  AudioEffectX::setSampleRate(rate);
  mModel->SetSampleRate(rate);
}

void CHfcVstPlugin::setBlockSize(int32_t size) {
  AudioEffectX::setBlockSize(size);
  mModel->SetBlockSize(size);
}

bool CHfcVstPlugin::getEffectName(char* text) { return mModel->GetEffectName(text, kEffectNameBytes); }
bool CHfcVstPlugin::getVendorString(char* text) { return mModel->GetVendorName(text, kVendorBytes); }
bool CHfcVstPlugin::getProductString(char* text) { return mModel->GetProductName(text, kVendorBytes); }
int32_t CHfcVstPlugin::getVendorVersion() { return mModel->GetVersion(); }

// Keeps the base's curProgram in step even when the change began in the model and not with
// setProgram; getProgram asks the model directly.
void CHfcVstPlugin::OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, int32_t index) {
  curProgram = index;
  mProgramChanged = true;
}
