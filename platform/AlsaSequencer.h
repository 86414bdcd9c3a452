#pragma once
// What the ALSA MIDI system asks of the sequencer, so that its threads can be
// checked against a stand-in where a machine has no sequencer. The real one
// is a client of the machine's sequencer, through the ALSA library.

#include <alsa/asoundlib.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/AlsaEndpointTable.h"

namespace platform {

class IAlsaSequencer {
public:
  virtual ~IAlsaSequencer() = default;

  // Our client's number.
  virtual int ClientId() = 0;
  // Every client's ports; what a sound card says of itself.
  virtual std::vector<AlsaPortInfo> ListPorts() = 0;
  virtual AlsaCardInfo CardInfo(int card) = 0;

  // A port of ours for receiving: its number, or a negative error.
  virtual int CreateInputPort(const std::string& name) = 0;
  virtual void DeletePort(int port) = 0;
  // Connects another client's port to one of ours: 0 or a negative error
  // (-EBUSY when they are connected already).
  virtual int ConnectFrom(int ourPort, int client, int port) = 0;
  // Undoes ConnectFrom: 0 or a negative error.
  virtual int DisconnectFrom(int ourPort, int client, int port) = 0;

  // Sends an event now from our own port: 0; -EAGAIN, sending nothing, when
  // the receiving client's queue has no room for it; another negative error
  // (-ENOENT, -ENXIO: no such port) otherwise.
  virtual int Send(const snd_seq_event_t& event, int client, int port) = 0;

  // The receive side, for one thread. Read gives the next event that has
  // arrived (valid until the next Read): 0, or -EAGAIN when there is none.
  // The system's announcements come from SND_SEQ_CLIENT_SYSTEM. Wait blocks
  // until an event may be there or Wake is called (from any thread).
  virtual int Read(const snd_seq_event_t** event) = 0;
  virtual void Wait() = 0;
  virtual void Wake() = 0;
  // Any thread: whether an event that has arrived may not have been given by
  // Read yet, or its reading may not have ended: the reading thread is not
  // at rest in Wait, or the sequencer holds input.
  virtual bool InputWaits() = 0;
};

// A new client of the machine's sequencer with the given name, whose own
// port hears the system's announcements; null, with the reason in why, when
// there is no sequencer.
std::unique_ptr<IAlsaSequencer> OpenAlsaSequencer(const char* name, std::string* why);

}  // namespace platform
