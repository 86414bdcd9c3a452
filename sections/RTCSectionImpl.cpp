/*
 * Routes knob reads, edits and incoming controllers to the place the current mode and knob page
 * select. A current-knob id resolves to this section's own A or B value or to an arpeggiator
 * parameter of the sound section, which also keeps the page itself. Edits and received controllers
 * share PutParamIEx: kPutSend makes a knob transmit, and received values come in with kPutNotify
 * alone, so they are not echoed to the instrument. Knob puts also mark mStat, which SaveStat,
 * RestoreStat and ResetStat treat as a whole.
 */
#include "sections/RTCSectionImpl.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "midilink/TransferClock.h"
#include "model/ISectionList.h"
#include "sections/IControlChangeFilter.h"

using namespace Z52407;
using namespace Z52407::rtc;

namespace {

// Byte 0 is 1, the eight knob bytes after it are 64, and the remaining eight are zero because the
// initializer stops short.
constexpr uint8_t kInitialRecord[17] = {1, 64, 64, 64, 64, 64, 64, 64, 64};
constexpr int32_t kMultiCurrentTrack = 0x1F00;
constexpr int32_t kTrackChannelOffset = 4;  // from a timbre's or track's page
constexpr int32_t kTrackStatusOffset = 3;
constexpr int32_t kGlobalChannelCode = 16;
constexpr int32_t kArpControlCount = 5;
// The literal does not fit a signed 32-bit integer, so the cast turns it into a negative id;
// compare ids of this range as int32_t.
constexpr int32_t kArpControlAssign = static_cast<int32_t>(0x8000051Du);  // in the global section

bool IsKnob(int32_t id, int32_t first) { return id >= first && id < first + kKnobCount; }

// Modes 0 and 1 form one family and 2 and 3 another; any other mode is related only to itself.
// Sorting the pair first makes the argument order irrelevant.
bool SameFamily(int32_t a, int32_t b) {
  const int32_t low = std::min(a, b), high = std::max(a, b);
  return a == b || (low == 0 && high == 1) || (low == 2 && high == 3);
}

// The assign's controller as an unsigned byte: 255 for none and for assigns
// outside the list, 254 for the master volume.
uint8_t AssignController(int32_t assign) {
  // The range check must precede the table access. The casts then turn the table's -1 into 255 and
  // -2 into 254, both above the highest MIDI controller number, 127, so neither can match a
  // received controller.
  if (assign < 0 || assign >= kAssignCount) return 255;
  return static_cast<uint8_t>(RTCKNOBTABLE_PAGEB_CC[assign]);
}

}  // namespace

// Stores the links and fills the record before binding it. The value 64 in mStat has bit 7 clear,
// so every knob starts at the middle and counts as not moved.
void Z52407CRTCSectionImpl::Init(IHostProxy* host, ISoundSection* progPlay,
                                 ISoundSection* progEdit, ISoundSection* combiPlay,
                                 ISoundSection* multi, ISection* global) {
  mProgPlay = progPlay;
  mProgEdit = progEdit;
  mCombiPlay = combiPlay;
  mMulti = multi;
  mGlobal = global;
  std::memcpy(mRecord, kInitialRecord, sizeof(mRecord));
  std::memset(&mStat, 64, sizeof(mStat));
  BindSection(host, TABLEDESC_RTCTL, eModeCombiPlay, 0, mRecord, sizeof(mRecord), kInitialRecord);
}

// Global mode has no sound of its own, so the sound mode behind it decides. Without a host the
// result is kSoundNone, for which SoundOfKind returns null; callers test that before using
// SoundKnobIds.
eSoundKind Z52407CRTCSectionImpl::SoundKind() const {
  if (!mHost) return kSoundNone;
  const int32_t remote = mHost->GetRemoteMode();
  return SoundKindOfMode(remote == eModeGlobal ? mHost->GetRemoteSoundMode() : remote);
}

ISoundSection* Z52407CRTCSectionImpl::SoundOfKind(eSoundKind kind) const {
  switch (kind) {
    case kSoundProgram: return mProgPlay;
    case kSoundCombi: return mCombiPlay;
    case kSoundMulti: return mMulti;
    default: return nullptr;
  }
}

ISoundSection* Z52407CRTCSectionImpl::SoundSection() const { return SoundOfKind(SoundKind()); }

int32_t Z52407CRTCSectionImpl::GlobalChannel() const {
  IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
  return link ? (link->GetGlobalChannel() & 0x0F) : 0;
}

int32_t Z52407CRTCSectionImpl::TimbreChannel(ISection* timbre, int32_t page) const {
  const int32_t channel = timbre->GetParamI(page + kTrackChannelOffset);
  return channel == kGlobalChannelCode ? GlobalChannel() : channel;
}

// Falls back to the global channel whenever the current track gives no usable one: no Multi mode,
// no section for the track, or a channel outside 0 to 15, such as 16. Track 2 has its channel at
// 0x400 + 0x200 + 4 = 0x604. The result is therefore within 0 to 15, which SendControl relies on.
int32_t Z52407CRTCSectionImpl::GetMIDIChannelHelper() const {
  if (!mHost || mHost->GetRemoteVirtualMode() != eModeMulti || !mMulti) return GlobalChannel();
  const int32_t track = mMulti->GetParamI(kMultiCurrentTrack);
  ISectionList* tracks = mMulti->GetTrack();
  ISection* section = tracks && track >= 0 ? tracks->GetAt(static_cast<uint32_t>(track)) : nullptr;
  if (!section) return GlobalChannel();
  const int32_t channel = section->GetParamI(0x400 + 0x100 * track + kTrackChannelOffset);
  return channel >= 0 && channel <= 15 ? channel : GlobalChannel();
}

// Uses the sound mode directly, not the remote mode that SoundKind starts from. The 0 returned
// without a sound is also a valid assign number, so callers cannot tell the two cases apart.
int32_t Z52407CRTCSectionImpl::GetCurKnobBAssign(int32_t k) const {
  if (!mHost || k < 0 || k >= kKnobCount) return 0;
  const eSoundKind kind = SoundKindOfMode(mHost->GetRemoteSoundMode());
  ISoundSection* sound = SoundOfKind(kind);
  return sound ? sound->GetParamI(SoundKnobIds(kind)->knobBAssign + k) : 0;
}

// Decides in order: panel switch, remote mode, page. Callers set *id to -1 beforehand, and on a
// null result they pass the id to the base class. Reading the page or panel switch through
// GetParamI goes to the sound section, so it does not recurse into this method.
ISection* Z52407CRTCSectionImpl::GetTargetSectionAndPId(int32_t page, int32_t k, int32_t* id,
                                                        bool knobFlag) const {
  if (GetParamI(kPanelSwitch) != 0) {
    *id = -1;
    return mProgPlay;
  }
  const int32_t remote = mHost ? mHost->GetRemoteMode() : -1;
  if (remote < 0 || remote == 5 || remote > eModeGlobal) {
    *id = -1;
    return nullptr;
  }
  if (page == 0 || page == 1) {
    // With knobFlag the knob means its own A or B value, so knob index 1 on page 1 gives 0x8006.
    // Without it, the same index selects an effect on/off switch, and global mode offers none.
    if (knobFlag) {
      *id = (page == 0 ? kKnobA : kKnobB) + k;
      return nullptr;
    }
    ISoundSection* sound = remote == eModeGlobal ? nullptr : SoundSection();
    *id = sound ? EffectSwitchId(*SoundKnobIds(SoundKind()), k) : -1;
    return sound;
  }
  if (page == 2) {
    ISoundSection* sound = SoundSection();
    if (!sound) {
      *id = -1;
      return nullptr;
    }
    // The last knob sets the tempo; the three before it take consecutive ids from arpKnob on.
    const SSoundKnobIds& ids = *SoundKnobIds(SoundKind());
    *id = k == 3 ? ids.tempo : ids.arpKnob + k;
    return sound;
  }
  return nullptr;
}

// Describes a current-knob id by what it reaches at this moment, so range and converter change
// with the page and should not be cached across page changes.
bool Z52407CRTCSectionImpl::GetParamDesc(int32_t id, SParamDesc* desc) const {
  if (IsKnob(id, kCurrentKnob)) {
    int32_t target = -1;
    ISection* section = GetTargetSectionAndPId(GetParamI(kPage), id - kCurrentKnob, &target, true);
    return section ? section->GetParamDesc(target, desc)
                   : CSectionImplBaseT::GetParamDesc(target, desc);
  }
  return CSectionImplBaseT::GetParamDesc(id, desc);
}

// Page and panel switch are read from the current sound section, not from mRecord, and so change
// with the sound. Without a sound both read as 0, which means page A.
int32_t Z52407CRTCSectionImpl::GetParamI(int32_t id) const {
  if (id == kPage || id == kPanelSwitch) {
    const eSoundKind kind = SoundKind();
    ISoundSection* sound = SoundOfKind(kind);
    if (!sound) return 0;
    const SSoundKnobIds& ids = *SoundKnobIds(kind);
    return sound->GetParamI(id == kPage ? ids.page : ids.panelSwitch);
  }
  if (IsKnob(id, kCurrentKnob)) {
    int32_t target = -1;
    ISection* section = GetTargetSectionAndPId(GetParamI(kPage), id - kCurrentKnob, &target, true);
    return section ? section->GetParamI(target) : CSectionImplBaseT::GetParamI(target);
  }
  return CSectionImplBaseT::GetParamI(id);
}

void Z52407CRTCSectionImpl::SendControl(int32_t controller, int32_t value) {
  IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
  if (!link) return;
  // 0xB0 is the control change status with the channel in its low four bits: channel 2 gives 0xB2.
  // Data bytes must stay below 128, hence the masks.
  const uint8_t message[3] = {static_cast<uint8_t>(0xB0 | GetMIDIChannelHelper()),
                              static_cast<uint8_t>(controller & 0x7F),
                              static_cast<uint8_t>(value & 0x7F)};
  link->SendShortMsg(LinkTimeStampNow(), message, sizeof(message));
}

// Returns the value actually stored, or 0 for an id that is none of these. A knob put runs in a
// fixed order: store, send, mark as moved, notify.
int32_t Z52407CRTCSectionImpl::PutParamIEx(int32_t id, int32_t value, uint32_t flags,
                                           eChgSource source) {
  if (id == kPage || id == kPanelSwitch) {
    const eSoundKind kind = SoundKind();
    ISoundSection* sound = SoundOfKind(kind);
    int32_t result = 0;
    if (sound) {
      const SSoundKnobIds& ids = *SoundKnobIds(kind);
      result = sound->PutParamIEx(id == kPage ? ids.page : ids.panelSwitch, value, flags, source);
    }
    // A new page changes what all current-knob ids reach, so listeners are told to read everything
    // again. The null argument keeps this from resetting the knobs.
    OnReinitialized(nullptr);
    return result;
  }
  if (IsKnob(id, kCurrentKnob)) {
    const int32_t k = id - kCurrentKnob;
    // Goes back through the knob's own A or B id, so turning the current knob sends and marks just
    // like addressing that knob directly.
    switch (GetParamI(kPage)) {
      case 0: return PutParamIEx(kKnobA + k, value, flags, source);
      case 1: return PutParamIEx(kKnobB + k, value, flags, source);
      case 2: return PutParamIExByPanelMode(2, k, value, flags, source);
      default: return 0;
    }
  }
  if (IsKnob(id, kKnobA)) {
    const int32_t k = id - kKnobA;
    // Only kPutOverride is passed down; sending and notifying are done here, after the store, with
    // the value the base class returned.
    const int32_t stored = CSectionImplBaseT::PutParamIEx(id, value, flags & kPutOverride, source);
    if (flags & kPutSend) SendControl(RTCKNOBTABLE_PAGEA_CC[k], stored);
    MarkMoved(k, stored);
    if (flags & kPutNotify) OnParamChanged(id, source);
    return stored;
  }
  if (IsKnob(id, kKnobB)) {
    const int32_t k = id - kKnobB;
    const int32_t stored = CSectionImplBaseT::PutParamIEx(id, value, flags & kPutOverride, source);
    const int32_t assign = GetCurKnobBAssign(k);
    const uint8_t controller = AssignController(assign);
    // Assigns without a controller still store and mark the value but transmit nothing; the master
    // volume has its own message instead of a control change.
    if ((flags & kPutSend) && controller != 255) {
      IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
      if (controller == 254) {
        if (link) link->SendMasterVolumeChange(static_cast<uint32_t>(stored));
      } else {
        SendControl(controller, stored);
      }
    }
    // Knobs on one assign move together; only the one turned sends.
    for (int32_t other = 0; other < kKnobCount; ++other) {
      // Compares assigns, not controllers. The partner is stored through the base class, which
      // avoids endless mutual calls between the knobs and leaves the partner's moved mark unset.
      if (other != k && GetCurKnobBAssign(other) == assign) {
        CSectionImplBaseT::PutParamIEx(kKnobB + other, stored, kPutNotify, eChgSourceEditor);
      }
    }
    MarkMoved(kKnobCount + k, stored);
    if (flags & kPutNotify) OnParamChanged(id, source);
    return stored;
  }
  return 0;
}

// The knob's byte in the row of the current track, marked as moved; written
// before the change is told, so that a sink reads the whole state.
void Z52407CRTCSectionImpl::MarkMoved(int32_t knob, int32_t value) {
  // Bit 7 is the moved mark on top of a 7-bit value: 100 is kept as 0xE4. RestoreStat replays only
  // bytes that have it.
  mStat.rows[GetMIDITrackHelper()][knob] = static_cast<uint8_t>(value | 0x80);
}

// The caller's flags go on unchanged, so when a sound section is the target, that section handles
// sending and notifying.
int32_t Z52407CRTCSectionImpl::PutParamIExByPanelMode(int32_t page, int32_t k, int32_t value,
                                                      uint32_t flags, eChgSource source) {
  int32_t target = -1;
  ISection* section = GetTargetSectionAndPId(page, k, &target, true);
  return section ? section->PutParamIEx(target, value, flags, source)
                 : CSectionImplBaseT::PutParamIEx(target, value, flags, source);
}

// The base class gets the text with no flags; the parsed number, clamped to the descriptor's
// range, is then put with the caller's flags. This way the send and notify logic of PutParamIEx
// applies to typed values too. The returned text is the one from the first step.
std::string Z52407CRTCSectionImpl::PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                               eChgSource source) {
  const std::string result = CSectionImplBaseT::PutParamSEx(id, text, 0, source);
  SParamDesc desc{};
  if (GetParamDesc(id, &desc) && desc.converter) {
    const int32_t value = std::max(std::min(desc.converter->Parse(text), desc.max), desc.min);
    PutParamIEx(id, value, flags, source);
  }
  return result;
}

bool Z52407CRTCSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (IsKnob(desc->id, kKnobA) || IsKnob(desc->id, kKnobB)) {
    // The knob values live in the knob-state row of the current track's
    // channel in Multi mode, else in row 0.
    const bool multi = mHost && mHost->GetRemoteVirtualMode() == eModeMulti;
    const int32_t row = multi ? (GetMIDIChannelHelper() & 0x0F) : 0;
    // The record has one byte ahead of the knob values and a row of mStat has none, so record
    // offset 1, knob 1A, becomes row offset 0.
    desc->offset -= 1;
    desc->data = const_cast<uint8_t*>(mStat.rows[row]);
  }
  return true;
}

// Only a real mode change carries info; a page change passes null and leaves the knob values
// alone.
void Z52407CRTCSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  PostEvent(kSectionEventReinitialized, 0);
  if (info && CheckModeForReset(info)) ResetStat(1);
}

// The value 0xFF means nothing is remembered yet, and the first call then starts from the previous
// mode in info. A visit to global or drum-kit mode keeps the older mode: 2, global, 3 gives no
// reset, while 2, global, 4 does. Call it once per change, because a second call compares the new
// mode with itself and returns false.
bool Z52407CRTCSectionImpl::CheckModeForReset(const SModeChangeInfo* info) {
  static std::atomic<uint8_t> remembered{0xFF};
  if (!info) return true;
  uint8_t last = remembered.load();
  if (last == 0xFF) last = info->previousMode;
  const uint8_t next = info->newMode;
  const bool reset = next != eModeGlobal && next != eModeDrumKit && !SameFamily(next, last);
  remembered = (next == eModeGlobal || next == eModeDrumKit) ? last : next;
  return reset;
}

// Knobs and arpeggiator controls listen on the knobs' channel only. The timbres are served
// whatever the channel, since each is compared with its own. One controller may move several
// knobs, so the loops do not stop at the first match.
void Z52407CRTCSectionImpl::OnRcvMIDICC(uint8_t status, uint8_t controller, uint8_t value,
                                        eChgSource source) {
  const int32_t channel = status & 0x0F;
  if (channel == GetMIDIChannelHelper()) {
    for (int32_t k = 0; k < kKnobCount; ++k) {
      if (RTCKNOBTABLE_PAGEA_CC[k] == controller) PutParamIEx(kKnobA + k, value, kPutNotify, source);
    }
    for (int32_t k = 0; k < kKnobCount; ++k) {
      if (AssignController(GetCurKnobBAssign(k)) == controller) {
        PutParamIEx(kKnobB + k, value, kPutNotify, source);
      }
    }
    for (int32_t n = 0; mGlobal && n < kArpControlCount; ++n) {
      if (mGlobal->GetParamI(kArpControlAssign + n) == controller) PutParamArpCtrl(n, value, source);
    }
  }
  OnRcvMIDICCToTimbres(status, controller, value, source);
}

// Translates a controller into a timbre parameter and puts it to each playing timbre on that
// channel. Outside the combination and multi modes nothing happens.
void Z52407CRTCSectionImpl::OnRcvMIDICCToTimbres(uint8_t status, uint8_t controller,
                                                 uint8_t value, eChgSource source) {
  const int32_t virtualMode = mHost ? mHost->GetRemoteVirtualMode() : -1;
  const bool multi = virtualMode == eModeMulti;
  if (!multi && virtualMode != eModeCombiPlay && virtualMode != eModeCombiEdit) return;
  ISoundSection* sound = multi ? mMulti : mCombiPlay;
  const int32_t firstPage = multi ? 0x400 : 0x500;
  int32_t subId;
  int32_t put = value;
  switch (controller) {
    case 5: subId = 0x0A; break;
    // Volume reaches the tracks in Multi mode only; in the combination modes controller 7 is
    // dropped here.
    case 7: subId = multi ? 0x02 : -1; break;
    case 8:
      // Controller 8 acts on the effect slots of the whole sound, not on single timbres, so it
      // leaves before the timbre loop.
      if (sound) {
        OnRcvMIDICCSub_PostIFXPan(status, value, sound, firstPage, multi ? 0x142F : 0x152F,
                                  multi ? 0x140A : 0x150A);
      }
      return;
    // The parameter gets no 0 from a controller: a received 0 is put as 1, the other values
    // unchanged.
    case 10: subId = 0x01; put = std::max<int32_t>(value, 1); break;
    case 91: subId = 0x37; break;
    case 93: subId = 0x36; break;
    default: subId = -1; break;
  }
  ISectionList* timbres = sound ? sound->GetTrack() : nullptr;
  if (subId < 0 || !timbres) return;
  for (uint32_t t = 0; t < timbres->GetCount(); ++t) {
    ISection* timbre = timbres->GetAt(t);
    const int32_t page = firstPage + 0x100 * static_cast<int32_t>(t);
    if (!timbre) continue;
    const int32_t state = timbre->GetParamI(page + kTrackStatusOffset);
    // Multi accepts two states as playing, a combination only state 1.
    const bool playing = multi ? (state == 1 || state == 2) : state == 1;
    if (!playing || TimbreChannel(timbre, page) != (status & 0x0F)) continue;
    // A stored -1 is left in place and not overwritten by the controller.
    if (controller == 5 && timbre->GetParamI(page + 0x0A) == -1) continue;
    // The filter interface is optional: a timbre that does not implement it accepts every
    // controller handled here.
    const auto* filter = dynamic_cast<const IControlChangeFilter*>(timbre);
    if (filter && !filter->IsEnableControlChange(controller)) continue;
    // Pages have a zero low byte, so the OR acts as an addition: pan of the third track in Multi
    // mode is 0x600 | 0x01 = 0x601.
    timbre->PutParamIEx(page | subId, put, kPutNotify, source);
  }
}

// Checks the five slots one by one and sets the pan of each whose control channel matches. A slot
// holds a channel from 0 to 15, 16 for the global channel, or 17, which matches as soon as one
// timbre of the sound uses the received channel.
void Z52407CRTCSectionImpl::OnRcvMIDICCSub_PostIFXPan(uint8_t status, uint8_t value,
                                                      ISoundSection* sound, int32_t page,
                                                      int32_t firstBus, int32_t firstPan) {
  constexpr int32_t kTimbresOfTheSlot = 17;
  const int32_t channel = status & 0x0F;
  ISectionList* timbres = sound->GetTrack();
  for (int32_t i = 0; i < 5; ++i) {
    int32_t bus = sound->GetParamI(firstBus + i);
    if (bus == kGlobalChannelCode) bus = GlobalChannel();
    bool reaches = bus == channel;
    if (bus == kTimbresOfTheSlot && timbres) {
      for (uint32_t t = 0; t < timbres->GetCount() && !reaches; ++t) {
        ISection* timbre = timbres->GetAt(t);
        reaches = timbre && TimbreChannel(timbre, page + 0x100 * static_cast<int32_t>(t)) == channel;
      }
    }
    if (reaches) sound->PutParamIEx(firstPan + i, value, kPutOverride | kPutNotify, eChgSourceRemoteMIDI);
  }
}

// Several knobs may have the master volume assigned, so all four are tried; leaving out kPutSend
// avoids returning the volume to the instrument.
void Z52407CRTCSectionImpl::OnRcvMasterVolume(uint32_t volume) {
  for (int32_t k = 0; k < kKnobCount; ++k) {
    if (AssignController(GetCurKnobBAssign(k)) == 254) {
      PutParamIEx(kKnobB + k, static_cast<int32_t>(volume & 0x7F), kPutNotify, eChgSourceEditor);
    }
  }
}

// The ids start at 0x201, in Multi mode at 0x101, and control n follows at n. Both combination
// modes write to the same section, while program play and edit have one each.
bool Z52407CRTCSectionImpl::PutParamArpCtrl(int32_t n, int32_t value, eChgSource source) {
  if (n < 0 || n >= kArpControlCount || !mHost) return false;
  ISoundSection* section = nullptr;
  int32_t firstId = 0x201;
  switch (mHost->GetRemoteVirtualMode()) {
    case eModeProgPlay: section = mProgPlay; break;
    case eModeProgEdit: section = mProgEdit; break;
    case eModeCombiPlay: case eModeCombiEdit: section = mCombiPlay; break;
    case eModeMulti: section = mMulti; firstId = 0x101; break;
    default: return false;
  }
  if (!section) return false;
  // Control 0 is a switch that turns on from 64 upwards. Controls 2 to 4 are centred, so 0 to 127
  // becomes -64 to 63.
  const int32_t put = n == 0 ? value >> 6 : n == 1 ? (value >> 5) & 1 : value - 64;
  section->PutParamIEx(firstId + n, put, kPutNotify, source);
  return true;
}

bool Z52407CRTCSectionImpl::SaveStat(RTCSTAT* stat) const {
  std::memcpy(stat, &mStat, sizeof(mStat));
  return true;
}

// Copies the whole state, then replays the moved knobs as ordinary puts so that the flags can send
// and announce them. Knobs not marked as moved are only copied.
bool Z52407CRTCSectionImpl::RestoreStat(const RTCSTAT* stat, uint32_t flags) {
  std::memcpy(&mStat, stat, sizeof(mStat));
  const RTCSTAT copy = mStat;  // the puts below mark rows of their own
  auto restoreRow = [&](int32_t row, uint32_t rowFlags) {
    for (int32_t k = 0; k < 2 * kKnobCount; ++k) {
      const uint8_t byte = copy.rows[row][k];
      // Knob B ids directly follow the A ids, so k from 0 to 7 covers both groups: k = 4 is
      // 0x8005, knob 1B.
      if (byte & 0x80) PutParamIEx(kKnobA + k, byte & 0x7F, rowFlags, eChgSourceEditor);
    }
  };
  if (mHost && mHost->GetRemoteVirtualMode() == eModeMulti && mMulti) {
    const int32_t current = mMulti->GetParamI(kMultiCurrentTrack);
    for (int32_t track = 0; track < 16; ++track) {
      // Each track is made current in turn because PutParamIEx takes the channel from the current
      // track. The switch itself uses no flags, only the track that was current may notify, and
      // the selection is put back after the loop.
      mMulti->PutParamIEx(kMultiCurrentTrack, track, 0, eChgSourceEditor);
      restoreRow(track, track == current ? flags : flags & ~kPutNotify);
    }
    mMulti->PutParamIEx(kMultiCurrentTrack, current, 0, eChgSourceEditor);
  } else {
    restoreRow(0, flags);
  }
  return true;
}

// Writes the rows directly, so nothing is sent or announced. Rest values are at most 127, which
// leaves all moved marks cleared. The B columns follow the current sound's assigns in all 16 rows.
bool Z52407CRTCSectionImpl::ResetStat(uint32_t) {
  std::memset(&mStat, 64, sizeof(mStat));
  for (int32_t k = 0; k < kKnobCount; ++k) {
    const uint8_t rest = static_cast<uint8_t>(GetKnobBResetValue(GetCurKnobBAssign(k)));
    for (auto& row : mStat.rows) row[kKnobCount + k] = rest;
  }
  return true;
}

// Unlike ResetStat this is a full put: it marks the knob as moved and can send. The assign
// argument only picks the value; the controller sent and the knobs moved along follow the assign
// stored in the current sound.
void Z52407CRTCSectionImpl::ResetRTCKnobBValue(int32_t k, int32_t assign, uint32_t flags) {
  PutParamIEx(kKnobB + k, GetKnobBResetValue(assign), flags, eChgSourceEditor);
}

int32_t Z52407CRTCSectionImpl::GetKnobBResetValue(int32_t assign) {
  if (assign == kMasterVolumeAssign) return 127;
  const uint8_t controller = AssignController(assign);
  // The markers 254 and 255 become -1, for which GetCCResetValue gives 0.
  return GetCCResetValue(controller > 127 ? -1 : controller);
}

// Gives 64 to controllers that rest in the middle, 127 to those that rest fully open and 0 to the
// others: 74 gives 64, 11 gives 127, 1 gives 0.
int32_t Z52407CRTCSectionImpl::GetCCResetValue(int32_t controller) {
  switch (controller) {
    case 8: case 10: case 16: case 17: case 19: case 20: case 21: case 118: case 119:
      return 64;
    case 7: case 11: case 92: case 94: case 95:
      return 127;
    default:
      return controller >= 70 && controller <= 79 ? 64 : 0;
  }
}
