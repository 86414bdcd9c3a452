#pragma once
// The MIDI link connected to a simulated instrument, for section tests end to
// end. Parameter changes the instrument sends are routed by their mode byte to
// a receiver, on the MIDI receive thread, as the remote-instrument object will
// route them to its sections. Build it on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "midilink/RemoteMIDIImpl.h"
#include "platform/ProgressWindow.h"
#include "tests/support/RecordingMIDICallback.h"
#include "tests/support/SimulatedInstrument.h"

class CLinkedInstrument {
public:
  // Receives (id, value) of a parameter change on the MIDI receive thread.
  using Receiver = std::function<void(int32_t id, int32_t value)>;
  // Receives a channel message's bytes on the MIDI receive thread.
  using ShortReceiver = std::function<void(const uint8_t* bytes, uint32_t length)>;

  CLinkedInstrument();
  ~CLinkedInstrument();

  CSimulatedInstrument& Instrument() { return *mInstrument; }
  Z52407::IRemoteMIDI* Link() { return mLink.get(); }
  bool Connected() const { return mConnected; }
  // Routes the changes of one mode byte; set before the instrument sends them.
  void Route(uint8_t mode, Receiver receiver);
  // Routes the channel messages the instrument sends.
  void RouteShort(ShortReceiver receiver);
  // How many parameter changes the instrument has received so far.
  size_t ParamChangesReceived() const;
  // Waits until the link has reported count parameter changes in all.
  bool WaitForReported(size_t count);

private:
  class Router : public RecordingMIDICallback {
  public:
    int32_t OnRcvParamChange(Z52407::IRemoteMIDI* link, uint8_t kind, int32_t id,
                             int32_t value) override;
    int32_t OnRcvShortMsg(Z52407::IRemoteMIDI* link, int64_t time, const void* bytes,
                          uint32_t length, eChgSource source) override;
    std::mutex lock;
    std::map<uint8_t, Receiver> routes;
    ShortReceiver shortRoute;
  };

  platform::CHeadlessProgressPresenter mPresenter;
  Router mRouter;
  std::unique_ptr<CSimulatedInstrument> mInstrument;
  std::unique_ptr<CRemoteMIDIImpl> mLink;
  bool mConnected = false;
};
