/*
 * Receives from the instrument: Open builds a client, a port and a connection to the key's source,
 * and from then on the system calls MIDIReadProcStatic, which finds the object through the port's
 * reference and passes the packets to the framer. The framer is touched only under mMutex, which
 * the opening thread and the receive thread share. Close ends it all by disposing the client.
 */
#include "midilink/CoreMIDIIn.h"

#include "foundation/TQBException.h"
#include "midilink/CoreMIDIEndpoints.h"

using platform::MidiSystem;
using platform::kMidiOk;

IMIDIIn* MIDIInCreate() { return new CCoreMIDIIn(); }

CCoreMIDIIn::CCoreMIDIIn() { mMutex.Create(); }

CCoreMIDIIn::~CCoreMIDIIn() {
  // Close comes first because a read still in progress uses the mutex.
  Close();
  mMutex.Destroy();
}

void CCoreMIDIIn::AppendEnumDevices(std::vector<MIDIDevKey>* keys) { AppendInstrumentEndpoints(keys, true); }

bool CCoreMIDIIn::Open(const MIDIDevKey* key, IMIDIInCallback* callback, int32_t, int32_t) {
  Close();
  try {
    platform::MidiStatus status = MidiSystem().ClientCreate("MIDIClient", &mClient);
    if (status != kMidiOk) throw TQBMacOSException(status, "MIDIClientCreate");
    // Drops what an earlier connection left in the framer, before the new port can deliver
    // anything.
    mMutex.Lock();
    mFramer.Reset();
    mMutex.Unlock();
    platform::MidiRef port = 0;
    status = MidiSystem().InputPortCreate(mClient, "Input Port", &CCoreMIDIIn::MIDIReadProcStatic, this, &port);
    if (status != kMidiOk) throw TQBMacOSException(status, "MIDIInputPortCreate");
    mPort = port;
    mSource = EndpointOfKey(key);
    if (mSource == 0) return false;
    // Set before the source is connected, because packets can arrive on the receive thread from
    // that moment.
    mCallback = callback;
    status = MidiSystem().PortConnectSource(mPort, mSource, nullptr);
    if (status != kMidiOk) throw TQBMacOSException(status, "MIDIPortConnectSource");
    return true;
  } catch (const TQBException&) {
    return false;  // the half-made client goes with the next Close
  }
}

void CCoreMIDIIn::Close() {
  // Disposing the client waits for a read in progress, so the callback is
  // not called once this returns.
  if (mClient != 0) MidiSystem().ClientDispose(mClient);
  mClient = 0;
  mPort = 0;
  mSource = 0;
  mCallback = nullptr;
}

bool CCoreMIDIIn::IsOpen() { return mPort != 0 && mSource != 0; }

bool CCoreMIDIIn::Pending() {
  // Loaded once, so the port tested is also the port asked about.
  const platform::MidiRef port = mPort.load();
  return port != 0 && MidiSystem().InputPending(port);
}

void CCoreMIDIIn::MIDIReadProcStatic(const platform::MidiPacketList& packets, void* readRef, void*) {
  if (readRef != nullptr) static_cast<CCoreMIDIIn*>(readRef)->MIDIReadProc(packets);
}

void CCoreMIDIIn::MIDIReadProc(const platform::MidiPacketList& packets) {
  for (const platform::MidiPacket& packet : packets) {
    if (packet.data.empty()) continue;
    mMutex.Lock();
    mFramer.FramePacket(packet.data.data(), static_cast<uint32_t>(packet.data.size()), mCallback, this);
    mMutex.Unlock();
  }
  mMutex.Lock();
  // Runs once per list, after its last packet, even if every packet was empty.
  mFramer.EndOfList(mCallback, this);
  mMutex.Unlock();
}
