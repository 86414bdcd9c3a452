#include "plugin/PluginMidiRouter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "midilink/MIDIFramer.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "platform/Clock.h"

using platform::vst2::VstEvent;
using platform::vst2::VstEvents;
using platform::vst2::VstMidiEvent;

namespace {

constexpr int32_t kEventApplySelections = 1;
constexpr int32_t kIdCurrentTrack = 0x1F00;  // the multi's current track (0-15)
constexpr uint8_t kNone = 0xFF;
constexpr uint16_t kPairNone = 0xFFFF;
constexpr uint8_t kSelectCurrentBank = 0xFF;
constexpr uint8_t kSelectSingle = 0;  // selection status; tracks are 1-16
constexpr uint8_t kOutMessage = 0;
constexpr uint8_t kOutSelection = 1;

// The host-bound list: a VstEvents record with room for one pointer per slot
// of the instrument ring.
struct SHostEventList {
  int32_t numEvents;
  intptr_t reserved;
  VstEvent* events[CPluginMidiRouter::kRingCapacity];
};
static_assert(offsetof(SHostEventList, reserved) == offsetof(VstEvents, reserved));
static_assert(offsetof(SHostEventList, events) == offsetof(VstEvents, events));

// Real time, whatever clock a test installs: the worker's looks follow the
// host's blocks, which come in real time.
int64_t RealMicrosNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t MicrosNow() { return static_cast<int64_t>(platform::MonotonicMicros()); }

// The model stamps its own program changes so.
int64_t WholeMillisecondsNow() { return MicrosNow() / 1000 * 1000; }

// Microseconds per frame; 0 when the rate cannot time anything.
float MicrosPerFrame(float rate) {
  if (!std::isfinite(rate) || rate < 1.0f) return 0.0f;
  return 1000000.0f / rate;
}

// The bank a program change selects in the program modes and on a multi
// track, from the bank-select pair; kNone when the pair names no bank.
uint8_t ProgramBank(uint8_t msb, uint8_t lsb, bool bankMap) {
  if (msb == 120) return Z52407::eBankGd;
  if (msb == 121) return lsb == kNone ? kNone : static_cast<uint8_t>(lsb + 6);
  if (msb == (bankMap ? 63 : 0)) return lsb < 6 ? lsb : kNone;
  return kNone;
}

bool IsProgramBank(uint8_t bank) {
  return bank <= Z52407::eBankD || (bank >= Z52407::eBankGM && bank <= Z52407::eBankGd);
}

}  // namespace

// The published state word: mode, sound mode, global channel, bank map, the
// current multi track's channel and whether a model was read at all.
struct CPluginMidiRouter::SState {
  uint8_t mode = kNone;
  uint8_t soundMode = kNone;
  uint8_t globalChannel = kNone;
  bool bankMap = false;
  uint8_t currentTrackChannel = kNone;
  uint8_t trackChannel[kChannels];

  uint64_t Word() const {
    return uint64_t{mode} | uint64_t{soundMode} << 8 | uint64_t{globalChannel} << 16 |
           uint64_t{bankMap} << 24 | uint64_t{currentTrackChannel} << 32;
  }
};

CPluginMidiRouter::CPluginMidiRouter(IPluginMidiPort& port, uint32_t activeMs)
    : mPort(port),
      mActiveMicros(int64_t{activeMs} * 1000),
      mHostEventList(new uint8_t[sizeof(SHostEventList)]()),
      mHostEvents(new VstMidiEvent[kRingCapacity]) {
  for (auto& pair : mBankSelect) pair.store(kPairNone);
  for (auto& row : mNotes) {
    for (auto& count : row) count.store(0);
  }
  for (auto& word : mTrackChannels) word.store(~uint64_t{0});
  mStateWord.store(SState{}.Word());
}

CPluginMidiRouter::~CPluginMidiRouter() { Stop(); }

bool CPluginMidiRouter::Start(Z52407::IRemoteSynth* synth, IAsyncDispatch* dispatch) {
  Stop();
  mSynth.store(synth, std::memory_order_release);
  mDispatch.store(dispatch, std::memory_order_release);
  PublishState();
  FollowSections(true);
  mRunning.store(true, std::memory_order_release);
  if (!mWorker.Run(this, "pv-midi-router")) {
    mRunning.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void CPluginMidiRouter::Stop() {
  if (mRunning.exchange(false, std::memory_order_acq_rel)) {
    Wake();
    mWorker.Join();
  }
  mOutbound.Clear();
  mToShow.Clear();
  mLinkHeld.Release([](uint8_t, uint8_t, uint8_t) { return true; });
  mLinkNoteOffs.Release([](uint8_t, uint8_t, uint8_t) { return true; });
  mLastSentStamp = INT64_MIN;
  mAwaitingSelections = false;
  mAfterSelectionStamp = INT64_MIN;
  FollowSections(false);
  mDispatch.store(nullptr, std::memory_order_release);
  mSynth.store(nullptr, std::memory_order_release);
  while (mSelections.Pop(nullptr)) {
  }
  mSelectionsApplied.store(mSelectionsHanded.load(std::memory_order_acquire), std::memory_order_release);
}

void CPluginMidiRouter::FollowSections(bool on) {
  if (mGlobalSection) mGlobalSection->UnadviseSink(this);
  if (mMultiSection) mMultiSection->UnadviseSink(this);
  mGlobalSection = mMultiSection = nullptr;
  Z52407::IRemoteSynth* synth = mSynth.load(std::memory_order_acquire);
  if (!on || synth == nullptr) return;
  mGlobalSection = synth->GetGlobal();
  mMultiSection = synth->GetEditBuffer(eModeMulti);
  if (mGlobalSection && !mGlobalSection->AdviseSink(this)) mGlobalSection = nullptr;
  if (mMultiSection && !mMultiSection->AdviseSink(this)) mMultiSection = nullptr;
}

void CPluginMidiRouter::SetProcessing(bool on) {
  // Blocks before a start say nothing of the rhythm after it.
  if (on) mStarted.store(true, std::memory_order_release);
  mProcessing.store(on, std::memory_order_release);
  // The worker looks again: what it does next depends on this.
  Wake();
}

void CPluginMidiRouter::HoldHostControllers(bool hold) {
  if (mHoldControllers.exchange(hold, std::memory_order_acq_rel) && !hold) Wake();
}

void CPluginMidiRouter::NoteWork() {
  mWorkNoted.fetch_add(1, std::memory_order_release);
  WakeIfResting();
}

bool CPluginMidiRouter::Idle() const {
  return mOutbound.Count() == 0 &&
         mSelectionsHanded.load(std::memory_order_acquire) == mSelectionsApplied.load(std::memory_order_acquire);
}

// --- State published by the message thread ---

void CPluginMidiRouter::PublishState() {
  SState state;
  std::fill(std::begin(state.trackChannel), std::end(state.trackChannel), kNone);
  Z52407::IRemoteSynth* synth = mSynth.load(std::memory_order_acquire);
  // A worker at rest looks at once when the instrument comes.
  const bool connected = synth != nullptr && synth->GetConnected();
  if (mConnected.exchange(connected, std::memory_order_acq_rel) != connected && connected) Wake();
  if (synth != nullptr) {
    state.mode = synth->GetMode();
    state.soundMode = synth->GetSoundMode();
    state.globalChannel = static_cast<uint8_t>(synth->GetGlobalChannel() & 0xFF);
    state.bankMap = synth->GetBankMap() == 1;
    for (int32_t t = 0; t < kChannels; ++t) {
      state.trackChannel[t] = static_cast<uint8_t>(synth->GetCurTimbreMIDICh(eModeMulti, t));
    }
    const Z52407::ISoundSection* multi = synth->GetEditBuffer(eModeMulti);
    const int32_t track = multi ? (multi->GetParamI(kIdCurrentTrack) & 0x0F) : 0;
    state.currentTrackChannel = state.trackChannel[track];
  }
  for (int32_t w = 0; w < 2; ++w) {
    uint64_t word = 0;
    for (int32_t i = 0; i < 8; ++i) word |= uint64_t{state.trackChannel[w * 8 + i]} << (8 * i);
    mTrackChannels[w].store(word, std::memory_order_release);
  }
  mStateWord.store(state.Word(), std::memory_order_release);
}

CPluginMidiRouter::SState CPluginMidiRouter::ReadState() const {
  SState state;
  const uint64_t word = mStateWord.load(std::memory_order_acquire);
  state.mode = static_cast<uint8_t>(word);
  state.soundMode = static_cast<uint8_t>(word >> 8);
  state.globalChannel = static_cast<uint8_t>(word >> 16);
  state.bankMap = ((word >> 24) & 1) != 0;
  state.currentTrackChannel = static_cast<uint8_t>(word >> 32);
  for (int32_t w = 0; w < 2; ++w) {
    const uint64_t channels = mTrackChannels[w].load(std::memory_order_acquire);
    for (int32_t i = 0; i < 8; ++i) state.trackChannel[w * 8 + i] = static_cast<uint8_t>(channels >> (8 * i));
  }
  return state;
}

void CPluginMidiRouter::OnModeChanged(int32_t mode) {
  if (mode == eModeCombiPlay || mode == eModeProgPlay) {
    mBankSelect[0].store(kPairNone, std::memory_order_release);
  } else if (mode == eModeMulti) {
    for (auto& pair : mBankSelect) pair.store(kPairNone, std::memory_order_release);
  }
  PublishState();
}

uint16_t CPluginMidiRouter::GetBankSelect(int32_t track) const {
  if (track < 0 || track >= kChannels) return kPairNone;
  return mBankSelect[track].load(std::memory_order_acquire);
}

// --- Host to instrument ---

void CPluginMidiRouter::MidiInFromMaster(uint8_t status, uint8_t data1, uint8_t data2, uint32_t frame) {
  if (GetBypass() || status < 0x80) return;  // a data byte first has no length
  // Once a controller's value waits, its later values join it, so the last
  // one is what goes on.
  if (CHeldControllers::Holds(status) &&
      (mHostHeld.IsHeld(status, data1) || !HasRoom(mHostRing, status, data2 & 0x7F))) {
    if (mHostHeld.Hold(status, data1, data2)) mDropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  PushHostSide(mHostRing,
               tagMidiData{status, static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F), 0, frame},
               status, data2 & 0x7F);
}

int32_t CPluginMidiRouter::ProcessEvents(const VstEvents* events) {
  if (!events || GetBypass()) return 1;
  // The host allocates the list with as many pointers as it declares events.
  VstEvent* const* list = events->events;
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = list[i];
    if (!event || event->type != platform::vst2::kEventMidi) continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    MidiInFromMaster(midi->midiData[0], midi->midiData[1], midi->midiData[2],
                     static_cast<uint32_t>(std::max(midi->deltaFrames, 0)));
  }
  return 1;
}

void CPluginMidiRouter::StartBlock() { mBlockTime.store(MicrosNow(), std::memory_order_release); }

void CPluginMidiRouter::Process() {
  StartBlock();
  EndBlock();
}

void CPluginMidiRouter::EndBlock() {
  // The count last: a worker that sees it sees this block's end.
  mBlockEnd.store(RealMicrosNow(), std::memory_order_release);
  mBlocks.fetch_add(1, std::memory_order_release);
}

void CPluginMidiRouter::ProcessReplacing(float** outputs, int32_t frames) {
  StartBlock();
  if (mHostRing.Count() != 0 || mHostHeld.Any()) mBlocksWithMidi.fetch_add(1, std::memory_order_release);
  DrainHostRing(frames);
  if (outputs && frames > 0) {
    for (int32_t ch = 0; ch < 2; ++ch) {
      if (outputs[ch]) std::fill(outputs[ch], outputs[ch] + frames, 0.0f);
    }
  }
  DrainInstrumentRing();
  EndBlock();
  if (mOutbound.Count() != 0) WakeIfResting();
}

void CPluginMidiRouter::DrainHostRing(int32_t frames) {
  const uint32_t count = mHostRing.Count();
  if (!mSynth.load(std::memory_order_acquire)) {
    mHostRing.Clear();
    mHostHeld.Release([](uint8_t, uint8_t, uint8_t) { return true; });
    return;
  }
  const SState state = ReadState();
  const float factor = MicrosPerFrame(mSampleRate.load(std::memory_order_acquire));
  // What finds no room in the outbound ring stays in the host ring for the
  // next block, where a full ring holds controllers back instead of losing
  // them.
  for (uint32_t i = 0; i < count; ++i) {
    tagMidiData event;
    if (!mHostRing.Peek(&event) || !HasRoom(mOutbound, event.status, event.data2)) return;
    mHostRing.Pop(nullptr);
    if (!RouteHostEvent(event, state, frames, factor)) return;
  }
  // The held values came after everything the ring held; they end the block.
  if (mHostRing.Count() != 0) return;
  mDropped.fetch_add(mHostHeld.Release([&](uint8_t status, uint8_t data1, uint8_t data2) {
    if (!HasRoom(mOutbound, status, data2)) return false;
    RouteHostEvent(tagMidiData{status, data1, data2, 0, UINT32_MAX}, state, frames, factor);
    return true;
  }), std::memory_order_relaxed);
}

bool CPluginMidiRouter::RouteHostEvent(const tagMidiData& event, const SState& state, int32_t frames,
                                       float factor) {
  const uint8_t s = event.status, d1 = event.data1, d2 = event.data2;
  const uint8_t c = s & 0x0F;
  // Offsets past the block are clamped into it: the host meant this block.
  const uint32_t last = frames > 0 ? static_cast<uint32_t>(frames - 1) : 0;
  const float frame = static_cast<float>(std::min(event.time, last));
  // A block may start before the last offsets of the block before are due
  // (a host that runs ahead of its device, or one that sends blocks late
  // and then at once), and the link sends by stamp: a note-off and the next
  // note-on of one key would swap. No host message is stamped before the one
  // sent ahead of it, so they leave in the host's order.
  const int64_t time = std::max(GetBlockTime() + static_cast<int64_t>(frame * factor), mLastHostStamp);

  switch (s & 0xF0) {
    case 0xF0:
      // Transport messages end the pass; later events wait for the next block.
      if (s == 0xFA || s == 0xFB || s == 0xFC || s == 0xF2) return false;
      break;
    case 0x80:
    case 0x90:
      CountNote(c, s, d1, d2);
      break;
    case 0xB0:
      if (d1 != 0 && d1 != 32) break;
      if (state.mode == eModeMulti) {
        for (int32_t t = 0; t < kChannels; ++t) {
          if (state.trackChannel[t] == c) StoreBankSelect(t, d1, d2);
        }
        break;
      }
      if (c != state.globalChannel) break;
      StoreBankSelect(0, d1, d2);
      return false;
    case 0xC0:
      if (state.mode == eModeMulti) {
        for (int32_t t = 0; t < kChannels; ++t) {
          if (state.trackChannel[t] != c) continue;
          const uint16_t pair = mBankSelect[t].load(std::memory_order_acquire);
          const uint8_t bank = ProgramBank(static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair), state.bankMap);
          QueueSelection(t + 1, bank < 128 ? bank : kSelectCurrentBank, d1, time);
        }
        break;
      }
      if (c != state.globalChannel) break;
      {
        const uint16_t pair = mBankSelect[0].load(std::memory_order_acquire);
        const uint8_t msb = static_cast<uint8_t>(pair >> 8), lsb = static_cast<uint8_t>(pair);
        uint8_t bank = kSelectCurrentBank;
        if (msb != kNone && lsb != kNone) {
          switch (state.mode) {
            case eModeCombiPlay:
            case eModeCombiEdit: bank = lsb > 7 ? static_cast<uint8_t>(lsb - 1) : lsb; break;
            case eModeProgPlay:
            case eModeProgEdit: {
              uint8_t id = ProgramBank(msb, lsb, state.bankMap);
              if (id == kNone) id = Z52407::eBankA;
              // A bank the instrument does not have selects nothing.
              if (!IsProgramBank(id)) return false;
              bank = XEUtils::BankProg2SoundIndex(static_cast<Z52407::eBankID>(id), d1,
                                                  eModeProgPlay, true)
                         .bank;
              break;
            }
            default: bank = 0; break;
          }
        }
        QueueSelection(kSelectSingle, bank, d1, time);
      }
      return false;
    default:
      break;
  }
  mLastHostStamp = time;
  PushHostSide(mOutbound, SOutbound{time, kOutMessage, s, d1, d2}, s, d2);
  return true;
}

// One byte of a pair changes; a mode change on the message thread may reset
// the pair meanwhile, so the other byte is kept by compare and swap.
void CPluginMidiRouter::StoreBankSelect(int32_t track, uint8_t controller, uint8_t value) {
  std::atomic<uint16_t>& slot = mBankSelect[track];
  uint16_t pair = slot.load(std::memory_order_acquire);
  uint16_t next;
  do {
    next = controller == 0 ? static_cast<uint16_t>((pair & 0x00FF) | value << 8)
                           : static_cast<uint16_t>((pair & 0xFF00) | value);
  } while (!slot.compare_exchange_weak(pair, next, std::memory_order_acq_rel));
}

void CPluginMidiRouter::Forward(uint8_t status, uint8_t data1, uint8_t data2, int64_t time,
                                eChgSource source) {
  const uint32_t length = MIDIShortMessageLength(status);
  if (length > 0) {
    if (Z52407::IRemoteSynth* synth = mSynth.load(std::memory_order_acquire)) {
      const uint8_t bytes[3] = {status, data1, data2};
      synth->RTMIDIOut(time, bytes, length, source);
    }
  }
  ShowWhenDue(status, data1, data2, time);
}

bool CPluginMidiRouter::SendHostMessage(uint8_t status, uint8_t data1, uint8_t data2, int64_t time) {
  const uint32_t length = MIDIShortMessageLength(status);
  Z52407::IRemoteSynth* synth = mSynth.load(std::memory_order_acquire);
  if (length == 0 || synth == nullptr) return true;  // nothing to send: nothing refused
  const uint8_t bytes[3] = {status, data1, data2};
  return synth->RTMIDIOut(time, bytes, length, eChgSourceHostMIDI);
}

void CPluginMidiRouter::SendOrHold(uint8_t status, uint8_t data1, uint8_t data2, int64_t time) {
  ReleaseNoteOffs();  // the note-offs the link refused go before anything later
  if (CHeldNoteOffs::IsNoteOff(status, data2)) {
    if (!SendHostMessage(status, data1, data2, time)) mLinkNoteOffs.Hold(status, data1, data2);
  } else if (CHeldControllers::Holds(status) &&
             (mHoldControllers.load(std::memory_order_acquire) || mLinkHeld.IsHeld(status, data1))) {
    if (mLinkHeld.Hold(status, data1, data2)) mDropped.fetch_add(1, std::memory_order_relaxed);
  } else if (!SendHostMessage(status, data1, data2, time)) {
    if (CHeldControllers::Holds(status)) {
      mLinkHeld.Hold(status, data1, data2);
    } else {
      mDropped.fetch_add(1, std::memory_order_relaxed);
    }
  }
  ShowWhenDue(status, data1, data2, time);
}

// Even a message due at once is shown at a later look: the link's thread,
// woken for it just now, goes first.
void CPluginMidiRouter::ShowWhenDue(uint8_t status, uint8_t data1, uint8_t data2, int64_t time) {
  // A full ring shows its oldest early rather than lose one.
  SOutbound oldest;
  if (mToShow.Count() == mToShow.Capacity() && mToShow.Pop(&oldest)) {
    mPort.ShowInEditor(oldest.status, oldest.data1, oldest.data2);
  }
  mToShow.Push(SOutbound{time, kOutMessage, status, data1, data2});
}

void CPluginMidiRouter::ShowDue() {
  const int64_t now = MicrosNow();
  SOutbound item;
  while (mToShow.Peek(&item) && item.time <= now) {
    mToShow.Pop(nullptr);
    mPort.ShowInEditor(item.status, item.data1, item.data2);
  }
}

void CPluginMidiRouter::ReleaseNoteOffs() {
  mLinkNoteOffs.Release([this](uint8_t status, uint8_t note, uint8_t velocity) {
    return SendHostMessage(status, note, velocity, MicrosNow());
  });
}

void CPluginMidiRouter::CountNote(int32_t row, uint8_t status, uint8_t note, uint8_t velocity) {
  const uint8_t kind = status & 0xF0;
  if (kind != 0x80 && kind != 0x90) return;
  const int32_t step = kind == 0x90 && velocity > 0 ? 1 : -1;
  mNotes[row][note & 0x7F].fetch_add(step, std::memory_order_relaxed);
}

// --- Program selections, applied on the message thread ---

void CPluginMidiRouter::QueueSelection(int32_t track, uint8_t bank, uint8_t program, int64_t time) {
  mLastHostStamp = std::max(time, mLastHostStamp);
  PushHostSide(mOutbound, SOutbound{mLastHostStamp, kOutSelection, static_cast<uint8_t>(track), bank, program},
               0xC0, 0);
}

template <class T>
bool CPluginMidiRouter::HasRoom(const CSpscRing<T>& ring, uint8_t status, uint8_t velocity) {
  const uint8_t kind = status & 0xF0;
  const bool noteOff = kind == 0x80 || (kind == 0x90 && velocity == 0);
  return ring.Capacity() - ring.Count() > (noteOff ? 0 : kNoteOffReserve);
}

template <class T>
void CPluginMidiRouter::PushHostSide(CSpscRing<T>& ring, const T& item, uint8_t status, uint8_t velocity) {
  if (HasRoom(ring, status, velocity) && ring.Push(item)) return;
  mDropped.fetch_add(1, std::memory_order_relaxed);
}

void CPluginMidiRouter::DrainOutbound() {
  SOutbound item;
  while (!SelectionsPending() && mOutbound.Peek(&item)) {
    if (mAwaitingSelections) {
      // The model's program change went out stamped with a whole millisecond
      // no later than this one; what the host sent after it, stamped earlier,
      // would overtake it in the link. Stamped with that millisecond it is
      // due at once, after the change, and the next selection need not wait
      // for the clock to pass it.
      mAwaitingSelections = false;
      mAfterSelectionStamp = WholeMillisecondsNow();
    }
    // Taken from the ring only once handed on, so an empty ring means sent.
    if (item.kind == kOutMessage) {
      const int64_t time = std::max(item.time, mAfterSelectionStamp);
      mLastSentStamp = std::max(mLastSentStamp, time);
      SendOrHold(item.status, item.data1, item.data2, time);
      mOutbound.Pop(nullptr);
      continue;
    }
    // The model stamps its program change with the whole millisecond it is
    // made in: until that millisecond reaches everything sent before, the
    // link would let the change overtake it.
    if (WholeMillisecondsNow() < mLastSentStamp) return;
    IAsyncDispatch* dispatch = mDispatch.load(std::memory_order_acquire);
    bool handed = false;
    while (mOutbound.Peek(&item) && item.kind == kOutSelection) {
      if (dispatch != nullptr && mSelections.Push(item.status, item.data1, item.data2, 0)) {
        mSelectionsHanded.fetch_add(1, std::memory_order_acq_rel);
        handed = true;
      }
      mOutbound.Pop(nullptr);
    }
    if (handed) {
      mAwaitingSelections = true;
      dispatch->NotifyEvent(this, kEventApplySelections, 0, true);
    }
  }
}

void CPluginMidiRouter::OnAsyncEvent(int32_t type, int32_t) {
  if (type == kEventApplySelections) ApplySelections();
}

void CPluginMidiRouter::ApplySelections() {
  Z52407::IRemoteSynth* synth = mSynth.load(std::memory_order_acquire);
  const uint32_t count = mSelections.Count();
  for (uint32_t i = 0; i < count; ++i) {
    tagMidiData selection;
    if (!mSelections.Pop(&selection)) continue;
    // Counted once applied: the worker sends what follows from then on.
    struct SApplied {
      std::atomic<uint32_t>& applied;
      ~SApplied() { applied.fetch_add(1, std::memory_order_acq_rel); }
    } done{mSelectionsApplied};
    if (!synth) continue;
    const uint8_t bank = selection.data1, program = selection.data2;
    if (selection.status == kSelectSingle) {
      const uint8_t chosen = bank == kSelectCurrentBank ? synth->GetCurSound(true).bank : bank;
      synth->PutCurSound({chosen, program});
    } else if (bank == kSelectCurrentBank) {
      synth->PutCurTimbreSound(eModeMulti, selection.status - 1, program);
    } else {
      Z52407::SSoundIndex sound{bank, program};
      synth->PutCurTimbreSound(eModeMulti, selection.status - 1, sound);
    }
  }
  // What the worker holds back may go now.
  if (count != 0) Wake();
}

// --- Editor to instrument ---

void CPluginMidiRouter::MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) {
  if (GetBypass() || status < 0x80) return;
  mEditorRing.Push(status, data1 & 0x7F, data2 & 0x7F, 0);
  Wake();
}

void CPluginMidiRouter::Wake() { mWake.Set(); }

// The exchange pairs with the worker's in Rest: the two are ordered on the
// one flag, so either the worker's reads the work handed on before this one
// (and it does not sleep), or this one finds it resting. Only the first to
// find it resting wakes it, and the wake enters the kernel only while it
// sleeps.
void CPluginMidiRouter::WakeIfResting() {
  if (mResting.exchange(false, std::memory_order_acq_rel)) mWake.Set();
}

void CPluginMidiRouter::Rest() {
  mResting.exchange(true, std::memory_order_acq_rel);
  if (mOutbound.Count() == 0 && mWorkNoted.load(std::memory_order_acquire) == mWorkNotedSeen) {
    mWake.WaitForRealMicros(platform::CWakeEvent::kForever);
  }
  mResting.store(false, std::memory_order_release);
}

int CPluginMidiRouter::ThreadProc() {
  while (mRunning.load(std::memory_order_acquire)) {
    const uint64_t wait = NextLookMicros();
    if (wait == platform::CWakeEvent::kForever) {
      Rest();
    } else {
      mWake.WaitForRealMicros(wait);
    }
    if (!mRunning.load(std::memory_order_acquire)) break;
    mWorkNotedSeen = mWorkNoted.load(std::memory_order_acquire);
    mPort.OnWorkerPass();
    ShowDue();
    DrainEditorRing();
    DrainOutbound();
    // What the link refused goes again as it takes messages once more, and
    // the values held for the host's program once it went. Note-offs
    // first: the held values wait until every note-off went, so the two
    // keep their order even when the link takes messages again in the
    // middle of this pass.
    ReleaseNoteOffs();
    if (!mLinkNoteOffs.Any() && !mHoldControllers.load(std::memory_order_acquire)) {
      mDropped.fetch_add(mLinkHeld.Release([this](uint8_t status, uint8_t data1, uint8_t data2) {
        return SendHostMessage(status, data1, data2, MicrosNow());
      }), std::memory_order_relaxed);
    }
  }
  return 0;
}

uint64_t CPluginMidiRouter::NextLookMicros() {
  const int64_t now = RealMicrosNow();
  FollowBlocks(now);
  const bool connected = mConnected.load(std::memory_order_acquire);
  // A selection waits for its millisecond, or what the link refused goes
  // again as soon as it takes messages; without the instrument that is once
  // the instrument comes, which wakes us.
  const bool handed = mOutbound.Count() != 0 || SelectionsPending();
  const bool refused = mLinkNoteOffs.Any() || (mLinkHeld.Any() && !mHoldControllers.load(std::memory_order_acquire));
  if (handed || (connected && refused)) return kPollMicros;
  const uint64_t look = NextLookForBlocks(now, connected);
  // The editor hears of a message once the link's thread and the MIDI
  // system's have passed it on, a few tenths of a millisecond after its time.
  SOutbound shown;
  if (!mToShow.Peek(&shown)) return look;
  const int64_t due = std::max<int64_t>(shown.time - MicrosNow(), 0) + kPollMicros;
  return std::min(look, static_cast<uint64_t>(due));
}

uint64_t CPluginMidiRouter::NextLookForBlocks(int64_t now, bool connected) const {
  // Without the host's blocks nothing comes unannounced; while it plays on
  // without MIDI, or its blocks stopped without its saying so, the block
  // that hands us something ends the rest.
  if (!Processing()) return platform::CWakeEvent::kForever;
  if (now - mActiveSince >= mActiveMicros || now - mSeenEnd >= int64_t{kRestMs} * 1000) {
    return platform::CWakeEvent::kForever;
  }
  // Without the instrument the link refuses everything: nothing is late.
  if (!connected) return kRestMs * 1000u;
  // Just after the next block is due; while it is late, or before the rhythm
  // is known, often.
  const int64_t due = mBlockPeriod + kAfterBlockMicros - (now - mSeenEnd);
  if (mBlockPeriod == 0 || due <= 0) return kPollMicros;
  return static_cast<uint64_t>(std::max<int64_t>(due, mBlockPeriod < kPollMicros ? kPollMicros : 0));
}

void CPluginMidiRouter::FollowBlocks(int64_t now) {
  const bool started = mStarted.exchange(false, std::memory_order_acq_rel);
  const uint32_t blocks = mBlocks.load(std::memory_order_acquire);
  const uint32_t withMidi = mBlocksWithMidi.load(std::memory_order_acquire);
  const int64_t end = mBlockEnd.load(std::memory_order_acquire);
  if (started) {
    // Blocks before the start say nothing of the rhythm after it.
    mBlockPeriod = 0;
    mSeenEnd = now;
    mSeenIsBlock = false;
  }
  if (blocks != mBlocksSeen) {
    // Blocks that follow each other give the period; one after a pause
    // starts learning it again.
    const int64_t period =
        mSeenIsBlock && end > mSeenEnd ? (end - mSeenEnd) / static_cast<uint32_t>(blocks - mBlocksSeen) : 0;
    mBlockPeriod = period < int64_t{kRestMs} * 1000 ? period : 0;
    mBlocksSeen = blocks;
    mSeenEnd = end;
    mSeenIsBlock = true;
  }
  // The host's MIDI makes the worker keep in step with the blocks for a
  // while: the next note is near.
  if (withMidi != mBlocksWithMidiSeen) mActiveSince = now;
  mBlocksWithMidiSeen = withMidi;
}

void CPluginMidiRouter::DrainEditorRing() {
  const uint32_t count = mEditorRing.Count();
  for (uint32_t i = 0; i < count; ++i) {
    tagMidiData event;
    if (!mEditorRing.Pop(&event)) return;
    CountNote(event.status & 0x0F, event.status, event.data1, event.data2);
    Forward(event.status, event.data1, event.data2, MicrosNow(), eChgSourceEditorMIDI);
  }
}

// --- Instrument to host ---

void CPluginMidiRouter::MidiInFromTarget(uint8_t status, uint8_t data1, uint8_t data2) {
  if (GetBypass() || !GetMIDIOUTtoDAW() || status < 0x80) return;
  if (!mInstrumentRing.Push(tagMidiData{status, static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F), 0, 0})) {
    mDropped.fetch_add(1, std::memory_order_relaxed);
  }
}

void CPluginMidiRouter::OnRTMIDIIn(int64_t, const void* bytes, uint32_t count) {
  if (GetBypass() || !bytes || count == 0) return;
  uint8_t message[3] = {0, 0, 0};
  std::memcpy(message, bytes, std::min<uint32_t>(count, 3));
  const uint8_t s = message[0], d1 = message[1] & 0x7F, d2 = message[2] & 0x7F;
  if (s < 0x80) return;
  const SState state = ReadState();
  uint8_t row = 0;
  if (state.soundMode == eModeCombiPlay || state.soundMode == eModeProgPlay) {
    row = state.globalChannel;
  } else if (state.soundMode == eModeMulti) {
    row = state.currentTrackChannel;
  }
  if (row < kChannels) CountNote(row, s, d1, d2);
  if (s < 0xF0) MidiInFromTarget(s, d1, d2);
  mPort.ShowInEditor(s, d1, d2);
}

void CPluginMidiRouter::DrainInstrumentRing() {
  const uint32_t count = mInstrumentRing.Count();
  if (count == 0) return;
  auto* list = reinterpret_cast<SHostEventList*>(mHostEventList.get());
  int32_t filled = 0;
  for (uint32_t i = 0; i < count; ++i) {
    tagMidiData event;
    if (!mInstrumentRing.Pop(&event)) break;
    if (event.status >= 0xF0) continue;  // system messages stay out of the host's track
    VstMidiEvent& record = mHostEvents[filled];
    record = VstMidiEvent{};
    record.flags = platform::vst2::kMidiEventIsRealtime;
    record.midiData[0] = event.status;
    record.midiData[1] = event.data1;
    record.midiData[2] = event.data2;
    list->events[filled++] = reinterpret_cast<VstEvent*>(&record);
  }
  if (filled == 0) return;
  list->numEvents = filled;
  mPort.SendEventsToHost(reinterpret_cast<VstEvents*>(list));
}

// --- Note counters ---

void CPluginMidiRouter::NoteOn(int32_t row, int32_t note, int32_t, int32_t) {
  if (row < 0 || row >= kNoteRows || note < 0 || note > 127) return;
  mNotes[row][note].fetch_add(1, std::memory_order_relaxed);
}

void CPluginMidiRouter::NoteOff(int32_t row, int32_t note, int32_t) {
  if (row < 0 || row >= kNoteRows || note < 0 || note > 127) return;
  mNotes[row][note].fetch_sub(1, std::memory_order_relaxed);
}

int32_t CPluginMidiRouter::GetNoteInfo(int32_t note, uint32_t rowMask) const {
  if (note < 0 || note > 127) return 0;
  int32_t sum = 0;
  for (int32_t row = 0; row < kNoteRows; ++row) {
    if (rowMask & (1u << row)) sum += mNotes[row][note].load(std::memory_order_relaxed);
  }
  return sum;
}
