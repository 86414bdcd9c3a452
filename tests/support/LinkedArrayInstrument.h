#pragma once
// The MIDI link connected to a simulated instrument for the array sections:
// the drum-kit and arpeggio-pattern parameter changes the instrument sends
// are handed to receivers on the MIDI receive thread, as the remote-instrument
// object hands them to its sections. Build it on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "midilink/RemoteMIDIImpl.h"
#include "platform/ProgressWindow.h"
#include "tests/support/RecordingMIDICallback.h"
#include "tests/support/SimulatedInstrument.h"

class CLinkedArrayInstrument {
public:
  using DrumKitReceiver = std::function<void(uint32_t kit, uint32_t key, int32_t parameter, int32_t value)>;
  using ArpPatternReceiver =
      std::function<void(uint32_t pattern, int32_t parameter, uint32_t step, int32_t value)>;

  CLinkedArrayInstrument();
  ~CLinkedArrayInstrument();

  CSimulatedInstrument& Instrument() { return *mInstrument; }
  Z52407::IRemoteMIDI* Link() { return mLink.get(); }
  bool Connected() const { return mConnected; }
  void RouteDrumKits(DrumKitReceiver receiver);
  void RouteArpPatterns(ArpPatternReceiver receiver);
  // What the link reported, for waiting on the receive thread's work.
  const RecordingMIDICallback& Reports() const { return mRouter; }

private:
  class Router : public RecordingMIDICallback {
  public:
    int32_t OnRcvDrumkitParamChange(Z52407::IRemoteMIDI* link, uint32_t kit, uint32_t key,
                                    int32_t parameter, int32_t value) override;
    int32_t OnRcvArpPatternParamChange(Z52407::IRemoteMIDI* link, uint32_t pattern,
                                       int32_t parameter, uint32_t step, int32_t value,
                                       int32_t selector) override;
    std::mutex lock;
    DrumKitReceiver drumKits;
    ArpPatternReceiver arpPatterns;
  };

  platform::CHeadlessProgressPresenter mPresenter;
  Router mRouter;
  std::unique_ptr<CSimulatedInstrument> mInstrument;
  std::unique_ptr<CRemoteMIDIImpl> mLink;
  bool mConnected = false;
};
