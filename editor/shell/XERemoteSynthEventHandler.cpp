/*
 * Carries notices from the thread they arrive on to the thread that drains the queue. Each notice
 * method flattens its arguments into one pointer and three 32-bit numbers for PostEvent, which
 * appends them under the lock. ProcessEventQueue later takes the events out, and ProcessEvent
 * rebuilds the arguments for the matching OnIdle... handler. Packing and unpacking of a type must
 * therefore agree on which number holds what. The queue and its overflow flag are shared between
 * the threads and are touched only with mEventQueueLock held.
 */
#include "editor/shell/XERemoteSynthEventHandler.h"

using Z52407::IRemoteSynth;
using Z52407::ISection;

namespace {

// The cast back from void* must name the very pointer type that went in. Code that calls PostEvent
// directly must therefore pass an IRemoteSynth* or, for the section types, an ISection*, not a
// pointer to a derived class.
IRemoteSynth* Synth(const XERemoteSynthEventHandler::EventInfo& e) { return static_cast<IRemoteSynth*>(e.a); }
ISection* Section(const XERemoteSynthEventHandler::EventInfo& e) { return static_cast<ISection*>(e.a); }
Z52407::SSoundIndex Sound(int32_t bank, int32_t program) {
  return {static_cast<uint8_t>(bank), static_cast<uint8_t>(program)};
}

}  // namespace

void XERemoteSynthEventHandler::OnRemoteSynthConnectionStateChanged(IRemoteSynth* synth, bool connected, bool flag) {
  PostEvent(kConnectionState, synth, connected, flag, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthExtCtlStateChanged(IRemoteSynth* synth,
                                                                const Z52407::SExtCtlState& state) {
  PostEvent(kExtCtlState, synth, state.state[0], state.state[1], state.clock);
}
void XERemoteSynthEventHandler::OnRemoteSynthMasterVolumeChanged(IRemoteSynth* synth, uint32_t volume) {
  // The cast keeps the bit pattern: 0xFFFFFFFF travels as -1 and ProcessEvent turns it back into
  // 0xFFFFFFFF.
  PostEvent(kMasterVolume, synth, static_cast<int32_t>(volume), 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthModeChanged(IRemoteSynth* synth, int32_t mode) {
  PostEvent(kModeChanged, synth, mode, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(IRemoteSynth* synth, const Z52407::SSoundIndex& s) {
  PostEvent(kCurSound, synth, s.bank, s.program, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthBankListChanged(IRemoteSynth* synth, eMode mode,
                                                             const Z52407::SSoundIndex& s) {
  // The mode takes the first number, so bank and program sit one place later than in a kCurSound
  // event.
  PostEvent(kBankList, synth, mode, s.bank, s.program);
}
void XERemoteSynthEventHandler::OnRemoteSynthAuditionStateChanged(IRemoteSynth* synth, bool on) {
  PostEvent(kAuditionState, synth, on, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthMIDIInShortMsg(IRemoteSynth* synth) {
  PostEvent(kMIDIInShortMsg, synth, 0, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthProgOSCModeChanged(IRemoteSynth* synth, int32_t mode) {
  PostEvent(kProgOSCMode, synth, mode, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthBeginUIUtility(IRemoteSynth* synth) {
  PostEvent(kBeginUIUtility, synth, 0, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthEndUIUtility(IRemoteSynth* synth, bool flag) {
  PostEvent(kEndUIUtility, synth, flag, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthSeqStateChanged(IRemoteSynth* synth, bool running) {
  PostEvent(kSeqState, synth, running, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthNeedAutomationAPI(IRemoteSynth* synth, int32_t value) {
  PostEvent(kNeedAutomationAPI, synth, value, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionReinitialized(ISection* section) {
  PostEvent(kSectionReinitialized, section, 0, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionParamPropsChanged(ISection* section, int32_t id) {
  PostEvent(kSectionParamProps, section, id, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionParamChanged(ISection* section, int32_t id) {
  PostEvent(kSectionParamChanged, section, id, 0, 0);
}

void XERemoteSynthEventHandler::PostEvent(int32_t type, void* a, int32_t b, int32_t c, int32_t d) {
  {
    CHfcCriticalSectionLock hold(mEventQueueLock);
    // Tested before appending, so the queue never exceeds 8192 events; the flag stays set until a
    // drain reports the loss.
    if (mEventQueue.size() >= kMaxQueuedEvents) {
      mEventQueue.pop_front();
      mOverflowed = true;
    }
    mEventQueue.push_back({type, a, b, c, d});
  }
  // Called after the block above has released the lock, so an override can do its work without
  // holding up threads that post.
  OnEventPosted();
}

size_t XERemoteSynthEventHandler::GetQueuedEventCount() {
  CHfcCriticalSectionLock hold(mEventQueueLock);
  // Only a snapshot: another thread may post before the caller looks at it.
  return mEventQueue.size();
}

void XERemoteSynthEventHandler::ProcessEventQueue() {
  for (;;) {
    mEventQueueLock.Lock();
    if (mOverflowed) {
      // Cleared before the lock is released, so an overflow while the handler runs sets it again
      // and is reported on a later pass.
      mOverflowed = false;
      mEventQueueLock.Unlock();
      OnIdleEventQueueOverflow();
      continue;
    }
    if (mEventQueue.empty()) {
      mEventQueueLock.Unlock();
      return;
    }
    // Copied out because pop_front destroys the queued event and the handler runs after the lock
    // is released.
    EventInfo event = mEventQueue.front();
    mEventQueue.pop_front();
    // Only the last of a run of these counts: each makes its handler read
    // everything again.
    if (event.type == kCurSound || event.type == kSectionReinitialized) {
      // Only neighbours merge: three kCurSound events, a kModeChanged and another kCurSound lead
      // to three calls, so the order against other events holds.
      while (!mEventQueue.empty() && mEventQueue.front().type == event.type) {
        event = mEventQueue.front();
        mEventQueue.pop_front();
      }
    }
    mEventQueueLock.Unlock();
    ProcessEvent(event);
  }
}

void XERemoteSynthEventHandler::ProcessEvent(const EventInfo& e) {
  switch (e.type) {
    case kConnectionState:
      OnIdleRemoteSynthConnectionStateChanged(Synth(e), e.b != 0, e.c != 0);
      break;
    case kExtCtlState: {
      // Follows the order of posting: the two state bytes, then the clock.
      const Z52407::SExtCtlState state = {{static_cast<uint8_t>(e.b), static_cast<uint8_t>(e.c)},
                                          static_cast<uint8_t>(e.d)};
      OnIdleRemoteSynthExtCtlStateChanged(Synth(e), state);
      break;
    }
    case kMasterVolume:
      OnIdleRemoteSynthMasterVolumeChanged(Synth(e), static_cast<uint32_t>(e.b));
      break;
    case kModeChanged:
      OnIdleRemoteSynthModeChanged(Synth(e), e.b);
      break;
    case kCurSound:
      OnIdleRemoteSynthCurSoundChanged(Synth(e), Sound(e.b, e.c));
      break;
    case kBankList:
      OnIdleRemoteSynthBankListChanged(Synth(e), static_cast<eMode>(e.b), Sound(e.c, e.d));
      break;
    case kAuditionState:
      OnIdleRemoteSynthAuditionStateChanged(Synth(e), e.b != 0);
      break;
    case kMIDIInShortMsg:
      OnIdleRemoteSynthMIDIInShortMsg(Synth(e));
      break;
    case kProgOSCMode:
      OnIdleRemoteSynthProgOSCModeChanged(Synth(e), e.b);
      break;
    case kSeqState:
      OnIdleRemoteSynthSeqStateChanged(Synth(e), e.b != 0);
      break;
    case kNeedAutomationAPI:
      OnIdleRemoteSynthNeedAutomationAPI(Synth(e), e.b);
      break;
    case kSectionReinitialized:
      OnIdleSectionReinitialized(Section(e));
      break;
    case kSectionParamProps:
      OnIdleSectionParamPropsChanged(Section(e), e.b);
      break;
    case kSectionParamChanged:
      OnIdleSectionParamChanged(Section(e), e.b);
      break;
    default:  // 9 and 10 are recorded for owners that intercept them
      break;
  }
}
