/*
 * Simulates a MIDI system inside the process: devices with endpoints, clients with ports, and
 * wires whose speed can be limited. What a device sends is queued with a due time, and the receive
 * thread hands what is due to the connected input ports' procedures; what the host sends is queued
 * likewise, and the transmit thread hands it to the device's receiver. One mutex guards the tables
 * and the queues, and it is let go while a procedure, receiver or completion runs, so that these
 * may call back in. The in-flight fields and the changed condition let calls that take something
 * away wait until it is out of use.
 */
#include "platform/VirtualMidi.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/MidiNotices.h"
#include "platform/MidiUniqueIds.h"
#include "platform/MidiSystemThreads.h"

namespace platform {
namespace {

constexpr size_t kLargestPacket = 65535;  // a packet's length is 16 bits
constexpr size_t kLargestList = 65536;    // bytes gathered into one packet list

// With a limited rate a packet holds one millisecond's worth: 3125 bytes a second give 3125 / 1000
// = 3 bytes. Below 1000 the division gives 0, and the floor of 1 keeps the loop that steps by the
// cap moving. maxPacketBytes can lower the result but not raise it; 0 switches either limit off.
size_t PacketCap(const VirtualMidiPacing& pacing) {
  size_t cap = kLargestPacket;
  if (pacing.bytesPerSecond != 0) {
    cap = std::max<size_t>(1, pacing.bytesPerSecond / 1000);  // one millisecond's bytes
  }
  if (pacing.maxPacketBytes != 0) {
    cap = std::min<size_t>(cap, pacing.maxPacketBytes);
  }
  return cap;
}

// What names an endpoint, for its unique id.
std::string DeviceIdKey(const VirtualMidiDeviceSpec& d, bool source) {
  // A name that is there goes in as = and its text, a missing one as -, so an empty name and no
  // name give different keys. The NUL after each part keeps the names ab and c apart from a and
  // bc.
  std::string key = source ? "virtual source" : "virtual destination";
  for (const auto* part : {&d.name, source ? &d.sourceName : &d.destinationName}) {
    key += part->has_value() ? '=' + **part : std::string(1, '-');
    key += '\0';
  }
  return key;
}

// The time the bytes take on the wire, rounded down: 3 bytes at 3125 bytes a second take 960
// microseconds. A rate of 0 means no limit and costs no time.
uint64_t WireMicros(const VirtualMidiPacing& pacing, size_t bytes) {
  return pacing.bytesPerSecond == 0 ? 0 : bytes * 1000000ull / pacing.bytesPerSecond;
}

}  // namespace

// Shared by the owner's CVirtualMidiDevice and the system's device list, so it outlives an
// unplugging for as long as the owner or a working thread still holds it. Its changing fields are
// read and written under the system's mutex.
struct CVirtualMidiDevice::State {
  // Device to host: one packet list, or the marker that unplugs the device.
  struct RxJob {
    uint64_t due = 0;
    MidiPacketList packets;
    bool alone = false;    // delivered as its own packet list
    bool removal = false;  // unplug the device here
  };

  // Host to device: one short packet, or the next chunk of a SysEx request.
  struct TxJob {
    uint64_t due = 0;
    std::vector<uint8_t> bytes;
    // Null for a short packet, whose data is in bytes. A request stays the sender's own memory and
    // is read from there chunk by chunk, so it must stay valid until it is completed or cancelled.
    MidiSysexRequest* sysex = nullptr;
    size_t chunk = 0;  // bytes of the request that go out at due
  };

  // 0 stands for an endpoint the device does not have; lookups have to rule it out before they
  // compare.
  MidiRef device = 0, entity = 0, source = 0, destination = 0;
  int32_t sourceId = 0, destinationId = 0;  // unique ids
  VirtualMidiDeviceSpec description;
  bool removed = false;
  bool inSysex = false;  // an unterminated SysEx goes on in the next Send
  // When the last byte queued so far will have crossed the wire. The two directions are timed
  // apart, so traffic one way does not delay the other.
  uint64_t rxBusyUntil = 0;
  uint64_t txBusyUntil = 0;
  std::deque<RxJob> rx;
  std::deque<TxJob> tx;
  Receiver receiver;
};

using State = CVirtualMidiDevice::State;
using RxJob = State::RxJob;
using TxJob = State::TxJob;

struct VirtualMidi::Impl {
  struct Port {
    MidiRef client = 0;
    bool input = false;
    MidiReadProc proc = nullptr;
    void* readRef = nullptr;
    std::map<MidiRef, void*> sources;  // connected source -> connection reference
  };

  // Guards all the fields below except threads, and the State of every device. It is not
  // recursive: the helpers that take no lock themselves expect the caller to hold it.
  std::mutex mutex;
  // rxWake and txWake wake the receive and the transmit thread for new work or a stop; changed
  // wakes callers that wait for something to be delivered, completed or let go.
  std::condition_variable rxWake, txWake, changed;
  // Starts at 1, so that 0 can mean no object. Devices, entities, endpoints, clients and ports
  // draw from this one counter, so a reference names one object whatever its kind.
  MidiRef nextRef = 1;
  std::vector<std::shared_ptr<State>> devices;  // plugged in, in order
  std::map<MidiRef, std::string> clients;
  CMidiNotices notices;
  CMidiUniqueIds uniqueIds;
  std::map<MidiRef, Port> ports;
  std::vector<MidiSysexRequest*> failed;  // to complete with kMidiErrObjectRemoved
  MidiRef rxPortInFlight = 0;
  // The ports the packet list in the receive thread's hands is still to
  // reach, the one in flight included.
  std::vector<MidiRef> rxPortsToReach;
  // Compared by address only, to tell whether a device's receiver is being called; null when none
  // is.
  const State* txDeviceInFlight = nullptr;
  MidiSysexRequest* txRequestInFlight = nullptr;
  // The request whose outcome is being written and whose completion is being called, outside the
  // lock. It is in no queue by then, so this field is what tells waiting callers that it is still
  // in use.
  MidiSysexRequest* completing = nullptr;
  bool stop = false;
  // Last, so that the threads end before what they use goes.
  CMidiSystemThreads threads{{[this] { SetStop(false); }, [this] { RxLoop(); }, [this] { TxLoop(); },
                              [this] { SetStop(true); }}};

  void SetStop(bool value) {
    {
      // Set under the lock, so a thread that has just tested stop cannot miss the wake-up before
      // it begins to wait.
      std::lock_guard<std::mutex> lock(mutex);
      stop = value;
    }
    rxWake.notify_all();
    txWake.notify_all();
  }

  // Once nothing uses the system, its threads end.
  void EndWhenUnused() {
    // The test takes the mutex itself, so callers must have let go of it first, as Remove and
    // ClientDispose do.
    threads.EndWhenUnused([this] {
      std::lock_guard<std::mutex> lock(mutex);
      return clients.empty() && devices.empty();
    });
  }

  MidiRef NewRef() { return nextRef++; }

  std::shared_ptr<State> DeviceOf(MidiRef ref, bool (*match)(const State&, MidiRef)) {
    for (auto& d : devices) {
      if (match(*d, ref)) return d;
    }
    return nullptr;
  }
  std::shared_ptr<State> BySource(MidiRef ref) {
    // Without the test for 0, a reference of 0 would match the first device that has no source.
    return DeviceOf(ref, [](const State& s, MidiRef r) { return r != 0 && s.source == r; });
  }
  std::shared_ptr<State> ByDestination(MidiRef ref) {
    return DeviceOf(ref, [](const State& s, MidiRef r) { return r != 0 && s.destination == r; });
  }

  // Sets the size and time of a request's next chunk; SendSysex calls it for the first one and
  // TxLoop for the others. With 10 bytes to send at 3125 bytes a second the cap is 3, so the
  // chunks are 3, 3, 3 and 1 bytes, and a full one is due 960 microseconds after the wire is free.
  void ScheduleTxChunk(State& d, TxJob& job) {
    job.chunk = std::min<size_t>(job.sysex->bytesToSend, PacketCap(d.description.pacing));
    job.due = std::max(MonotonicMicros(), d.txBusyUntil) + WireMicros(d.description.pacing, job.chunk);
    d.txBusyUntil = job.due;
  }

  // Queues one job, due when its last byte has crossed the wire. The wire starts on it at the
  // latest of now, notBefore and the end of the job before, so due times within a queue do not go
  // backwards. At 3125 bytes a second, two 3-byte jobs queued at 1000 are due at 1960 and 2920.
  void QueueRx(State& d, MidiPacketList packets, bool alone, uint64_t notBefore) {
    size_t bytes = 0;
    for (const auto& p : packets) bytes += p.data.size();
    RxJob job;
    job.due = std::max({MonotonicMicros(), notBefore, d.rxBusyUntil}) + WireMicros(d.description.pacing, bytes);
    d.rxBusyUntil = job.due;
    job.packets = std::move(packets);
    job.alone = alone;
    d.rx.push_back(std::move(job));
    rxWake.notify_all();
  }

  // Unplugs under the lock; the caller waits for an in-flight receiver.
  void Unplug(const std::shared_ptr<State>& d) {
    // A device can be unplugged by its marker and then again by its owner's Remove; the second
    // time must not release the ids or report the change again.
    if (d->removed) return;
    d->removed = true;
    // Takes the device out of the list, so d must be a pointer held outside it: a reference to the
    // list's own element would change under the steps below.
    devices.erase(std::remove(devices.begin(), devices.end(), d), devices.end());
    for (auto& job : d->tx) {
      // The request in the receiver's hands is ended by the transmit thread.
      if (job.sysex != nullptr && job.sysex != txRequestInFlight) failed.push_back(job.sysex);
    }
    d->tx.clear();
    d->rx.clear();
    for (auto& [ref, port] : ports) {
      port.sources.erase(d->source);
    }
    uniqueIds.Release(d->sourceId);
    uniqueIds.Release(d->destinationId);
    notices.Notify();
    // The requests put in failed are completed by the transmit thread, which may be asleep with no
    // job due.
    txWake.notify_all();
    changed.notify_all();
  }

  void Remove(const std::shared_ptr<State>& d) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      Unplug(d);
      // The wait keeps the owner from going away while its receiver runs. A receiver that removes
      // its own device is on the transmit thread and would wait for itself, so it goes on at once.
      if (!threads.OnTransmitThread()) {
        changed.wait(lock, [&] { return txDeviceInFlight != d.get(); });
      }
      d->receiver = nullptr;
    }
    EndWhenUnused();
  }

  template <typename Queue>
  std::shared_ptr<State> Earliest(Queue State::*queue) {
    // Looks at the front of each queue only, since a device's jobs leave in order. On equal due
    // times the device plugged in first wins. The shared pointer keeps the state alive while the
    // caller works without the lock.
    std::shared_ptr<State> best;
    for (auto& d : devices) {
      auto& q = (*d).*queue;
      if (!q.empty() && (!best || q.front().due < ((*best).*queue).front().due)) best = d;
    }
    return best;
  }

  void RxLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stop) {
      std::shared_ptr<State> d = Earliest(&State::rx);
      if (!d) {
        rxWake.wait(lock);
        continue;
      }
      if (d->rx.front().due > MonotonicMicros()) {
        // A wake-up may come early or for another device's new job, so the loop starts over and
        // picks the earliest job afresh.
        WaitOnceUntilMicros(rxWake, lock, d->rx.front().due);
        continue;
      }
      if (d->rx.front().removal) {
        Unplug(d);  // its receiver is dropped by the owner's Remove or destruction
        continue;
      }
      MidiPacketList list;
      size_t bytes = 0;
      uint64_t now = MonotonicMicros();
      // Gathers the device's due jobs into one list. The size is tested before a job is added, so
      // the last one may take the list past kLargestList. A job marked alone joins only an empty
      // list and ends it; a removal marker is left for the next round, after what was sent before
      // it has been delivered.
      while (!d->rx.empty() && d->rx.front().due <= now && !d->rx.front().removal &&
             bytes < kLargestList && (list.empty() || !d->rx.front().alone)) {
        RxJob& job = d->rx.front();
        // Read before pop_front, which destroys the job that the reference points to.
        bool alone = job.alone;
        for (auto& p : job.packets) {
          bytes += p.data.size();
          list.push_back(std::move(p));
        }
        d->rx.pop_front();
        if (alone) break;
      }
      // Stamped as it reaches the host; 0 would read as "now" to a receiver.
      const int64_t arrival = static_cast<int64_t>(std::max<uint64_t>(1, MonotonicMicros()));
      for (auto& p : list) p.timeStamp = arrival;
      MidiRef source = d->source;
      // Only references are kept, because a procedure may close or disconnect ports while the lock
      // is let go. Each port is looked up again just before its turn, and one that has gone or
      // lost the source is passed over.
      std::vector<MidiRef> targets;
      for (auto& [ref, port] : ports) {
        if (port.input && port.sources.count(source) != 0) targets.push_back(ref);
      }
      rxPortsToReach = targets;
      for (MidiRef ref : targets) {
        auto it = ports.find(ref);
        if (it != ports.end() && it->second.sources.count(source) != 0) {
          MidiReadProc proc = it->second.proc;
          void* readRef = it->second.readRef;
          void* connRef = it->second.sources[source];
          // Tells ClientDispose and PortDisconnectSource that this port's procedure is running.
          // The lock is held from the return of one procedure to the call of the next, so Idle
          // cannot see a false gap between two ports.
          rxPortInFlight = ref;
          lock.unlock();
          proc(list, readRef, connRef);
          lock.lock();
          rxPortInFlight = 0;
        }
        // Taken off only after its procedure has returned, so InputPending answers true until
        // then.
        std::erase(rxPortsToReach, ref);
      }
      changed.notify_all();
    }
  }

  // Expects the lock held and returns with it held. The request is not touched after its
  // completion has been called, so the completion may free or reuse it.
  void Complete(std::unique_lock<std::mutex>& lock, MidiSysexRequest* request, MidiStatus status) {
    completing = request;
    lock.unlock();
    request->status = status;
    request->complete = true;
    if (request->completion != nullptr) request->completion(request);
    lock.lock();
    completing = nullptr;
    changed.notify_all();
  }

  void TxLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    // A request ended by a removal is completed before the thread ends.
    while (!stop || !failed.empty()) {
      // Goes ahead of the queues and takes one request at a time, because Complete lets go of the
      // lock and the list may change meanwhile.
      if (!failed.empty()) {
        MidiSysexRequest* request = failed.front();
        failed.erase(failed.begin());
        Complete(lock, request, kMidiErrObjectRemoved);
        continue;
      }
      std::shared_ptr<State> d = Earliest(&State::tx);
      if (!d) {
        txWake.wait(lock);
        continue;
      }
      TxJob& job = d->tx.front();
      if (job.due > MonotonicMicros()) {
        WaitOnceUntilMicros(txWake, lock, job.due);
        continue;
      }
      MidiSysexRequest* request = job.sysex;
      // A chunk is copied and a short packet's bytes are moved out while the lock is held. The job
      // itself stays at the front until the receiver has returned, which keeps later sends to the
      // device behind it.
      std::vector<uint8_t> bytes =
          request != nullptr ? std::vector<uint8_t>(request->data, request->data + job.chunk)
                             : std::move(job.bytes);
      // Called through a copy, since SetReceiver may replace the device's receiver during the
      // call.
      CVirtualMidiDevice::Receiver receiver = d->receiver;
      txDeviceInFlight = d.get();
      txRequestInFlight = request;
      lock.unlock();
      if (receiver) receiver(bytes.data(), bytes.size());
      receiver = nullptr;  // drops the copy before the owner may be gone
      lock.lock();
      txDeviceInFlight = nullptr;
      txRequestInFlight = nullptr;
      changed.notify_all();
      if (d->removed) {
        // Unplugged while it took the chunk: the send ended with it, well
        // only when that was the last chunk.
        if (request != nullptr) {
          request->data += bytes.size();
          request->bytesToSend -= static_cast<uint32_t>(bytes.size());
          Complete(lock, request, request->bytesToSend == 0 ? kMidiOk : kMidiErrObjectRemoved);
        }
        continue;
      }
      // Withdrawn meanwhile: the job is no longer ours.
      if (d->tx.empty() || d->tx.front().sysex != request) continue;
      if (request == nullptr) {
        d->tx.pop_front();
        continue;
      }
      // The request's own fields record the progress: 10 bytes in chunks of 3 leave 7, 4, 1 and
      // then 0. While bytes are left, the job stays at the front with a new due time.
      request->data += bytes.size();
      request->bytesToSend -= static_cast<uint32_t>(bytes.size());
      if (request->bytesToSend != 0) {
        ScheduleTxChunk(*d, d->tx.front());
        continue;
      }
      d->tx.pop_front();
      Complete(lock, request, kMidiOk);
    }
  }

  // Nothing waits for delivery in either direction (nothing due by
  // dueLimit: nothing due by then).
  bool Idle(uint64_t dueLimit = UINT64_MAX) const {
    if (!failed.empty() || rxPortInFlight != 0 || txDeviceInFlight != nullptr || completing) return false;
    for (const auto& d : devices) {
      if (!d->rx.empty() && d->rx.front().due <= dueLimit) return false;
      if (!d->tx.empty() && d->tx.front().due <= dueLimit) return false;
    }
    return true;
  }
};

// --- CVirtualMidiDevice ------------------------------------------------------

CVirtualMidiDevice::CVirtualMidiDevice(std::shared_ptr<State> state) : mState(std::move(state)) {}

// Harmless after an earlier Remove: the device is not unplugged twice, and the receiver is dropped
// if that has not happened yet.
CVirtualMidiDevice::~CVirtualMidiDevice() { Remove(); }

// The three references are set in AddDevice before the object is made and do not change
// afterwards, so they are read without the lock.
MidiRef CVirtualMidiDevice::DeviceRef() const { return mState->device; }
MidiRef CVirtualMidiDevice::Source() const { return mState->source; }
MidiRef CVirtualMidiDevice::Destination() const { return mState->destination; }

// Cuts a byte stream into packets and queues them. Nothing is sent when the device is unplugged or
// has no source.
void CVirtualMidiDevice::Send(const uint8_t* bytes, size_t length, uint64_t notBeforeMicros) {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  State& s = *mState;
  if (s.removed || s.source == 0) return;
  const size_t cap = PacketCap(s.description.pacing);
  size_t i = 0;
  while (i < length) {
    if (s.inSysex || bytes[i] == 0xF0) {
      // A SysEx, or the rest of one, alone in its packets.
      s.inSysex = true;
      // Runs to the F7 or to the end of the bytes, in which case inSysex stays set and the next
      // Send goes on with the same message. With a cap of 3, F0 01 02 03 F7 leaves as F0 01 02 and
      // 03 F7.
      size_t end = i;
      while (end < length) {
        if (bytes[end++] == 0xF7) {
          s.inSysex = false;
          break;
        }
      }
      for (size_t k = i; k < end; k += cap) {
        MidiPacket p;
        p.data.assign(bytes + k, bytes + std::min(end, k + cap));
        sys.QueueRx(s, {std::move(p)}, false, notBeforeMicros);
      }
      i = end;
      continue;
    }
    // Short messages up to the next SysEx, whole messages per packet: a
    // packet is cut only before a status byte.
    size_t end = i;
    while (end < length && bytes[end] != 0xF0) ++end;
    MidiPacket p;
    for (size_t k = i; k < end;) {
      // One message is its first byte and the data bytes below 0x80 that follow. With a cap of 4,
      // 90 3C 40 80 3C 40 becomes two packets of 3 bytes; with 8 it is one packet of 6. A message
      // longer than the cap still goes whole, as an empty packet takes whatever comes first.
      size_t next = k + 1;
      while (next < end && bytes[next] < 0x80) ++next;
      if (!p.data.empty() && p.data.size() + (next - k) > cap) {
        sys.QueueRx(s, {std::move(p)}, false, notBeforeMicros);
        p = MidiPacket();
      }
      p.data.insert(p.data.end(), bytes + k, bytes + next);
      k = next;
    }
    if (!p.data.empty()) sys.QueueRx(s, {std::move(p)}, false, notBeforeMicros);
    i = end;
  }
}

// Queues the packets as one job that reaches the ports as a list of its own, divided just as
// given: the packet cap is not applied, though the wire time of all the bytes is.
void CVirtualMidiDevice::SendPackets(const MidiPacketList& packets) {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  if (mState->removed || mState->source == 0) return;
  sys.QueueRx(*mState, packets, true, 0);
}

void CVirtualMidiDevice::SetReceiver(Receiver receiver) {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  // Takes effect from the next packet or chunk; a call already under way finishes with the
  // receiver it was started with.
  mState->receiver = std::move(receiver);
}

void CVirtualMidiDevice::SetPacing(const VirtualMidiPacing& pacing) {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  // Jobs already queued keep their due times, while a SysEx request under way takes the new rate
  // from its next chunk on.
  mState->description.pacing = pacing;
}

void CVirtualMidiDevice::Rename(std::optional<std::string> name, std::optional<std::string> sourceName,
                                std::optional<std::string> destinationName) {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  if (mState->removed) return;
  // A name given as nullopt is gone, and StringProperty then reports no property. The unique ids
  // were drawn from the names in AddDevice and stay as they are.
  mState->description.name = std::move(name);
  mState->description.sourceName = std::move(sourceName);
  mState->description.destinationName = std::move(destinationName);
  sys.notices.Notify();
}

void CVirtualMidiDevice::Remove() { VirtualMidi::Instance().mImpl->Remove(mState); }

// Returns at once. The marker queues behind everything sent so far and is due when the wire falls
// free, so the receive thread unplugs the device after the last delivery; IsRemoved tells when.
// Host sends still queued at that point are dropped, and their requests fail.
void CVirtualMidiDevice::RemoveAfterSending() {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  if (mState->removed) return;
  RxJob job;
  job.due = std::max(MonotonicMicros(), mState->rxBusyUntil);
  job.removal = true;
  mState->rx.push_back(std::move(job));
  sys.rxWake.notify_all();
}

bool CVirtualMidiDevice::IsRemoved() const {
  auto& sys = *VirtualMidi::Instance().mImpl;
  std::lock_guard<std::mutex> lock(sys.mutex);
  return mState->removed;
}

// --- VirtualMidi -------------------------------------------------------------

VirtualMidi& VirtualMidi::Instance() {
  static VirtualMidi instance;
  return instance;
}

VirtualMidi::VirtualMidi() : mImpl(std::make_unique<Impl>()) {}
VirtualMidi::~VirtualMidi() = default;

std::unique_ptr<CVirtualMidiDevice> VirtualMidi::AddDevice(const VirtualMidiDeviceSpec& description) {
  auto state = std::make_shared<State>();
  // The lock from Change is taken before the mutex, here and in ClientCreate; keep that order. The
  // threads must be running before the device is listed, so a failed start throws with nothing
  // registered.
  std::unique_lock<std::mutex> change = mImpl->threads.Change();
  if (!mImpl->threads.Run(change)) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "the virtual MIDI system cannot start its threads");
  }
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  state->description = description;
  state->device = mImpl->NewRef();
  state->entity = mImpl->NewRef();
  if (description.hasSource) {
    state->source = mImpl->NewRef();
    state->sourceId = mImpl->uniqueIds.Take(DeviceIdKey(description, true));
  }
  if (description.hasDestination) {
    state->destination = mImpl->NewRef();
    state->destinationId = mImpl->uniqueIds.Take(DeviceIdKey(description, false));
  }
  mImpl->devices.push_back(state);
  mImpl->notices.Notify();
  return std::unique_ptr<CVirtualMidiDevice>(new CVirtualMidiDevice(state));
}

bool VirtualMidi::WaitIdle(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mImpl->mutex);
  return mImpl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return mImpl->Idle(); });
}

// Waits until what is due has been delivered, but not for jobs still on the wire. The clock is
// read at each test, so jobs that fall due during the wait count as well.
bool VirtualMidi::WaitSettled(uint32_t timeoutMs) {
  // The system's own threads never wait for themselves.
  if (mImpl->threads.OnOwnThread()) return true;
  std::unique_lock<std::mutex> lock(mImpl->mutex);
  return mImpl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return mImpl->Idle(MonotonicMicros()); });
}

uint32_t VirtualMidi::NumberOfSources() {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return static_cast<uint32_t>(std::count_if(mImpl->devices.begin(), mImpl->devices.end(),
                                             [](const auto& d) { return d->source != 0; }));
}

MidiRef VirtualMidi::Source(uint32_t index) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  for (const auto& d : mImpl->devices) {
    // The index counts down only on devices that have a source. With A having none and B and C
    // having one each, index 1 skips A, drops to 0 at B and returns C's source. Past the end the
    // answer is 0.
    if (d->source != 0 && index-- == 0) return d->source;
  }
  return 0;
}

uint32_t VirtualMidi::NumberOfDestinations() {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return static_cast<uint32_t>(std::count_if(mImpl->devices.begin(), mImpl->devices.end(),
                                             [](const auto& d) { return d->destination != 0; }));
}

MidiRef VirtualMidi::Destination(uint32_t index) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  for (const auto& d : mImpl->devices) {
    if (d->destination != 0 && index-- == 0) return d->destination;
  }
  return 0;
}

MidiStatus VirtualMidi::EndpointEntity(MidiRef endpoint, MidiRef* entity) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto d = mImpl->BySource(endpoint);
  if (!d) d = mImpl->ByDestination(endpoint);
  if (!d || entity == nullptr) return kMidiErrInvalidRef;
  *entity = d->entity;
  return kMidiOk;
}

MidiStatus VirtualMidi::EntityDevice(MidiRef entity, MidiRef* device) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto d = mImpl->DeviceOf(entity, [](const State& s, MidiRef r) { return s.entity == r; });
  if (!d || device == nullptr) return kMidiErrInvalidRef;
  *device = d->device;
  return kMidiOk;
}

MidiStatus VirtualMidi::StringProperty(MidiRef object, MidiProperty property, std::string* value) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  // An object of 0 is refused here because it would match the missing endpoint of a one-way device
  // below.
  if (value == nullptr || object == 0) return kMidiErrBadArgument;
  for (const auto& d : mImpl->devices) {
    const VirtualMidiDeviceSpec& description = d->description;
    const std::optional<std::string>* found = nullptr;
    if (object == d->device || object == d->entity || object == d->source || object == d->destination) {
      // Manufacturer and model are the same for the device, its entity and its endpoints; any
      // other property is taken as the name of the object asked about.
      if (property == MidiProperty::Manufacturer) {
        found = &description.manufacturer;
      } else if (property == MidiProperty::Model) {
        found = &description.model;
      } else if (object == d->source) {
        found = &description.sourceName;
      } else if (object == d->destination) {
        found = &description.destinationName;
      } else if (object == d->device) {
        found = &description.name;
      } else {
        return kMidiErrNoProperty;  // an entity has no name of its own here
      }
      if (!found->has_value()) return kMidiErrNoProperty;
      *value = **found;
      return kMidiOk;
    }
  }
  return kMidiErrInvalidRef;
}

MidiStatus VirtualMidi::IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (value == nullptr || object == 0) return kMidiErrBadArgument;
  for (const auto& d : mImpl->devices) {
    // The unique id belongs to the endpoints, so a device or entity is found but has no such
    // property.
    if (object == d->device || object == d->entity) return kMidiErrNoProperty;
    if (object != d->source && object != d->destination) continue;
    switch (property) {
      case MidiIntProperty::UniqueId:
        *value = object == d->source ? d->sourceId : d->destinationId;
        return kMidiOk;
    }
    return kMidiErrNoProperty;
  }
  return kMidiErrInvalidRef;
}

MidiStatus VirtualMidi::ClientCreate(const std::string& name, MidiRef* client) {
  if (client == nullptr) return kMidiErrBadArgument;
  std::unique_lock<std::mutex> change = mImpl->threads.Change();
  if (!mImpl->threads.Run(change)) return kMidiErrSystem;
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  *client = mImpl->NewRef();
  mImpl->clients[*client] = name;
  return kMidiOk;
}

MidiStatus VirtualMidi::ClientSetNotify(MidiRef client, MidiNotifyProc proc, void* notifyRef) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.count(client) == 0) return kMidiErrInvalidRef;
  mImpl->notices.Set(client, proc, notifyRef);
  return kMidiOk;
}

MidiStatus VirtualMidi::ClientDispose(MidiRef client) {
  std::unique_lock<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.erase(client) == 0) return kMidiErrInvalidRef;
  mImpl->notices.Forget(client);
  // The client's ports leave the table first, so the receive thread finds none of them from here
  // on; the wait below then covers one whose procedure is already running. A procedure that
  // disposes of its own client cannot wait for itself. Sends already queued are not withdrawn.
  std::vector<MidiRef> gone;
  for (auto it = mImpl->ports.begin(); it != mImpl->ports.end();) {
    if (it->second.client == client) {
      gone.push_back(it->first);
      it = mImpl->ports.erase(it);
    } else {
      ++it;
    }
  }
  if (!mImpl->threads.OnReceiveThread()) {
    mImpl->changed.wait(lock, [&] {
      return std::find(gone.begin(), gone.end(), mImpl->rxPortInFlight) == gone.end();
    });
  }
  // A completion is the sender's procedure, which may go with its client.
  if (!mImpl->threads.OnTransmitThread()) mImpl->changed.wait(lock, [&] { return mImpl->completing == nullptr; });
  lock.unlock();
  mImpl->EndWhenUnused();
  return kMidiOk;
}

MidiStatus VirtualMidi::OutputPortCreate(MidiRef client, const std::string&, MidiRef* port) {
  if (port == nullptr) return kMidiErrBadArgument;
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.count(client) == 0) return kMidiErrInvalidRef;
  *port = mImpl->NewRef();
  mImpl->ports[*port] = Impl::Port{client, false, nullptr, nullptr, {}};
  return kMidiOk;
}

MidiStatus VirtualMidi::InputPortCreate(MidiRef client, const std::string&, MidiReadProc proc,
                                        void* readRef, MidiRef* port) {
  if (port == nullptr || proc == nullptr) return kMidiErrBadArgument;
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.count(client) == 0) return kMidiErrInvalidRef;
  *port = mImpl->NewRef();
  mImpl->ports[*port] = Impl::Port{client, true, proc, readRef, {}};
  return kMidiOk;
}

MidiStatus VirtualMidi::PortConnectSource(MidiRef inputPort, MidiRef source, void* connRef) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto it = mImpl->ports.find(inputPort);
  if (it == mImpl->ports.end() || !it->second.input || !mImpl->BySource(source)) {
    return kMidiErrInvalidRef;
  }
  // Connecting the same source again replaces its connection reference and does not deliver twice.
  it->second.sources[source] = connRef;
  return kMidiOk;
}

MidiStatus VirtualMidi::PortDisconnectSource(MidiRef inputPort, MidiRef source) {
  std::unique_lock<std::mutex> lock(mImpl->mutex);
  auto it = mImpl->ports.find(inputPort);
  if (it == mImpl->ports.end() || !it->second.input || it->second.sources.erase(source) == 0) {
    return kMidiErrInvalidRef;
  }
  // A delivery to the port may be under way with the source's packets.
  if (!mImpl->threads.OnReceiveThread()) {
    mImpl->changed.wait(lock, [&] { return mImpl->rxPortInFlight != inputPort; });
  }
  return kMidiOk;
}

bool VirtualMidi::InputPending(MidiRef inputPort) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  const auto it = mImpl->ports.find(inputPort);
  if (it == mImpl->ports.end() || !it->second.input) return false;
  // Covers a list already taken off the device's queue but not yet through this port's procedure;
  // the queues alone would miss it.
  if (std::find(mImpl->rxPortsToReach.begin(), mImpl->rxPortsToReach.end(), inputPort) != mImpl->rxPortsToReach.end()) {
    return true;
  }
  const uint64_t now = MonotonicMicros();
  for (const auto& d : mImpl->devices) {
    if (d->source == 0 || it->second.sources.count(d->source) == 0) continue;
    // In the order they leave the device: the first one due tells.
    if (!d->rx.empty() && d->rx.front().due <= now && !d->rx.front().removal) return true;
  }
  return false;
}

MidiStatus VirtualMidi::Send(MidiRef outputPort, MidiRef destination, const MidiPacketList& packets) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto it = mImpl->ports.find(outputPort);
  auto d = mImpl->ByDestination(destination);
  if (it == mImpl->ports.end() || it->second.input || !d) return kMidiErrInvalidRef;
  // Each packet that holds bytes becomes a job of its own, timed behind the device's earlier ones.
  // The packets' time stamps are not read: the wire alone decides when they arrive.
  for (const auto& p : packets) {
    if (p.data.empty()) continue;
    TxJob job;
    job.due = std::max(MonotonicMicros(), d->txBusyUntil) + WireMicros(d->description.pacing, p.data.size());
    d->txBusyUntil = job.due;
    job.bytes = p.data;
    d->tx.push_back(std::move(job));
  }
  mImpl->txWake.notify_all();
  return kMidiOk;
}

MidiStatus VirtualMidi::SendSysex(MidiSysexRequest* request) {
  if (request == nullptr || request->data == nullptr || request->bytesToSend == 0) {
    return kMidiErrBadArgument;
  }
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  auto d = mImpl->ByDestination(request->destination);
  if (!d) return kMidiErrInvalidRef;
  // Reset before the job is queued, so a request can be used again once it has been completed.
  request->complete = false;
  request->status = kMidiOk;
  TxJob job;
  job.sysex = request;
  mImpl->ScheduleTxChunk(*d, job);
  d->tx.push_back(std::move(job));
  mImpl->txWake.notify_all();
  return kMidiOk;
}

void VirtualMidi::CancelSysex(MidiSysexRequest* request) {
  std::unique_lock<std::mutex> lock(mImpl->mutex);
  if (!mImpl->threads.OnTransmitThread()) {
    // The wait ends between two chunks at the latest, and the rest is then withdrawn from wherever
    // it is queued. Once this returns on another thread the system no longer holds the request,
    // and a request withdrawn here gets no completion.
    mImpl->changed.wait(lock, [&] {
      return mImpl->txRequestInFlight != request && mImpl->completing != request;
    });
  }
  auto& failed = mImpl->failed;
  failed.erase(std::remove(failed.begin(), failed.end(), request), failed.end());
  for (auto& d : mImpl->devices) {
    std::erase_if(d->tx, [&](const TxJob& job) { return job.sysex == request; });
  }
}

}  // namespace platform
