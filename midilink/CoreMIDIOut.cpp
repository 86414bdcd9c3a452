/*
 * Sends to the instrument: Open makes a client and an output port and takes the destination from
 * the key, after which short messages go out as one packet and long ones as a SysEx request that
 * completes on its own. SendLong makes that request look synchronous by waiting on mCompletion,
 * which Completion sets from the system's thread.
 */
#include "midilink/CoreMIDIOut.h"

#include "foundation/TQBException.h"
#include "midilink/CoreMIDIEndpoints.h"

using platform::MidiSystem;
using platform::kMidiOk;

IMIDIOut* MIDIOutCreate() { return new CoreMIDIOut(); }

CoreMIDIOut::~CoreMIDIOut() {
  Close();
  mCompletion.Destroy();
}

void CoreMIDIOut::AppendEnumDevices(std::vector<MIDIDevKey>* keys) { AppendInstrumentEndpoints(keys, false); }

bool CoreMIDIOut::Open(const MIDIDevKey* key, int32_t, int32_t) {
  Close();
  try {
    platform::MidiStatus status = MidiSystem().ClientCreate("MIDIClient", &mClient);
    if (status != kMidiOk) throw TQBMacOSException(status, "MIDIClientCreate");
    status = MidiSystem().OutputPortCreate(mClient, "Output Port", &mPort);
    if (status != kMidiOk) throw TQBMacOSException(status, "MIDIOutputPortCreate");
    mDestination = EndpointOfKey(key);
    if (mDestination == 0) return false;
    mCompletion.Create();
    mCompletion.Reset();
    return true;
  } catch (const TQBException&) {
    return false;  // the half-made client goes with the next Close
  }
}

void CoreMIDIOut::Close() {
  if (mClient != 0) MidiSystem().ClientDispose(mClient);
  mClient = 0;
  mPort = 0;
  mDestination = 0;
  mCompletion.Destroy();
}

bool CoreMIDIOut::IsOpen() { return mPort != 0 && mDestination != 0; }

bool CoreMIDIOut::SendShort(const void* bytes, uint32_t length) {
  if (mDestination == 0 || bytes == nullptr || length == 0) return false;
  platform::MidiPacketList list(1);
  const auto* b = static_cast<const uint8_t*>(bytes);
  list[0].data.assign(b, b + length);
  return MidiSystem().Send(mPort, mDestination, list) == kMidiOk;
}

bool CoreMIDIOut::SendLong(const void* bytes, uint32_t length, uint32_t timeoutMs) {
  if (mDestination == 0) return false;
  // Clears a signal left by an earlier transfer, which would end the wait below at once.
  mCompletion.Reset();
  // Lives on this stack frame, so the function must not return while the system can still reach
  // it.
  platform::MidiSysexRequest request;
  request.destination = mDestination;
  request.data = static_cast<const uint8_t*>(bytes);
  request.bytesToSend = length;
  request.completion = &CoreMIDIOut::Completion;
  request.completionRef = this;
  if (MidiSystem().SendSysex(&request) != kMidiOk) return false;
  bool inTime = mCompletion.Wait(timeoutMs);
  if (!inTime) {
    // Withdrawn, so that the system never reaches the request once it is gone.
    MidiSystem().CancelSysex(&request);
    // Read after the withdrawal, so a transfer that ended just past the time-out still counts and
    // its status decides.
    inTime = request.complete;
  }
  mCompletion.Reset();
  // A destination that vanished completes the request too, with a failure.
  return inTime && request.status == kMidiOk;
}

void CoreMIDIOut::Completion(platform::MidiSysexRequest* request) {
  // The request is read before the event is set, since the waiting thread may then return and the
  // request goes with it.
  if (request != nullptr && request->complete) {
    static_cast<CoreMIDIOut*>(request->completionRef)->mCompletion.Set();
  }
}
