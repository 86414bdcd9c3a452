#pragma once
// The receiver of the instrument's and the sections' notices for a layer (or
// the sound browsers' shared state). A notice only records a small event and
// returns, on whatever thread it came; the owner drains the queue on its idle
// tick, where every event reaches a virtual OnIdle... handler. Runs of
// current-sound events and runs of reinitialisation events are delivered once,
// as their last event. A queue that is not drained (a hidden page) keeps at
// most kMaxQueuedEvents events: the oldest give way, and the next drain first
// calls OnIdleEventQueueOverflow, since only a full resynchronisation replaces
// what they carried.

#include "foundation/HfcCriticalSection.h"
#include "model/ISectionSink.h"
#include "sections/IRemoteSynth.h"

#include <cstdint>
#include <deque>

class XERemoteSynthEventHandler : public Z52407::IRemoteSynthSink, public Z52407::ISectionSink {
public:
  enum : int32_t {
    kConnectionState = 0,
    kExtCtlState = 1,
    kMasterVolume = 2,
    kModeChanged = 3,
    kCurSound = 4,
    kBankList = 5,
    kAuditionState = 6,
    kMIDIInShortMsg = 7,
    kProgOSCMode = 8,
    kBeginUIUtility = 9,
    kEndUIUtility = 10,
    kSeqState = 11,
    kNeedAutomationAPI = 12,
    kSectionReinitialized = 13,
    kSectionParamProps = 14,
    kSectionParamChanged = 15,
  };
  static constexpr size_t kMaxQueuedEvents = 8192;

  // a is the instrument or the section, kept at full pointer width; the
  // arguments a type does not carry are 0.
  struct EventInfo {
    int32_t type;
    void* a;
    int32_t b;
    int32_t c;
    int32_t d;
  };

  XERemoteSynthEventHandler() = default;
  ~XERemoteSynthEventHandler() override = default;

  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth* synth, bool connected, bool flag) override;
  // All three bytes travel, the clock source among them.
  void OnRemoteSynthExtCtlStateChanged(Z52407::IRemoteSynth* synth, const Z52407::SExtCtlState& state) override;
  void OnRemoteSynthMasterVolumeChanged(Z52407::IRemoteSynth* synth, uint32_t volume) override;
  void OnRemoteSynthModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;
  void OnRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) override;
  void OnRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;
  void OnRemoteSynthBeginUIUtility(Z52407::IRemoteSynth* synth) override;
  void OnRemoteSynthEndUIUtility(Z52407::IRemoteSynth* synth, bool flag) override;
  void OnRemoteSynthSeqStateChanged(Z52407::IRemoteSynth* synth, bool running) override;
  void OnRemoteSynthNeedAutomationAPI(Z52407::IRemoteSynth* synth, int32_t value) override;
  virtual void OnRemoteSynthMIDIInShortMsg(Z52407::IRemoteSynth* synth);
  void OnSectionReinitialized(Z52407::ISection* section) override;
  void OnSectionParamPropsChanged(Z52407::ISection* section, int32_t id) override;
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;

  virtual void OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {}
  virtual void OnIdleRemoteSynthExtCtlStateChanged(Z52407::IRemoteSynth*, const Z52407::SExtCtlState&) {}
  virtual void OnIdleRemoteSynthMasterVolumeChanged(Z52407::IRemoteSynth*, uint32_t) {}
  virtual void OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) {}
  virtual void OnIdleRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth*, int32_t) {}
  virtual void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {}
  virtual void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) {}
  virtual void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool) {}
  virtual void OnIdleRemoteSynthMIDIInShortMsg(Z52407::IRemoteSynth*) {}
  virtual void OnIdleRemoteSynthSeqStateChanged(Z52407::IRemoteSynth*, bool) {}
  virtual void OnIdleRemoteSynthNeedAutomationAPI(Z52407::IRemoteSynth*, int32_t) {}
  virtual void OnIdleSectionReinitialized(Z52407::ISection*) {}
  virtual void OnIdleSectionParamPropsChanged(Z52407::ISection*, int32_t) {}
  virtual void OnIdleSectionParamChanged(Z52407::ISection*, int32_t) {}
  // Events were dropped from an undrained queue since the last drain.
  virtual void OnIdleEventQueueOverflow() {}

  // Any thread: appends at the back, dropping the oldest event when full,
  // then calls OnEventPosted.
  void PostEvent(int32_t type, void* a, int32_t b, int32_t c, int32_t d);
  // An event waits for the owner's next drain (without the lock held).
  virtual void OnEventPosted() {}
  // The owner's thread: handles every event, oldest first, each without the
  // lock held, so a handler may post events that this same call handles.
  void ProcessEventQueue();
  // Calls the event's handler; types 9, 10 and unknown ones do nothing.
  virtual void ProcessEvent(const EventInfo& event);

  size_t GetQueuedEventCount();

private:
  std::deque<EventInfo> mEventQueue;
  bool mOverflowed = false;
  CHfcCriticalSection mEventQueueLock;
};
