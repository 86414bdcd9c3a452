#pragma once
// The editor the plug-in effect hands to its host: the framework's VST editor
// window with the main window as its bottom layer. The effect makes it at its
// start, calls Initialize at once and Uninitialize at its end; between the two
// any thread may push MIDI into it (MidiIn) for the front panel to show.
// Everything else runs on the user-interface side: the host's editor calls and
// the idle tick, which hands the queued MIDI to the main window, reports host
// parameters to the listeners, idles every shown layer of the window and
// flushes the window's dirty rectangles once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/main/CParamListener.h"
#include "foundation/HfcCriticalSection.h"
#include "gui/HfcVstEditor.h"
#include "plugin/CMidiFifo.h"
#include "sections/IRemoteSynth.h"

class InertNoticeLayer;
class Z52407BackgroundLayer;

class Z5X47VstEditor : public CHfcVstEditor,
                       public Z52407::IRemoteSynthSink,
                       public Z52407::IRemoteSynthMIDISink {
public:
  // Entries of the MIDI ring; a push beyond them is dropped.
  static constexpr uint32_t kMidiRingSize = 1024;
  // Host parameters whose change marks the idle tick reports.
  static constexpr int kReportedParams = 4;

  // synth may be null: then no sink is advised.
  Z5X47VstEditor(AudioEffect* effect, Z52407::IRemoteSynth* synth);
  ~Z5X47VstEditor() override;

  // The ring, the sink, the editor's size, the product name and whether the
  // framework's own idle timer runs (not under the RTAS wrapper, whose host
  // idle calls drive the editor). Always true.
  virtual bool Initialize();
  // The sink goes and the ring with it: MidiIn answers false from now on.
  virtual bool Uninitialize();
  // The size of "Background_Base"; 0 x 0 without the picture.
  virtual void GetDefaultWindowSize(long* width, long* height);

  // Any thread: false when the ring is full (the event is lost) or when the
  // editor is outside Initialize..Uninitialize.
  bool MidiIn(unsigned char status, unsigned char data1, unsigned char data2);

  // How many entries wait for the next tick; 0 without the ring.
  uint32_t PendingMidi();

  // False for null; the same listener may be added twice.
  bool AddParamListener(CParamListener* listener);
  // The first entry equal to listener; nothing for null or an absent one.
  void RemoveParamListener(CParamListener* listener);
  // Reports the marked host parameters 0-3 to every listener.
  void DoUpdate();

  // The instrument's channel messages: the pages that follow them (a key
  // chased, a zone's note) show them on the next tick, which this brings.
  void OnRemoteSynthMIDIIn(Z52407::IRemoteSynth* synth, const void* bytes, uint32_t count) override;

  // The host's knob mode is ignored: the editor's knobs keep their own.
  int32_t setKnobMode(int32_t mode) override;

  // Builds the main layer; false, with nothing left behind, when the window
  // or the main layer could not be made.
  bool OnCreate() override;
  // Destroys the main layer once, then every layer still in the window.
  bool OnDestroy() override;
  // One idle tick.
  void OnIdle() override;

  Z52407BackgroundLayer* GetMainLayer() const { return mMainLayer; }
  // What the effect says while it stands back for another instance: a text,
  // read at the window's opening and on each tick, which the window shows
  // over the panel while it is not empty.
  void SetInertNotice(std::function<std::string()> notice) { mInertNotice = std::move(notice); }
  InertNoticeLayer* GetInertNoticeLayer() const { return mInertLayer; }
  // Marks host parameter 0-3 (or all four) for the next tick's report.
  // Nothing in the plug-in marks them: the main window shows no host values.
  void MarkParamChanged(int index);
  void MarkAllParamsChanged() { mAllParamsChanged = true; }

protected:
  // The main layer OnCreate builds (a test makes one of its own).
  virtual Z52407BackgroundLayer* MakeMainLayer();
  Z52407::IRemoteSynth* Synth() const { return mSynth; }

private:
  // Hands each listener the effect's value of host parameter index.
  void ReportParam(int index);
  // Opens, feeds or closes the inert notice as the effect says.
  void UpdateInertNotice();
  void CloseInertNotice();

  AudioEffect* mEffect;           // not owned
  Z52407::IRemoteSynth* mSynth;   // not owned; may be null
  bool mParamChanged[kReportedParams] = {};
  bool mAllParamsChanged = false;
  std::vector<CParamListener*> mParamListeners;  // not owned
  Z52407BackgroundLayer* mMainLayer = nullptr;   // owned from OnCreate to OnDestroy
  std::function<std::string()> mInertNotice;
  InertNoticeLayer* mInertLayer = nullptr;  // owned while shown
  uint32_t mLastIdleTime;
  // Made by Initialize, gone with Uninitialize. The guard keeps a pusher on
  // another thread from meeting a ring that is being made or deleted; the
  // tick holds it only to copy the entries out, never while it shows them.
  std::unique_ptr<CMidiFifo> mMidiFifo;
  CHfcCriticalSection mMidiFifoGuard;
  bool mInitialized = false;
};
