#pragma once
// The plug-in's MIDI routing between the host's track, the editor and the
// instrument. Each direction has its own ring, so no party waits for another:
//
//  - host ring: filled by ProcessEvents, drained at the start of each
//    ProcessReplacing; every message leaves in the host's order through the
//    outbound ring, stamped with the block's start plus its frame offset, to
//    the microsecond, and bank selects and program changes choose sounds in
//    that same order;
//  - outbound ring: filled by the audio thread, drained by the worker thread,
//    which sends the messages to the instrument and hands program selections
//    to the message thread, holding back what follows a selection until the
//    message thread has applied it. The link sends by stamp, and the model
//    stamps its program change with the whole millisecond it is made in: a
//    selection waits until that millisecond reaches every stamp sent before
//    it, and what follows it is stamped no earlier than the whole
//    millisecond of its application, so the instrument hears everything in
//    the host's order;
//  - editor ring: filled by MidiInFromGUI, drained by the worker thread;
//  - shown ring (worker only): what the worker sent on, shown in the editor
//    at its first look once it is due. A resting editor starts drawing the
//    moment it hears of a message, and its drawing, woken by the worker,
//    tends to run on the worker's processor, where the link's sending thread
//    waits for the message's time: heard of sooner, the first note after a
//    rest would wait for the editor's first drawing, several milliseconds;
//  - instrument ring: filled by OnRTMIDIIn on the MIDI receive thread while the
//    instrument's MIDI is to reach the host, drained at the end of each
//    ProcessReplacing into the host's MIDI events.
//
// Threads. The audio thread never allocates, never takes a lock and never
// waits: it reads the instrument's state from atomics the message thread
// publishes (PublishState, on the instrument's notices and its sections'
// changes), keeps the bank-select state and the note counters in atomics,
// and hands everything else on through rings made whole at construction.
// Its one system call: a block that hands the worker something (a message
// in the outbound ring, or NoteWork) while the worker rests ends the rest
// with one non-blocking wake, once per rest. The worker
//  - rests, sleeping until woken, whenever nothing is due by a clock: while
//    the host plays on without MIDI (for the active time, kActiveMs, after
//    the last block that brought MIDI), when its blocks stopped without its
//    saying so (none for kRestMs), and while it does not process;
//  - while MIDI flows, keeps in step with the host's blocks: each block
//    notes the real time it ended, the worker learns the blocks' period from
//    them and sleeps until kAfterBlockMicros after the next one is due, so
//    what a block hands on is looked at within a fraction of a millisecond
//    without a wake from the audio thread (no more often than every
//    kPollMicros; every kPollMicros until the period is known and while a
//    block is late; every kRestMs without the instrument, whose link takes
//    nothing);
//  - looks every kPollMicros while something waits to be sent: a selection
//    for its millisecond, or what the link refused while the instrument is
//    there (without it, the instrument's coming wakes the worker);
//  - looks kPollMicros after the due time of a message it sent on and has
//    not shown yet.
// Its rhythm is real time whatever clock a test installs (a polling rate of
// the clock, platform/Clock.h). Other threads wake it at once: the host
// starting or stopping to process, the editor's MIDI, an applied selection,
// the instrument's connection and Stop. The host-bound events are allocated
// once.
//
// Use by the effect: construct it with the effect as its port; Start on the
// dispatcher's owner thread once the remote-instrument object exists, and make
// the router that object's real-time sink (SetRTMIDISink(&router)), or forward
// the effect's own sink calls to it; forward processEvents, process,
// processReplacing, setBypass and setSampleRate; tell SetProcessing when the
// host starts and stops processing (resume and suspend, start and stop
// process); call OnModeChanged from the mode notice and PublishState from
// the other notices of the instrument, its connection's among them; hand the
// editor's MIDI to MidiInFromGUI. At tear-down: SetRTMIDISink(null)
// (it waits for a call in flight), then Stop, before the remote-instrument
// object or the dispatcher goes. The router must outlive the dispatcher (work
// queued there names it).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "foundation/AsyncDispatch.h"
#include "foundation/XThread.h"
#include "platform/Vst2Abi.h"
#include "platform/WakeEvent.h"
#include "plugin/CHeldControllers.h"
#include "plugin/CHeldNoteOffs.h"
#include "plugin/CMidiFifo.h"
#include "plugin/CSpscRing.h"
#include "model/ISectionSink.h"
#include "sections/IRemoteSynth.h"

// What the router needs of the effect that owns it.
class IPluginMidiPort {
public:
  virtual ~IPluginMidiPort() = default;
  // Audio thread: hands instrument MIDI to the host (the host callback's
  // process-events call). The list is the router's and valid during the call.
  virtual void SendEventsToHost(platform::vst2::VstEvents* events) = 0;
  // Any thread: shows a message in the editor (its MidiIn); nothing while
  // there is no editor. The router's worker calls it for a message it sent
  // on once the message is due.
  virtual void ShowInEditor(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Worker thread, at each of its looks (after each block while MIDI flows,
  // after NoteWork at rest): the port hands on what the audio thread left for
  // it, so that nothing else has to look on a timer of its own.
  virtual void OnWorkerPass() = 0;
};

class CPluginMidiRouter : public Z52407::IRTMIDISink,
                          public IAsyncDispatchHandler,
                          private Z52407::ISectionSink,
                          private IXThreadProc {
public:
  static constexpr uint32_t kRingCapacity = 1024;
  static constexpr int32_t kChannels = 16;
  // Rows of the note counters: one per MIDI channel and one more that only
  // NoteOn and NoteOff reach.
  static constexpr int32_t kNoteRows = 17;
  // How often the worker looks at most while MIDI flows; how long after a
  // block's due end it looks; how long after the host's last MIDI it keeps
  // in step with every block; how long without blocks it takes them for
  // stopped, and how often it looks while MIDI flows without the
  // instrument. Half a millisecond: a note waits for a look half that long
  // on average, and what follows the look (the link's thread and the MIDI
  // system's) takes a few tenths more, so a note reaches the instrument
  // within the millisecond; a look in step with the blocks comes sooner.
  static constexpr uint32_t kPollMicros = 500;
  static constexpr uint32_t kAfterBlockMicros = 100;
  static constexpr uint32_t kActiveMs = 3000;
  static constexpr uint32_t kRestMs = 50;
  // Slots of the host and outbound rings kept for note-offs: a full ring
  // refuses other messages first, so no note hangs for a lost note-off.
  // A controller's value that finds no room waits in a table instead, where a
  // later value of the same controller replaces it, and goes on once there is
  // room: the last value always reaches the instrument.
  static constexpr uint32_t kNoteOffReserve = 128;

  // activeMs: how long after the host's last MIDI the worker keeps in step
  // with its blocks before it rests.
  explicit CPluginMidiRouter(IPluginMidiPort& port, uint32_t activeMs = kActiveMs);
  CPluginMidiRouter(const CPluginMidiRouter&) = delete;
  CPluginMidiRouter& operator=(const CPluginMidiRouter&) = delete;
  ~CPluginMidiRouter() override;  // stops first

  // On the dispatcher's owner thread: reads the instrument's state, follows
  // the changes of its global section and multi edit buffer, and starts the
  // worker. synth and dispatch may be null (no model: host MIDI is dropped,
  // editor MIDI is only shown). False when the worker could not start.
  bool Start(Z52407::IRemoteSynth* synth, IAsyncDispatch* dispatch);
  // On the same thread: stops the worker, stops following the sections and
  // forgets the model; selections not yet applied are dropped. Safe to call
  // twice.
  void Stop();

  // --- Message thread ---
  // The instrument changed mode: modes 0 and 2 forget the single modes' bank
  // select, mode 4 every track's; then the state is read again.
  void OnModeChanged(int32_t mode);
  // Reads mode, global channel, bank map, track channels, the current
  // multi track and whether the instrument is connected from the model and
  // publishes them to the other threads.
  void PublishState();

  // --- Host calls ---
  // Queues the MIDI events of the list for the next block; answers 1.
  int32_t ProcessEvents(const platform::vst2::VstEvents* events);
  // The host starts (true) or has stopped (false) calling the audio thread's
  // entries; the worker looks on its own only in between.
  void SetProcessing(bool on);
  bool Processing() const { return mProcessing.load(std::memory_order_acquire); }
  // While the host's own program or bank waits to reach the instrument (a
  // connection or a transmission first), the host's controller values are
  // held, the last of each: sent before it, they would be put back by the
  // sound the host chose before them. Released, they follow it. Any thread.
  void HoldHostControllers(bool hold);
  // Something the port hands on at the worker's look waits (a parameter the
  // host set): the worker's next look finds it, and a resting worker is
  // woken for it. Any thread, the audio thread among them.
  void NoteWork();
  // The accumulating process call: only starts a new block time.
  void Process();
  // Starts a new block, sends the queued host MIDI on, writes silence into
  // output channels 0 and 1, and hands the instrument's MIDI to the host.
  void ProcessReplacing(float** outputs, int32_t frames);
  void SetBypass(bool on) { mBypass.store(on, std::memory_order_release); }
  bool GetBypass() const { return mBypass.load(std::memory_order_acquire); }
  // Rates that are not finite or below 1 Hz leave frame offsets out of the
  // time stamps.
  void SetSampleRate(float rate) { mSampleRate.store(rate, std::memory_order_release); }

  // --- Editor (main thread) ---
  // Queues a message for the instrument and wakes the worker.
  void MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2);

  // --- Z52407::IRTMIDISink ---
  void OnRTMIDIIn(int64_t timeMicroseconds, const void* bytes, uint32_t count) override;
  void SetMIDIOUTtoDAW(bool on) override { mMidiOutToHost.store(on, std::memory_order_release); }
  void SetAudioOutCh(int32_t channel) override { mAudioOutCh.store(channel, std::memory_order_release); }
  bool GetMIDIOUTtoDAW() const { return mMidiOutToHost.load(std::memory_order_acquire); }
  int32_t GetAudioOutCh() const { return mAudioOutCh.load(std::memory_order_acquire); }

  // --- Direct ring and counter access (nothing in the plug-in calls these) ---
  void MidiInFromMaster(uint8_t status, uint8_t data1, uint8_t data2, uint32_t frame);
  void MidiInFromTarget(uint8_t status, uint8_t data1, uint8_t data2);
  // Rows 0-16 and notes 0-127; anything else is ignored.
  void NoteOn(int32_t row, int32_t note, int32_t velocity, int32_t frame);
  void NoteOff(int32_t row, int32_t note, int32_t frame);
  // The sum of a note's counters over the rows whose bit (0-16) is set.
  int32_t GetNoteInfo(int32_t note, uint32_t rowMask) const;
  // A bank-select pair: MSB in the high byte, LSB in the low; 0xFF none.
  uint16_t GetBankSelect(int32_t track) const;
  // The start of the current block in microseconds.
  int64_t GetBlockTime() const { return mBlockTime.load(std::memory_order_acquire); }
  // When the host's last block ended, in real microseconds of the steady
  // clock; 0 before the first.
  int64_t GetLastBlockEnd() const { return mBlockEnd.load(std::memory_order_acquire); }
  // True when everything the audio thread handed on has been sent and every
  // selection applied.
  bool Idle() const;
  // True while the worker rests: it sleeps until something wakes it.
  bool Resting() const { return mResting.load(std::memory_order_acquire); }
  // Host and instrument messages lost so far: a full ring, or a link that
  // refused them (it takes none while it transfers); a controller's value
  // counts once a later value replaced it. Note-offs the link refused are
  // held and sent once it takes messages again, so they never count.
  uint64_t Dropped() const { return mDropped.load(std::memory_order_relaxed); }
  // True while program selections wait for the message thread, holding back
  // what the host sent after them.
  bool SelectionsPending() const {
    return mSelectionsHanded.load(std::memory_order_acquire) != mSelectionsApplied.load(std::memory_order_acquire);
  }

  // --- IAsyncDispatchHandler (message thread) ---
  void OnAsyncTimer(int32_t) override {}
  void OnAsyncEvent(int32_t type, int32_t param) override;

private:
  // --- Z52407::ISectionSink (message thread): the channels and the bank map
  // the audio thread routes by are published again at each change.
  void OnSectionReinitialized(Z52407::ISection*) override { PublishState(); }
  void OnSectionParamPropsChanged(Z52407::ISection*, int32_t) override {}
  void OnSectionParamChanged(Z52407::ISection*, int32_t) override { PublishState(); }
  // The sections followed (Start to Stop; message thread).
  void FollowSections(bool on);

  struct SState;
  // A message for the instrument, or a program selection (kind kSelection:
  // status = track + 1 or 0, data1 = bank, data2 = program), in host order.
  struct SOutbound {
    int64_t time;
    uint8_t kind;
    uint8_t status, data1, data2;
  };

  int ThreadProc() override;
  void Wake();
  // Audio thread (and NoteWork's callers): ends the worker's rest, when it
  // rests, after something was handed to it.
  void WakeIfResting();
  // Worker: how long to wait before the next look; kForever to rest.
  uint64_t NextLookMicros();
  // Worker: the same, by the host's blocks alone.
  uint64_t NextLookForBlocks(int64_t now, bool connected) const;
  // Worker: sleeps until woken, unless something was handed on meanwhile.
  void Rest();
  // Worker: takes in the blocks that came since the last look.
  void FollowBlocks(int64_t now);
  void StartBlock();
  // Audio thread: the block ended; the worker looks in step with these.
  void EndBlock();
  void DrainHostRing(int32_t frames);
  void DrainEditorRing();
  void DrainInstrumentRing();
  void ApplySelections();
  // Worker: sends what the audio thread handed on, up to a selection that
  // must wait.
  void DrainOutbound();
  // Handles one host event; false ends the pass.
  bool RouteHostEvent(const tagMidiData& event, const SState& state, int32_t frames, float factor);
  void Forward(uint8_t status, uint8_t data1, uint8_t data2, int64_t time, eChgSource source);
  // Sends a host message on; false when the link refused it.
  bool SendHostMessage(uint8_t status, uint8_t data1, uint8_t data2, int64_t time);
  // Worker: a host message for the instrument; a note-off or a controller's
  // value is held while the link refuses it, a controller's value also while
  // the host's program waits.
  void SendOrHold(uint8_t status, uint8_t data1, uint8_t data2, int64_t time);
  void ReleaseNoteOffs();
  // Worker: shows a message sent on at the first look once the clock has
  // reached its stamp, after those before it; ShowDue shows those whose time
  // has come.
  void ShowWhenDue(uint8_t status, uint8_t data1, uint8_t data2, int64_t time);
  void ShowDue();
  void StoreBankSelect(int32_t track, uint8_t controller, uint8_t value);
  void CountNote(int32_t row, uint8_t status, uint8_t note, uint8_t velocity);
  void QueueSelection(int32_t track, uint8_t bank, uint8_t program, int64_t time);
  // Pushes into a host-side ring, keeping the reserve for note-offs; counts
  // what does not fit.
  template <class T>
  void PushHostSide(CSpscRing<T>& ring, const T& item, uint8_t status, uint8_t velocity);
  template <class T>
  static bool HasRoom(const CSpscRing<T>& ring, uint8_t status, uint8_t velocity);
  SState ReadState() const;

  IPluginMidiPort& mPort;
  std::atomic<Z52407::IRemoteSynth*> mSynth{nullptr};
  std::atomic<IAsyncDispatch*> mDispatch{nullptr};  // set and cleared on the message thread
  // The sections followed; message thread only.
  Z52407::ISection* mGlobalSection = nullptr;
  Z52407::ISection* mMultiSection = nullptr;

  CSpscRing<tagMidiData> mHostRing{kRingCapacity};
  CMidiFifo mEditorRing{kRingCapacity};
  CSpscRing<tagMidiData> mInstrumentRing{kRingCapacity};
  CSpscRing<SOutbound> mOutbound{kRingCapacity};
  // Controllers' values the host ring had no room for (filled with the host
  // ring, released once it is empty), and those the link refused (worker only).
  CHeldControllers mHostHeld;
  CHeldControllers mLinkHeld;
  CHeldNoteOffs mLinkNoteOffs;  // worker only
  // Messages sent on and not yet due, to show in the editor (worker only;
  // kind unused).
  CSpscRing<SOutbound> mToShow{kRingCapacity};
  // Program selections from the worker for the message thread:
  // status = track + 1 (0: the current sound of the single modes), data1 = bank
  // (0xFF: keep the current bank), data2 = program.
  CMidiFifo mSelections{256};
  // Selections handed to the message thread and applied there; the worker
  // sends nothing more while they differ.
  std::atomic<uint32_t> mSelectionsHanded{0};
  std::atomic<uint32_t> mSelectionsApplied{0};
  // The latest stamp the worker sent on; worker only.
  int64_t mLastSentStamp = INT64_MIN;
  // Worker only: selections were handed and not yet seen applied, and the
  // earliest stamp of what follows the last one applied.
  bool mAwaitingSelections = false;
  int64_t mAfterSelectionStamp = INT64_MIN;
  // Blocks the host processed and the real time the last one ended (audio
  // thread, in microseconds of the steady clock); the count the worker last
  // saw, the end of that block (or the host's start), whether it was a
  // block's, and the blocks' period learnt from them, 0 while unknown (worker
  // only).
  std::atomic<uint32_t> mBlocks{0};
  std::atomic<int64_t> mBlockEnd{0};
  uint32_t mBlocksSeen = 0;
  int64_t mSeenEnd = 0;
  bool mSeenIsBlock = false;
  int64_t mBlockPeriod = 0;
  // Blocks that brought host MIDI (audio thread), the count the worker last
  // saw, and when it last saw them come (worker only).
  std::atomic<uint32_t> mBlocksWithMidi{0};
  uint32_t mBlocksWithMidiSeen = 0;
  int64_t mActiveSince = INT64_MIN / 2;
  const int64_t mActiveMicros;
  // NoteWork's calls, and the count at the worker's last look (worker only).
  std::atomic<uint32_t> mWorkNoted{0};
  uint32_t mWorkNotedSeen = 0;
  // The worker rests, or is about to: whoever hands it something ends the
  // rest (and clears this) once.
  std::atomic<bool> mResting{false};
  // The instrument's link takes messages (published by the message thread).
  std::atomic<bool> mConnected{false};
  // The host's controllers wait for its program or bank (HoldHostControllers).
  std::atomic<bool> mHoldControllers{false};
  // The host calls the audio thread's entries, and has started to since the
  // worker last looked.
  std::atomic<bool> mProcessing{true};
  std::atomic<bool> mStarted{false};

  // The instrument's state as the message thread last read it. Values that are
  // used together share one word; the track channels (a byte each, 0xFF none)
  // fill two more.
  std::atomic<uint64_t> mStateWord{0};
  std::atomic<uint64_t> mTrackChannels[2];

  std::atomic<uint16_t> mBankSelect[kChannels];
  std::atomic<int32_t> mNotes[kNoteRows][128];

  std::atomic<uint64_t> mDropped{0};
  std::atomic<bool> mBypass{false};
  std::atomic<bool> mMidiOutToHost{false};
  std::atomic<int32_t> mAudioOutCh{0};
  std::atomic<float> mSampleRate{44100.0f};
  std::atomic<int64_t> mBlockTime{0};
  // The stamp of the last host message sent on; audio thread only.
  int64_t mLastHostStamp = INT64_MIN;

  // Host-bound events, made once: the list and one record per ring slot.
  std::unique_ptr<uint8_t[]> mHostEventList;
  std::unique_ptr<platform::vst2::VstMidiEvent[]> mHostEvents;

  // Ends the worker's wait: a block or NoteWork that ends its rest, the
  // host's start, the editor's messages, an applied selection, the
  // connection and Stop.
  platform::CWakeEvent mWake;
  XThread mWorker;
  std::atomic<bool> mRunning{false};
};
