/*
 * Bridges the C function table a host holds to C++ virtual calls. The constructor fills the effect
 * record with trampolines and stores the object's address in it; each trampoline recovers the
 * object and forwards the call. For an AudioEffectX the opcodes reach its own dispatcher first,
 * which answers the 2.x ones and hands the rest to the base switch. Calls the other way go through
 * CallHost, which passes the same record. The close opcode deletes the object together with its
 * record, so it must be the last call.
 */
#include "platform/AudioEffectX.h"

using namespace platform::vst2;

namespace {

// The cast back from void* relies on the constructor having stored this as an AudioEffect*. A null
// record or object gives null, which the trampolines turn into a no-op or a zero answer.
AudioEffect* EffectOf(AEffect* e) {
  return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

intptr_t DispatchTrampoline(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                            float opt) {
  AudioEffect* effect = EffectOf(e);
  if (effect == nullptr) return 0;
  if (opcode == kEffClose) {
    // The host never touches the record again: the effect and the record it
    // holds go together.
    effect->dispatcher(opcode, index, value, ptr, opt);
    // The effect must have been made with new, and nobody else may delete it once a host can send
    // the close opcode. The dispatcher ran first so that close() still had the whole object and
    // its editor.
    delete effect;
    return 1;
  }
  return effect->dispatcher(opcode, index, value, ptr, opt);
}

void ProcessTrampoline(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* effect = EffectOf(e)) effect->process(inputs, outputs, frames);
}

void ProcessReplacingTrampoline(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* effect = EffectOf(e)) effect->processReplacing(inputs, outputs, frames);
}

void SetParameterTrampoline(AEffect* e, int32_t index, float value) {
  if (AudioEffect* effect = EffectOf(e)) effect->setParameter(index, value);
}

float GetParameterTrampoline(AEffect* e, int32_t index) {
  AudioEffect* effect = EffectOf(e);
  return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(HostCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
  cEffect.dispatcher = DispatchTrampoline;
  cEffect.process = ProcessTrampoline;
  cEffect.processReplacing = ProcessReplacingTrampoline;
  cEffect.setParameter = SetParameterTrampoline;
  cEffect.getParameter = GetParameterTrampoline;
  // The host reads these copies, while the range checks use the members of the same names, so both
  // must agree.
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  // The channel counts and the version are defaults that stand until the derived class calls the
  // setters.
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.object = this;
  cEffect.version = 1;
}

// The derived part is already gone here, so an editor's destructor must not rely on the plug-in's
// own members or overrides.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
  // Without this, passing the current editor again would delete it and keep the dangling pointer.
  if (newEditor == editor) return;
  delete editor;
  editor = newEditor;
  // Null is allowed: it drops the old editor and clears the flag.
  SetFlag(kFlagHasEditor, editor != nullptr);
}

void AudioEffect::SetFlag(int32_t flag, bool state) {
  if (state) {
    cEffect.flags |= flag;
  } else {
    cEffect.flags &= ~flag;
  }
}

// Without a callback the answer is 0, which the yes-or-no queries read as no and getMasterVersion
// as version 1.
intptr_t AudioEffect::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt) {
  return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

int32_t AudioEffect::getMasterVersion() {
  const intptr_t version = CallHost(kHostVersion);
  return version != 0 ? static_cast<int32_t>(version) : 1;
}

intptr_t AudioEffect::masterIdle() { return CallHost(kHostIdle); }

void AudioEffect::setParameterAutomated(int32_t index, float value) {
  // The effect takes the value first, so a host that asks for the parameter from inside the
  // callback can already find the new one.
  setParameter(index, value);
  CallHost(kHostAutomate, index, 0, nullptr, value);
}

// Unpacks the host's untyped arguments; which of index, value, ptr and opt count depends on the
// opcode. Calls without a result answer 0, and so do unknown opcodes.
intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt) {
  switch (opcode) {
    case kEffOpen: open(); return 0;
    case kEffClose: close(); return 0;
    case kEffSetProgram:
      // With 8 programs only 0 to 7 pass. The check comes before the narrowing, or a 64-bit
      // 4294967296 would turn into program 0.
      if (value >= 0 && value < numPrograms) setProgram(static_cast<int32_t>(value));
      return 0;
    case kEffGetProgram: return getProgram();
    case kEffSetProgramName:
      if (ptr != nullptr) setProgramName(static_cast<char*>(ptr));
      return 0;
    case kEffGetProgramName:
      if (ptr != nullptr) getProgramName(static_cast<char*>(ptr));
      return 0;
    // For this and the next two opcodes the override gets the index as the host sent it and no
    // buffer size, so it must keep to both limits itself.
    case kEffGetParamLabel:
      if (ptr != nullptr) getParameterLabel(index, static_cast<char*>(ptr));
      return 0;
    case kEffGetParamDisplay:
      if (ptr != nullptr) getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case kEffGetParamName:
      if (ptr != nullptr) getParameterName(index, static_cast<char*>(ptr));
      return 0;
    case kEffSetSampleRate: setSampleRate(opt); return 0;
    case kEffSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case kEffMainsChanged:
      if (value != 0) {
        resume();
      } else {
        suspend();
      }
      return 0;
    case kEffEditGetRect:
      if (editor == nullptr || ptr == nullptr) return 0;
      // The host receives an address, not a copy, so the rectangle must outlive this call.
      return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case kEffEditOpen: return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case kEffEditClose:
      if (editor != nullptr) editor->close();
      return 0;
    case kEffEditIdle:
      if (editor != nullptr) editor->idle();
      return 0;
    case kEffEditDraw:
      // The rectangle may be null, so an override must check it before reading.
      if (editor != nullptr) editor->draw(static_cast<ERect*>(ptr));
      return 0;
    case kEffEditMouse:
      return editor != nullptr ? editor->mouse(index, static_cast<int32_t>(value)) : 0;
    case kEffEditKey: return editor != nullptr ? editor->key(static_cast<int32_t>(value)) : 0;
    case kEffEditTop:
      if (editor != nullptr) editor->top();
      return 0;
    case kEffEditSleep:
      if (editor != nullptr) editor->sleep();
      return 0;
    case kEffGetChunk:
      if (ptr == nullptr) return 0;
      // A nonzero index asks for one preset, zero for the whole bank. The host reads the bytes
      // after this returns, so the effect must keep them alive.
      return getChunk(static_cast<void**>(ptr), index != 0);
    case kEffCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case kEffSetChunk:
      // value is the byte count. A count beyond 32 bits is refused, as narrowing would turn
      // 4294967297 into 1; a count of 0 goes through.
      if (ptr == nullptr || value < 0 || value > INT32_MAX) return 0;
      return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    default: return 0;
  }
}

// An opcode listed here does not reach the base switch. Boolean results become 1 or 0, and a null
// ptr counts as a refusal where a text or structure is needed.
intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  switch (opcode) {
    case kEffProcessEvents:
      return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case kEffString2Parameter:
      return ptr != nullptr && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case kEffGetProgramNameIndexed:
      return ptr != nullptr &&
                     getProgramNameIndexed(static_cast<int32_t>(value), index, static_cast<char*>(ptr))
                 ? 1
                 : 0;
    case kEffGetInputProperties:
      return ptr != nullptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case kEffGetOutputProperties:
      return ptr != nullptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1
                                                                                              : 0;
    case kEffGetPlugCategory: return getPlugCategory();
    case kEffSetBypass: return setBypass(value != 0) ? 1 : 0;
    case kEffGetEffectName: return ptr != nullptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case kEffGetVendorString:
      return ptr != nullptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case kEffGetProductString:
      return ptr != nullptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case kEffGetVendorVersion: return getVendorVersion();
    case kEffGetParameterProperties:
      return ptr != nullptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case kEffVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    // Null is passed on here, so a canDo override must check the text before comparing it.
    case kEffCanDo: return canDo(static_cast<const char*>(ptr));
    case kEffKeysRequired: return keysRequired();
    case kEffGetVstVersion: return getVstVersion();
    case kEffBeginSetProgram: return beginSetProgram();
    case kEffEndSetProgram: return endSetProgram();
    case kEffStartProcess: return startProcess();
    case kEffStopProcess: return stopProcess();
    case kEffEditKeyDown:
      // The modifiers arrive in the float, so 4.0 becomes 4; the character is in index and the
      // virtual key in value.
      return editor != nullptr &&
                     editor->onKeyDown(index, static_cast<int32_t>(value), static_cast<int32_t>(opt))
                 ? 1
                 : 0;
    case kEffEditKeyUp:
      return editor != nullptr &&
                     editor->onKeyUp(index, static_cast<int32_t>(value), static_cast<int32_t>(opt))
                 ? 1
                 : 0;
    case kEffSetEditKnobMode:
      return editor != nullptr ? editor->setKnobMode(static_cast<int32_t>(value)) : 0;
    // A derived dispatcher must end by calling its base in the same way, or opening, closing and
    // the other basic opcodes are lost.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

bool AudioEffectX::getHostProductString(char* text) {
  // When this is false the text may not have been written, so the caller must not read it unless
  // it set it beforehand.
  return CallHost(kHostGetProductString, 0, 0, text) != 0;
}

bool AudioEffectX::getHostVendorString(char* text) {
  return CallHost(kHostGetVendorString, 0, 0, text) != 0;
}

int32_t AudioEffectX::getHostVendorVersion() {
  return static_cast<int32_t>(CallHost(kHostGetVendorVersion));
}

bool AudioEffectX::updateDisplay() { return CallHost(kHostUpdateDisplay) != 0; }

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
  // Only an answer of exactly 1 counts as success, whereas the other yes-or-no queries here take
  // any nonzero one.
  return CallHost(kHostProcessEvents, 0, 0, events) == 1;
}

// Pair it with endEdit for the same index, and make the setParameterAutomated calls between the
// two.
bool AudioEffectX::beginEdit(int32_t index) { return CallHost(kHostBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(int32_t index) { return CallHost(kHostEndEdit, index) != 0; }
