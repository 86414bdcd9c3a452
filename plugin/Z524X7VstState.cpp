// What the host reads and writes of the model: programs (the current sound's
// bank), the eight automation parameters and the chunks of its song.
#include "plugin/Z524X7Vst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/CByteStreams.h"
#include "foundation/Parameter.h"
#include "model/ISection.h"
#include "model/RemoteSynthLayout.h"
#include "persist/PersistStream.h"
#include "persist/PersistTypes.h"
#include "platform/GroupedDigits.h"
#include "platform/RunLoop.h"
#include "sections/AutomationSectionImpl.h"

using namespace platform::vst2;

// --- Programs ---

Z52407::ISound* Z524X7Vst::SoundAt(uint32_t program) {
  Z52407::IBankList* banks = mSynth->GetAllSounds(mSynth->GetSoundMode());
  if (banks == nullptr) return nullptr;
  Z52407::IBank* bank = banks->GetAt(mSynth->GetCurSound(true).bank);
  return bank != nullptr ? bank->GetAt(program) : nullptr;
}

int32_t Z524X7Vst::getProgram() {
  platform::CLoopLock lock;
  // A connection under way rewrites the model with the instrument's state
  // before the host's program is selected again.
  if (mPendingProgram >= 0) return mPendingProgram;
  // While a bank waits the model may hold what the connection brings in, and
  // while it is sent what the transmission selects on its way.
  if (mBankWaiting || mSendingHostBank) return mWaitingBankProgram;
  return mSynth != nullptr ? mSynth->GetCurSound(true).program : 0;
}

void Z524X7Vst::setProgram(int32_t program) {
  platform::CLoopLock lock;
  if (mSynth == nullptr) return;
  // Some hosts send a program change of their own right after a chunk call.
  if (mSetChunkCount > 0) {
    --mSetChunkCount;
    return;
  }
  if (mGetChunkCount > 0) {
    --mGetChunkCount;
    return;
  }
  if (mSynth->GetMode() == eModeMulti && mSynth->GetSongRunning()) return;
  // The values set before belong to the program that was playing, and go
  // with it: the new program brings its own.
  ApplyPendingParameters();
  std::fill(std::begin(mRecallParams), std::end(mRecallParams), NAN);
  curProgram = program;
  // A connection would select the instrument's own program: the host's is
  // selected again once it stands, or once a transmission has ended.
  mPendingProgram = LinkHeldForHost() ? program : -1;
  HoldControllersWhileHostStateWaits();
  ForgetHeldChunks();
  if (mBankWaiting) {
    LoadWaitingBank(false);
    return;
  }
  Z52407::SSoundIndex sound = mSynth->GetCurSound(true);
  sound.program = static_cast<uint8_t>(program & 0xFF);
  mSynth->PutCurSound(sound);
  RefreshParameterCache();
}

void Z524X7Vst::setProgramName(char*) {}

void Z524X7Vst::getProgramName(char* name) {
  if (name == nullptr) return;
  platform::CLoopLock lock;
  if (mSynth == nullptr) {
    *name = 0;
    return;
  }
  if (Z52407::ISound* sound = SoundAt(mSynth->GetCurSound(true).program)) {
    CopyProgramName(name, sound->GetName());
  }
}

bool Z524X7Vst::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  platform::CLoopLock lock;
  if (mSynth == nullptr || index < 0) return false;
  Z52407::ISound* sound = SoundAt(static_cast<uint32_t>(index));
  if (sound == nullptr) return false;
  if (text != nullptr) CopyProgramName(text, sound->GetName());
  return true;
}

void Z524X7Vst::CopyProgramName(char* dst, const std::string& name) {
  // The instrument pads its names with blanks; hosts show them as they are.
  const size_t end = name.find_last_not_of(' ');
  CopyBounded(dst, kProgramNameBytes, end == std::string::npos ? "" : name.substr(0, end + 1).c_str());
}

// --- Parameters ---

bool Z524X7Vst::ParameterDesc(int32_t index, SParamDesc* desc) {
  if (mSynth == nullptr || index < 0 || index >= kNumParams) return false;
  Z52407::ISection* automation = mSynth->GetAutomation();
  return automation != nullptr && automation->GetParamDescByIndex(index, desc);
}

bool Z524X7Vst::ParameterNaming(int32_t index, SParamDesc* desc) {
  if (ParameterDesc(index, desc)) return true;
  if (mSynth != nullptr || index < 0 || index >= kNumParams ||
      static_cast<uint32_t>(index) >= Z52407::TABLEDESC_AUTOMATION.count) {
    return false;
  }
  *desc = Z52407::TABLEDESC_AUTOMATION.entries[index];
  return true;
}

void Z524X7Vst::setParameter(int32_t index, float value) {
  // Hosts automate from their audio thread: the value waits for the message
  // thread, and a value that is no number is no value at all.
  if (index < 0 || index >= kNumParams || std::isnan(value)) return;
  value = std::fmin(std::fmax(value, 0.0f), 1.0f);
  mPendingParams[index].store(value);
  mParamCache[index].store(value);
  // The MIDI router's worker sees it at its next look and wakes the message
  // thread for it: nothing here may lock, and a resting worker is woken with
  // the one non-blocking wake the audio thread may make.
  mParamsPosted.store(true);
  mMidi.NoteWork();
}

void Z524X7Vst::ApplyParameters() {
  mParamsPosted.store(false);
  // A connection, or a bank or program chunk sent after them, would
  // overwrite the values with their own.
  const bool recall = mSynth == nullptr || mConnecting.load() || !mSynth->GetConnected() ||
                      !mPendingProgramChunk.empty() || mBankToSend.load();
  bool changed = false;
  for (int32_t i = 0; i < kNumParams; ++i) {
    const float value = mPendingParams[i].exchange(NAN);
    if (std::isnan(value)) continue;
    const bool moved = PutParameter(i, value, false);
    changed = changed || moved;
    // Hosts set their values again after the chunk that holds them: a value
    // the host's state holds already moves nothing, and put again once the
    // instrument is there it would mark its knob moved in the song the host
    // saves next. A waiting bank's values are not the model's: all wait.
    if (recall && (moved || mBankWaiting || !std::isnan(mRecallParams[i]))) mRecallParams[i] = value;
  }
  // While a bank waits the values wait beside it (mRecallParams) and the host
  // reads them from the cache: the bank is not put into the model again for
  // them, which a host that automates every block would have repeat without
  // end. The chunks are taken with them when next asked for (a waiting bank
  // and the values after it are read as they will be sent), except while a
  // connection or a send runs without one: the model then holds the
  // instrument's data, not the host's, and the host reads what it gave until
  // the connection has put it back with the values.
  if (changed && (mBankWaiting || (!mConnecting.load() && !mSendingHostState))) ForgetHeldChunks();
  RefreshParameterCache();
}

bool Z524X7Vst::PutParameter(int32_t index, float value, bool evenIfHeld) {
  SParamDesc desc{};
  if (!ParameterDesc(index, &desc)) return false;
  Z52407::ISection* automation = mSynth->GetAutomation();
  const int32_t quantized = CParameter::QuantizeToInt(value, desc.max - desc.min + 1, desc.min);
  if (!evenIfHeld && quantized == automation->GetParamI(desc.id)) return false;
  automation->PutParamI(desc.id, quantized);
  return true;
}

void Z524X7Vst::RefreshParameterCache() {
  // While a bank waits the model may hold what the connection brings in: the
  // values stand as the bank and the host's calls after it gave them.
  if (!mBankWaiting) CacheParameters();
}

void Z524X7Vst::CacheParameters() {
  for (int32_t i = 0; i < kNumParams; ++i) {
    // Read before the host's pending value is looked at: a value the host
    // sets meanwhile changes the cache, and the model's older value must not
    // replace it.
    float cached = mParamCache[i].load();
    SParamDesc desc{};
    if (!std::isnan(mPendingParams[i].load()) || !ParameterDesc(i, &desc)) continue;
    // Until the instrument has taken the host's value again, the host's stands.
    if (!std::isnan(mRecallParams[i])) continue;
    const int32_t value = mSynth->GetAutomation()->GetParamI(desc.id);
    mParamCache[i].compare_exchange_strong(cached, CParameter::RegulateFromInt(value, desc.max - desc.min + 1, desc.min));
  }
}

float Z524X7Vst::getParameter(int32_t index) {
  // Never waits: the message thread keeps the cache current.
  if (index < 0 || index >= kNumParams) return 0.0f;
  return mParamCache[index].load();
}

void Z524X7Vst::getParameterName(int32_t index, char* text) {
  if (text == nullptr) return;
  CopyBounded(text, kParamStringBytes, index >= 0 && index < kNumParams ? kShortParameterNames[index] : nullptr);
}

bool Z524X7Vst::getParameterProperties(int32_t index, VstParameterProperties* properties) {
  platform::CLoopLock lock;
  SParamDesc desc{};
  if (!ParameterNaming(index, &desc)) return false;
  *properties = VstParameterProperties{};
  CopyBounded(properties->label, sizeof properties->label, desc.name);
  CopyBounded(properties->shortLabel, sizeof properties->shortLabel, kShortParameterNames[index]);
  // Hosts take an integer range as the range of the values they hand to
  // setParameter, which are 0..1 whatever the parameter: the steps are told
  // in that range instead.
  const float span = static_cast<float>(std::max(desc.max - desc.min, 1));
  properties->flags = kParameterUsesFloatStep;
  properties->stepFloat = 1.0f / span;
  properties->smallStepFloat = 1.0f / span;
  properties->largeStepFloat = std::fmin(8.0f / span, 1.0f);
  return true;
}

void Z524X7Vst::getParameterLabel(int32_t index, char* label) {
  if (label == nullptr) return;
  platform::CLoopLock lock;
  SParamDesc desc{};
  CopyBounded(label, kParamStringBytes, ParameterNaming(index, &desc) ? desc.unit : nullptr);
}

void Z524X7Vst::getParameterDisplay(int32_t index, char* text) {
  if (text == nullptr) return;
  platform::CLoopLock lock;
  SParamDesc desc{};
  ApplyPendingParameters();
  if (!ParameterDesc(index, &desc)) {
    *text = 0;
    return;
  }
  const std::string value = mSynth->GetAutomation()->GetParamS(desc.id);
  CopyBounded(text, kParamStringBytes, value.c_str());
}

// --- Chunks ---

void Z524X7Vst::RecallPendingProgram() {
  if (mSynth == nullptr || !mSynth->GetConnected()) return;
  if (!mPendingProgramChunk.empty()) {
    const std::vector<uint8_t> program = std::exchange(mPendingProgramChunk, {});
    CByteInStream stream(program.data(), program.size());
    if (!mSynth->LoadStreamFromHost(stream, true, mHostRTAS, nullptr)) {
      // The model holds it all the same, and gives it back to the host.
      std::fprintf(stderr, "%s: the program could not be transmitted to the instrument\n", kEffectName);
    }
  }
  if (mPendingProgram >= 0) {
    Z52407::SSoundIndex sound = mSynth->GetCurSound(true);
    sound.program = static_cast<uint8_t>(mPendingProgram);
    mPendingProgram = -1;
    mSynth->PutCurSound(sound);
  }
  // The values the host set after its chunk and program, as it set them.
  for (int32_t i = 0; i < kNumParams; ++i) {
    const float value = std::exchange(mRecallParams[i], NAN);
    if (!std::isnan(value)) PutParameter(i, value, true);
  }
  RefreshParameterCache();
  HoldControllersWhileHostStateWaits();
}

void Z524X7Vst::HoldControllersWhileHostStateWaits() {
  // A bank that waits is one to send.
  mMidi.HoldHostControllers(mPendingProgram >= 0 || mBankToSend.load() || !mPendingProgramChunk.empty());
}

bool Z524X7Vst::LinkHeldForHost() const {
  return mConnecting.load() || mSendingHostState || mBankToSend.load() || !mSynth->GetConnected() ||
         !mPendingProgramChunk.empty();
}

void Z524X7Vst::SendHostProgram() {
  platform::CLoopLock lock;
  // A bank that waits sends it after itself.
  if (mSynth == nullptr || mPendingProgramChunk.empty() || !mSynth->GetConnected() || mBankToSend.load()) return;
  mSendingHostState = true;
  // The host reads what it gave while the transmission runs.
  for (const bool isPreset : {false, true}) {
    if (mHeldChunks[isPreset].empty() && !SaveChunk(isPreset, mHeldChunks[isPreset])) mHeldChunks[isPreset].clear();
  }
  RecallPendingProgram();
  mSendingHostState = false;
}

bool Z524X7Vst::HoldsHostChunks() const {
  return mConnecting.load() || mSendingHostState || mBankWaiting;
}

void Z524X7Vst::HoldHostChunks() {
  for (const bool isPreset : {false, true}) {
    if (!SaveChunk(isPreset, mHeldChunks[isPreset])) mHeldChunks[isPreset].clear();
  }
}

void Z524X7Vst::ForgetHeldChunks() {
  mHeldChunks[0].clear();
  mHeldChunks[1].clear();
}

bool Z524X7Vst::SaveChunk(bool isPreset, std::vector<uint8_t>& out) {
  Z52407::FTYPE kind = Z52407::FTYPE_FILTERED;
  if (isPreset) {
    switch (mSynth->GetSoundMode()) {
      case eModeCombiPlay: kind = Z52407::FTYPE_CURCOMBI; break;
      case eModeProgPlay: kind = Z52407::FTYPE_CURPROG; break;
      case eModeMulti: kind = Z52407::FTYPE_CURSONG; break;
      default: out.clear(); return false;  // no sound of its own to save
    }
  }
  // Saved straight into out, whose storage stays for the next save. A bank
  // holds the image packed, seldom more: room for it from the start.
  CByteOutStream stream(out, isPreset ? 0 : Z52407::layout::kImageSize);
  // A save that failed part-way leaves no size to hand over.
  if (!mSynth->SaveStream(stream, kind, 0) || !stream || out.empty() ||
      out.size() > static_cast<size_t>(kMaxChunkBytes)) {
    out.clear();
    return false;
  }
  return true;
}

int32_t Z524X7Vst::getChunk(void** data, bool isPreset) {
  platform::CLoopLock lock;
  if (mSynth == nullptr) return 0;
  ApplyPendingParameters();
  std::vector<uint8_t>& buffer = isPreset ? mProgramChunk : mBankChunk;
  if (HoldsHostChunks()) {
    // The host's state, whatever the connection or the send does meanwhile.
    std::vector<uint8_t>& held = mHeldChunks[isPreset];
    // While a bank waits, the model takes it and the host's calls after it
    // again first: the connection may have brought the instrument's in.
    if (held.empty() && mBankWaiting) LoadWaitingBank(false);
    if (held.empty() && !SaveChunk(isPreset, held)) return 0;
    buffer = held;
  } else if (!SaveChunk(isPreset, buffer)) {
    return 0;
  }
  *data = buffer.data();
  mGetChunkCount = mGetChunkBase;
  return static_cast<int32_t>(buffer.size());
}

int32_t Z524X7Vst::Refuse(std::string why) {
  mChunkRefusal = std::move(why);
  return 0;
}

int32_t Z524X7Vst::setChunk(void* data, int32_t byteSize, bool isPreset) {
  platform::CLoopLock lock;
  const int32_t taken = TakeChunk(data, byteSize, isPreset);
  HoldControllersWhileHostStateWaits();
  return taken;
}

int32_t Z524X7Vst::TakeChunk(void* data, int32_t byteSize, bool isPreset) {
  if (data == nullptr || byteSize <= 0) return Refuse("it holds no data");
  if (byteSize > kMaxChunkBytes) {
    return Refuse("it holds " + platform::GroupedDigits(byteSize) + " bytes, more than the " +
                  platform::GroupedDigits(kMaxChunkBytes) + " it takes");
  }
  std::vector<uint8_t>& buffer = isPreset ? mProgramChunk : mBankChunk;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (mSynth == nullptr) return Refuse("the plug-in did not start");
  if (mSynth->GetMode() == eModeMulti && mSynth->GetSongRunning()) return Refuse("the instrument is playing a song");
  // The values set before the chunk give way to it.
  ApplyPendingParameters();
  CheckHost();
  if (!isPreset && IsUnchangedBank(bytes, static_cast<size_t>(byteSize))) return TakeUnchanged();
  buffer.assign(bytes, bytes + byteSize);
  CByteInStream stream(bytes, static_cast<size_t>(byteSize));
  // What follows the data's own end is dropped as the load drops it: the host
  // reads back one form of its chunk, whenever it asks.
  const uint64_t length = Z52407::PersistStreamLength(stream);
  if (length > 0 && length < buffer.size()) buffer.resize(static_cast<size_t>(length));
  // A host that hands back what it read changes nothing: hosts read a
  // plug-in's state when they insert it and give it back on an undo, a
  // track's copy or a rebuild of their graph. Sent, the plug-in's own state
  // would overwrite the instrument's data, and another send of the same bank
  // would keep the link busy for as long again each time.
  if (IsHandedBack(buffer, isPreset)) return TakeUnchanged();
  // The message thread holds the link (a connection, a transmission, a run of
  // its own that may be talking to the instrument) or a bank waits for it: a
  // transfer of this thread would meet the message thread's on the link and
  // fail, and the program would look refused. It is taken at once and sent
  // by the message thread when the link is free, after the bank.
  const bool linkHeld = MessageThreadBusy() || mBankToSend.load();
  // Without the instrument, a chunk that changed nothing in the image leaves
  // nothing for the connection to send, and what the host set before it
  // holds.
  bool changed = true;
  // A chunk that does not load changes nothing and leaves nothing to recall.
  const bool taken = !isPreset  ? TakeBankChunk(stream, &changed)
                     : linkHeld ? mSynth->RecallStreamFromHost(stream, true, mHostRTAS, nullptr)
                                : mSynth->LoadStreamFromHost(stream, true, mHostRTAS, &changed);
  if (!taken) return Refuse("its data does not load (" + mSynth->GetLastLoadError() + ")");
  if (!changed && !linkHeld && !mSynth->GetConnected()) return TakeUnchanged();
  mChunkRefusal.clear();
  // A connection would overwrite a program taken before it ends: the program
  // chunk is sent once more when the connection stands. A bank chunk is
  // recalled by the object itself, and replaces a program still waiting.
  if (isPreset && (linkHeld || !mSynth->GetConnected())) {
    mPendingProgramChunk = buffer;
    if (linkHeld && mDisp) mDisp->NotifyEvent(this, kEventPass, 0, true);
  } else {
    mPendingProgramChunk.clear();
  }
  // The chunk carries its own program and values.
  mPendingProgram = -1;
  std::fill(std::begin(mRecallParams), std::end(mRecallParams), NAN);
  mSetChunkCount = mSetChunkBase;
  // What the host read before gives way to the chunk.
  ForgetHeldChunks();
  if (mBankWaiting) {
    LoadWaitingBank(false);
    return 1;
  }
  // A program is held as the model gives it back, whatever the version it
  // came in: one form from now on, whether a connection takes the model over
  // meanwhile or not. A bank loaded here is held when something begins that
  // may take the model over.
  if (isPreset && !SaveChunk(true, mHeldChunks[true])) mHeldChunks[true].clear();
  RefreshParameterCache();
  return 1;
}

// --- The song's bank, sent in the background ---

bool Z524X7Vst::LoadWaitingBank(bool take) {
  if (take) {
    // Not connected, the song that waits for the connection becomes this one.
    mSongBank.clear();
    // As it was read when it came: nothing reads it again. Connected, the
    // instrument receives now what it lacks of it, and what the host set
    // after it follows (RecallPendingProgram).
    if (!mSynth->RecallKeptHostBank(true, mHostRTAS)) return false;
    if (!mSynth->GetConnected()) ApplyHostCallsAfterTheBank();
    return true;
  }
  // What the host reads while the bank waits: the bank and what the host set
  // after it, over the image, which stays what the instrument holds until
  // the bank is sent.
  mSynth->HoldImage();
  const bool previewed = mSynth->RecallKeptHostBank(false, mHostRTAS);
  if (previewed) {
    ApplyHostCallsAfterTheBank();
    HoldHostChunks();
  }
  mSynth->RestoreHeldImage();
  return previewed;
}

void Z524X7Vst::ApplyHostCallsAfterTheBank() {
  // What the host set after the bank, in the order the recall puts it.
  if (!mPendingProgramChunk.empty()) {
    CByteInStream program(mPendingProgramChunk.data(), mPendingProgramChunk.size());
    mSynth->RecallStreamFromHost(program, true, mHostRTAS, nullptr);
  }
  if (mPendingProgram >= 0) {
    Z52407::SSoundIndex sound = mSynth->GetCurSound(true);
    sound.program = static_cast<uint8_t>(mPendingProgram);
    mSynth->PutCurSound(sound);
  }
  for (int32_t i = 0; i < kNumParams; ++i) {
    if (!std::isnan(mRecallParams[i])) PutParameter(i, mRecallParams[i], true);
  }
  mWaitingBankProgram = mSynth->GetCurSound(true).program;
  CacheParameters();
}

void Z524X7Vst::ForgetWaitingBank() {
  mSynth->ForgetKeptHostBank();
  mBankWaiting = false;
}

bool Z524X7Vst::IsHandedBack(const std::vector<uint8_t>& bytes, bool isPreset) const {
  // While the model may hold other than the host's state (a connection, a
  // send, a bank on its way), the host reads its chunks as they were held.
  const bool held = HoldsHostChunks() || mBankToSend.load();
  return held && !mHeldChunks[isPreset].empty() && bytes == mHeldChunks[isPreset];
}

bool Z524X7Vst::IsUnchangedBank(const uint8_t* bytes, size_t size) {
  // Only the bank the model gives now changes nothing, whatever changed it
  // since the host read it: the host's values and program, the instrument's
  // own edits, the editor's. Saving it again costs a fraction of a
  // millisecond, the blocks' packed forms being kept.
  if (MessageThreadBusy() || mBankToSend.load() || mBankWaiting) return false;
  const bool connected = mSynth->GetConnected();
  // Connected, the image is what the instrument holds, and a recall that
  // waits gives way to a bank. Not connected, the bank waits as the song the
  // connection compares with the instrument: unchanged only when the song
  // that waits was read from the same bytes.
  if (connected ? !mPendingProgramChunk.empty() || mSynth->GetRecallPending()
                : !mSynth->GetRecallPending() || !SameBytes(mSongBank, bytes, size)) {
    return false;
  }
  if (!SaveChunk(false, mBankNow)) return false;
  return SameBytes(mBankNow, bytes, size);
}

bool Z524X7Vst::SameBytes(const std::vector<uint8_t>& kept, const uint8_t* bytes, size_t size) {
  return kept.size() == size && std::memcmp(kept.data(), bytes, size) == 0;
}

int32_t Z524X7Vst::TakeUnchanged() {
  mChunkRefusal.clear();
  mSetChunkCount = mSetChunkBase;
  return 1;
}

bool Z524X7Vst::MessageThreadBusy() const {
  // At rest the message thread waits at the top of its loop; anywhere else it
  // runs something that may be reading or writing the image meanwhile.
  return mConnecting.load() || mSendingHostState || platform::ModalDepth() > 0;
}

bool Z524X7Vst::TakeBankChunk(std::istream& stream, bool* changed) {
  if (MessageThreadBusy() || mSynth->GetConnected()) {
    // Loaded now, it would mix with what is being received or sent, or
    // replace what the image knows of the instrument before the message
    // thread has sent what the instrument lacks of it: it is read once and
    // waits, and replaces one waiting before it. A recall left by a bank
    // before it gives way to it: the connection synchronises instead, and
    // this bank is sent once, when it is taken.
    if (!mSynth->KeepHostBank(stream)) return false;
    mBankWaiting = true;
    mSynth->SetRecallPending(false);
  } else {
    mSongBank.clear();
    if (!mSynth->RecallStreamFromHost(stream, false, mHostRTAS, changed)) return false;
    mSongBank = mBankChunk;
    ForgetWaitingBank();
    // Nothing to send without the instrument: the next connection sends what
    // the recall left, or receives the instrument's data.
    if (!mSynth->GetConnected()) return true;
  }
  mBankToSend.store(true);
  if (mDisp) mDisp->NotifyEvent(this, kEventPass, 0, true);
  return true;
}

void Z524X7Vst::SendHostBank() {
  if (!mBankToSend.load()) return;
  platform::CLoopLock lock;
  if (mSynth == nullptr || !mBankToSend.exchange(false)) return;
  const bool connected = mSynth->GetConnected();
  if (connected) {
    // The host reads what it gave while the transmission runs.
    if (mHeldChunks[false].empty() && !(mBankWaiting && LoadWaitingBank(false))) HoldHostChunks();
    mSendingHostState = true;
    mSendingHostBank = true;
    WakeEditor();
  }
  if (mBankWaiting) {
    // Whatever the connection or a run of the message thread left in the
    // model, it now holds the bank and what the host set after it; a bank
    // the host gives while this one is sent waits anew.
    mBankWaiting = false;
    if (!LoadWaitingBank(true) && !connected) std::fprintf(stderr, "%s: the song's data did not load\n", kEffectName);
    RequestDisplayUpdate();
  }
  if (connected) {
    mSynth->TransmitRecall();
    ReportRecallFailure();
    // What the host gave meanwhile follows the bank, or the bank that waits.
    if (!mBankToSend.load()) RecallPendingProgram();
    mSendingHostBank = false;
    mSendingHostState = false;
  }
  HoldControllersWhileHostStateWaits();
  // What the host is to be told of it goes after another pass.
  mDisp->NotifyEvent(this, kEventPass, 0, true);
}
