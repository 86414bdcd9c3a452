/*
 * Drives the shared virtual MIDI system from both ends, with the test acting as the plugged-in
 * device and as the host program with clients, ports and SysEx requests. What a device sends
 * reaches a read procedure on the system's receive thread, and what a host sends reaches the
 * device's receiver and then, for SysEx, a completion procedure. The helpers therefore collect
 * results under a mutex and signal a condition variable, and tests wait on them or call WaitIdle
 * before they compare. The system is one instance for the whole process, so counts are taken
 * relative to a baseline. Tests that depend on due times install a manual clock, before adding the
 * device, and step it themselves.
 */
#include "platform/VirtualMidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/HeldCompletion.h"
#include "tests/support/ProcessThreads.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

VirtualMidi& Sys() { return VirtualMidi::Instance(); }

// A failed lookup is recorded as a test failure but does not stop the test, so the caller still
// goes on to compare the returned string.
std::string Prop(MidiRef ref, MidiProperty p) {
  std::string s;
  EXPECT_EQ(kMidiOk, Sys().StringProperty(ref, p, &s));
  return s;
}

// An input port that records every packet it is handed.
class Recorder {
public:
  explicit Recorder(MidiRef source) {
    EXPECT_EQ(kMidiOk, Sys().ClientCreate("test", &mClient));
    // The address of this object is the context that Read gets back, so a Recorder must stay where
    // it was built for as long as its client exists.
    EXPECT_EQ(kMidiOk, Sys().InputPortCreate(mClient, "in", &Recorder::Read, this, &mPort));
    EXPECT_EQ(kMidiOk, Sys().PortConnectSource(mPort, source, nullptr));
  }
  // The destructor body runs before the members are destroyed, so the client is gone while the
  // mutex and vectors that Read uses still exist.
  ~Recorder() { Sys().ClientDispose(mClient); }

  // Returns a copy made under the lock, because the receive thread may append another packet while
  // the test compares.
  std::vector<Bytes> Packets() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackets;
  }
  std::vector<int64_t> TimeStamps() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimes;
  }
  MidiRef Port() const { return mPort; }
  size_t Lists() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLists;
  }
  size_t ByteCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBytes;
  }
  // Waits for a running total since construction, not for n new bytes: after one 3-byte note, a
  // second is awaited with 6. The limit is ten seconds of real time even under a manual clock, and
  // false means it ran out. More than n bytes may have arrived, so a test that needs the exact
  // amount checks ByteCount or Packets as well.
  bool WaitBytes(size_t n) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mBytes >= n; });
  }

private:
  static void Read(const MidiPacketList& list, void* self, void*) {
    auto* r = static_cast<Recorder*>(self);
    std::lock_guard<std::mutex> lock(r->mMutex);
    // Counts calls, not packets: a list of three packets adds one here and three to mPackets.
    ++r->mLists;
    for (const auto& p : list) {
      r->mPackets.push_back(p.data);
      r->mTimes.push_back(p.timeStamp);
      // The total changes under the same lock as the packets and times, so a waiter woken by it
      // finds the whole list recorded.
      r->mBytes += p.data.size();
    }
    r->mChanged.notify_all();
  }

  MidiRef mClient = 0, mPort = 0;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Bytes> mPackets;
  std::vector<int64_t> mTimes;
  size_t mLists = 0, mBytes = 0;
};

// Devices made here differ only in name and pacing; their endpoints are called "Out 1" and "In 1"
// unless a test changes the description. In a pacing such as {0, 48} the second number is the most
// bytes handed over in one piece.
VirtualMidiDeviceSpec Spec(const char* name, VirtualMidiPacing pacing = {}) {
  VirtualMidiDeviceSpec description;
  description.name = name;
  description.manufacturer = "Maker";
  description.model = "Model X";
  description.sourceName = "Out 1";
  description.destinationName = "In 1";
  description.pacing = pacing;
  return description;
}

// A framed message of exactly total bytes, so SysEx(4) is F0 11 11 F7. The filler is below 0x80
// and thus never reads as a status byte. The total must be at least 2: with 1 the end byte would
// overwrite the start byte, and with 0 there is no front to write to.
Bytes SysEx(size_t total) {
  Bytes b(total, 0x11);
  b.front() = 0xF0;
  b.back() = 0xF7;
  return b;
}

// A manual clock that starts at the real time, so that nothing scheduled on
// it lies far in the future once the real clock is back.
class ManualClockScope {
public:
  // The member takes its start time before the constructor body installs it, so that reading comes
  // from the clock in use until then.
  ManualClockScope() : clock(MonotonicMicros()) { SetClockForTesting(&clock); }
  // Runs before the clock member is destroyed, so the system never keeps a pointer to a dead
  // clock. Declare the scope ahead of the devices in a test, and they are torn down while the
  // manual clock is still installed.
  ~ManualClockScope() { SetClockForTesting(nullptr); }
  CManualClock clock;
};

TEST(VirtualMidi, EnumeratesEndpointsWithTheirProperties) {
  // Taken first because endpoints from elsewhere in the process would be counted too; the indexes
  // below are offsets from these numbers.
  const uint32_t sources = Sys().NumberOfSources();
  const uint32_t destinations = Sys().NumberOfDestinations();
  auto a = Sys().AddDevice(Spec("Alpha"));
  VirtualMidiDeviceSpec outOnly = Spec("Beta");
  outOnly.hasDestination = false;
  outOnly.sourceName.reset();
  outOnly.manufacturer.reset();
  auto b = Sys().AddDevice(outOnly);

  ASSERT_EQ(sources + 2, Sys().NumberOfSources());
  ASSERT_EQ(destinations + 1, Sys().NumberOfDestinations());
  EXPECT_EQ(a->Source(), Sys().Source(sources));
  EXPECT_EQ(b->Source(), Sys().Source(sources + 1));
  EXPECT_EQ(a->Destination(), Sys().Destination(destinations));
  // An index one past the last source gives the null reference 0, the same value a device without
  // a destination reports for it.
  EXPECT_EQ(0u, Sys().Source(sources + 2));
  EXPECT_EQ(0u, b->Destination());

  // Every reference is distinct.
  EXPECT_NE(a->Source(), a->Destination());
  EXPECT_NE(a->Source(), b->Source());

  MidiRef entity = 0, device = 0;
  ASSERT_EQ(kMidiOk, Sys().EndpointEntity(a->Destination(), &entity));
  ASSERT_EQ(kMidiOk, Sys().EntityDevice(entity, &device));
  EXPECT_EQ(a->DeviceRef(), device);
  EXPECT_EQ("Alpha", Prop(device, MidiProperty::Name));
  EXPECT_EQ("Out 1", Prop(a->Source(), MidiProperty::Name));
  EXPECT_EQ("In 1", Prop(a->Destination(), MidiProperty::Name));
  // Endpoints inherit the device's manufacturer and model.
  EXPECT_EQ("Maker", Prop(a->Source(), MidiProperty::Manufacturer));
  EXPECT_EQ("Model X", Prop(a->Destination(), MidiProperty::Model));

  std::string s;
  // A name or manufacturer left unset is reported as a missing property, not as an empty string.
  EXPECT_EQ(kMidiErrNoProperty, Sys().StringProperty(b->Source(), MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrNoProperty, Sys().StringProperty(b->Source(), MidiProperty::Manufacturer, &s));

  const MidiRef gone = a->Source();
  a.reset();
  EXPECT_EQ(sources + 1, Sys().NumberOfSources());
  // Removal closes the gap: b moves from index sources + 1 down to sources, while its reference
  // stays the same. Code that keeps an index across a removal would address another endpoint.
  EXPECT_EQ(b->Source(), Sys().Source(sources));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().StringProperty(gone, MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().EndpointEntity(gone, &entity));
  // A new device never gets an old reference.
  auto c = Sys().AddDevice(Spec("Gamma"));
  // Stronger than being different: references only grow, so a stale one cannot come to name a
  // newer device.
  EXPECT_GT(c->Source(), gone);
}

TEST(VirtualMidi, SysExNeverSharesAPacket) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  Recorder rec(dev->Source());
  // A note on, a timing clock byte, a complete SysEx, a note off and a controller change, 14 bytes
  // in one send. The cuts fall only before F0 and after F7, which gives packets of 4, 4 and 6
  // bytes, with the short messages on either side sharing theirs.
  const Bytes stream = {0x90, 0x3C, 0x64, 0xF8, 0xF0, 0x01, 0x02, 0xF7, 0x80, 0x3C, 0x00, 0xB0, 0x07, 0x10};
  dev->Send(stream.data(), stream.size());
  ASSERT_TRUE(rec.WaitBytes(stream.size()));
  EXPECT_EQ((std::vector<Bytes>{{0x90, 0x3C, 0x64, 0xF8}, {0xF0, 0x01, 0x02, 0xF7}, {0x80, 0x3C, 0x00, 0xB0, 0x07, 0x10}}),
            rec.Packets());
}

TEST(VirtualMidi, UsbCuttingKeepsShortMessagesWholeAndSplitsSysEx) {
  auto dev = Sys().AddDevice(Spec("Dev", {0, 48}));
  Recorder rec(dev->Source());
  Bytes stream = SysEx(100);
  // Twenty notes are 60 bytes, cut into 48 (16 notes) and 12 (4 notes).
  for (int i = 0; i < 20; ++i) stream.insert(stream.end(), {0x90, 0x40, 0x7F});
  // An unterminated SysEx goes on in the next send, still alone.
  stream.insert(stream.end(), {0xF0, 0x05});
  dev->Send(stream.data(), stream.size());
  // The first two bytes finish the SysEx left open by the previous send. The active sensing byte
  // after F7 starts a packet of its own.
  const Bytes tail = {0x06, 0xF7, 0xFE};
  dev->Send(tail.data(), tail.size());
  ASSERT_TRUE(rec.WaitBytes(stream.size() + tail.size()));
  auto packets = rec.Packets();
  // Three pieces of the long SysEx (48 + 48 + 4), two of notes, the open SysEx, its end and the
  // last single byte.
  ASSERT_EQ(8u, packets.size());
  EXPECT_EQ(48u, packets[0].size());
  EXPECT_EQ(48u, packets[1].size());
  EXPECT_EQ(4u, packets[2].size());
  EXPECT_EQ(0xF7, packets[2].back());
  EXPECT_EQ(48u, packets[3].size());  // 16 whole notes
  EXPECT_EQ(12u, packets[4].size());
  EXPECT_EQ((Bytes{0xF0, 0x05}), packets[5]);
  EXPECT_EQ((Bytes{0x06, 0xF7}), packets[6]);
  EXPECT_EQ((Bytes{0xFE}), packets[7]);
}

TEST(VirtualMidi, SendPacketsDeliversOneListAsGiven) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  Recorder rec(dev->Source());
  MidiPacketList list(3);
  // A SysEx split around a real-time byte. Send would form packets of its own from such bytes,
  // while SendPackets has to keep these three and their order, in a single call of the read
  // procedure.
  list[0].data = {0xF0, 0x01};
  list[1].data = {0xF8};
  list[2].data = {0x02, 0xF7};
  dev->SendPackets(list);
  ASSERT_TRUE(rec.WaitBytes(5));
  EXPECT_EQ(1u, rec.Lists());
  EXPECT_EQ((std::vector<Bytes>{{0xF0, 0x01}, {0xF8}, {0x02, 0xF7}}), rec.Packets());
}

TEST(VirtualMidi, SlowLinkDeliversOneMillisecondOfBytesPerPacket) {
  ManualClockScope time;
  auto dev = Sys().AddDevice(Spec("Din", VirtualMidiPacing::Din()));
  Recorder rec(dev->Source());
  const Bytes msg = SysEx(30);
  dev->Send(msg.data(), msg.size());
  // 3 bytes take 960 us on the wire: after 5 ms five packets are through.
  time.clock.Advance(5000);
  ASSERT_TRUE(rec.WaitBytes(15));
  // WaitBytes accepts more than it asked for, so this is the check that a sixth packet, due at
  // 5760 us, did not come early.
  EXPECT_EQ(15u, rec.ByteCount());  // the rest is not due while the clock stands
  // The remaining 15 bytes need under 5 ms more, so a whole second makes all of them due.
  time.clock.Advance(1000000);
  ASSERT_TRUE(rec.WaitBytes(30));
  for (const auto& p : rec.Packets()) EXPECT_EQ(3u, p.size());
}

// Receives the outcome of one SysEx request, which points here through completionRef. It must
// outlive the request unless that is cancelled.
struct Completion {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  MidiStatus status = 1;
  static void Proc(MidiSysexRequest* r) {
    auto* c = static_cast<Completion*>(r->completionRef);
    std::lock_guard<std::mutex> lock(c->mutex);
    // The request has to be marked complete before its procedure is called, so that the procedure
    // can already rely on the flag.
    EXPECT_TRUE(r->complete);
    c->done = true;
    c->status = r->status;
    // Notified with the mutex still held, so a waiter cannot return and destroy the condition
    // variable in the middle of this call.
    c->cv.notify_all();
  }
  // Can be called after the completion has already run, since the flag is tested before sleeping.
  // False means ten seconds of real time passed without it.
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
  }
};

struct Host {
  MidiRef client = 0, port = 0;
  Host() {
    EXPECT_EQ(kMidiOk, Sys().ClientCreate("host", &client));
    EXPECT_EQ(kMidiOk, Sys().OutputPortCreate(client, "out", &port));
  }
  ~Host() { Sys().ClientDispose(client); }
};

TEST(VirtualMidi, HostSendsReachTheDeviceAndSysExCompletesAsynchronously) {
  auto dev = Sys().AddDevice(Spec("Dev", {0, 48}));
  std::mutex m;
  std::vector<Bytes> got;
  dev->SetReceiver([&](const uint8_t* b, size_t n) {
    std::lock_guard<std::mutex> lock(m);
    got.emplace_back(b, b + n);
  });
  Host host;
  MidiPacketList shortList(1);
  shortList[0].data = {0xC0, 0x05};
  ASSERT_EQ(kMidiOk, Sys().Send(host.port, dev->Destination(), shortList));

  const Bytes msg = SysEx(100);
  // The request holds pointers to the message and to c and is itself updated while it is sent, so
  // all three must live until the completion has run or the request is cancelled.
  Completion c;
  MidiSysexRequest req;
  req.destination = dev->Destination();
  req.data = msg.data();
  req.bytesToSend = static_cast<uint32_t>(msg.size());
  req.completion = &Completion::Proc;
  req.completionRef = &c;
  ASSERT_EQ(kMidiOk, Sys().SendSysex(&req));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiOk, c.status);
  // The field counts down as pieces are taken, so zero means the whole message went out.
  EXPECT_EQ(0u, req.bytesToSend);
  std::lock_guard<std::mutex> lock(m);
  // One short message, then the 100 SysEx bytes as 48, 48 and 4.
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ((Bytes{0xC0, 0x05}), got[0]);
  EXPECT_EQ(48u, got[1].size());
  EXPECT_EQ(4u, got[3].size());

  // Sends to nothing fail at once.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().Send(host.port, 0, shortList));
  // A destination's reference passed where a port belongs: the kind of object is checked, not just
  // whether the reference exists.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().Send(dev->Destination(), dev->Destination(), shortList));
  MidiSysexRequest empty;
  empty.destination = dev->Destination();
  // A request with only its destination filled in is turned down by the call itself.
  EXPECT_EQ(kMidiErrBadArgument, Sys().SendSysex(&empty));
}

TEST(VirtualMidi, RemovalEndsAPendingSysExWithFailure) {
  ManualClockScope time;  // the slow link cannot finish while the clock stands
  auto dev = Sys().AddDevice(Spec("Din", VirtualMidiPacing::Din()));
  std::atomic<size_t> received{0};
  dev->SetReceiver([&](const uint8_t*, size_t n) { received += n; });
  // At 3 bytes per 960 us this message needs 960 ms. The clock moves only 10 ms before the
  // removal, so most of it is still unsent then.
  const Bytes msg = SysEx(3000);
  Completion c;
  MidiSysexRequest req;
  req.destination = dev->Destination();
  req.data = msg.data();
  req.bytesToSend = static_cast<uint32_t>(msg.size());
  req.completion = &Completion::Proc;
  req.completionRef = &c;
  ASSERT_EQ(kMidiOk, Sys().SendSysex(&req));
  time.clock.Advance(10000);
  EXPECT_TRUE(testsupport::SpinUntil([&] { return received >= 3; }, "three of the message's pieces to arrive"));
  dev->Remove();
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiErrObjectRemoved, c.status);
  // What was not taken stays in the request, so a sender can tell a partial transfer from a
  // complete one.
  EXPECT_GT(req.bytesToSend, 0u);
  EXPECT_TRUE(dev->IsRemoved());
  // Sends to the vanished destination fail at once.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().SendSysex(&req));
}

TEST(VirtualMidi, RemovalFromTheReceiverItself) {
  auto dev = Sys().AddDevice(Spec("Dev", {0, 16}));
  CVirtualMidiDevice* self = dev.get();
  // Remove is called here by the thread that is delivering to this receiver. It must not wait for
  // the delivery to end, or it would wait for itself.
  dev->SetReceiver([self](const uint8_t*, size_t) { self->Remove(); });
  const Bytes msg = SysEx(64);
  Completion c;
  MidiSysexRequest req;
  req.destination = dev->Destination();
  req.data = msg.data();
  req.bytesToSend = static_cast<uint32_t>(msg.size());
  req.completion = &Completion::Proc;
  req.completionRef = &c;
  ASSERT_EQ(kMidiOk, Sys().SendSysex(&req));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiErrObjectRemoved, c.status);
  // 64 bytes in pieces of 16: the first piece counts as sent although the device vanished while
  // handling it, which leaves 48.
  EXPECT_EQ(48u, req.bytesToSend);  // the chunk in hand when it vanished was taken
}

TEST(VirtualMidi, RemoveAfterSendingDeliversWhatWasSentFirst) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  Recorder rec(dev->Source());
  const Bytes msg = SysEx(20);
  dev->Send(msg.data(), msg.size());
  dev->RemoveAfterSending();
  dev->Send(msg.data(), msg.size());  // still plugged in: queued behind the removal
  ASSERT_TRUE(Sys().WaitIdle());
  EXPECT_TRUE(dev->IsRemoved());
  // Only the first of the two messages of 20 bytes arrives, as the removal stands between them in
  // the queue.
  EXPECT_EQ(20u, rec.ByteCount());
}

TEST(VirtualMidi, CancelledSysExIsNeverCompleted) {
  ManualClockScope time;
  auto dev = Sys().AddDevice(Spec("Din", VirtualMidiPacing::Din()));
  // 300 bytes would take 96 ms on this link, so with the clock standing still the request is
  // unfinished when it is cancelled.
  const Bytes msg = SysEx(300);
  Completion c;
  MidiSysexRequest req;
  req.destination = dev->Destination();
  req.data = msg.data();
  req.bytesToSend = static_cast<uint32_t>(msg.size());
  req.completion = &Completion::Proc;
  req.completionRef = &c;
  ASSERT_EQ(kMidiOk, Sys().SendSysex(&req));
  Sys().CancelSysex(&req);
  // Removal would complete a pending request with failure, and the clock step after it would let
  // one finish normally. Neither may reach a cancelled request, and WaitIdle gives a stray
  // completion time to show itself.
  dev->Remove();
  time.clock.Advance(1000000);
  ASSERT_TRUE(Sys().WaitIdle());
  std::lock_guard<std::mutex> lock(c.mutex);
  EXPECT_FALSE(c.done);
}

TEST(VirtualMidi, DisposedClientIsNoLongerCalled) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  auto rec = std::make_unique<Recorder>(dev->Source());
  const Bytes note = {0x90, 0x3C, 0x64};
  dev->Send(note.data(), note.size());
  // Proves that the port was connected, without which the silence after the disposal would mean
  // nothing.
  ASSERT_TRUE(rec->WaitBytes(3));
  rec.reset();  // disposes the client; a delivery after this would touch freed memory
  for (int i = 0; i < 50; ++i) dev->Send(note.data(), note.size());
  EXPECT_TRUE(Sys().WaitIdle());
}

// A sender's completion may belong to its client: once the client is
// disposed, no completion runs any more, so the sender may go.
TEST(VirtualMidi, DisposeWaitsForACompletionInProgress) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  MidiRef client = 0, port = 0;
  ASSERT_EQ(kMidiOk, Sys().ClientCreate("sender", &client));
  ASSERT_EQ(kMidiOk, Sys().OutputPortCreate(client, "out", &port));
  const Bytes msg = SysEx(10);
  testsupport::CHeldCompletion held;
  MidiSysexRequest req;
  req.destination = dev->Destination();
  req.data = msg.data();
  req.bytesToSend = static_cast<uint32_t>(msg.size());
  req.completion = &testsupport::CHeldCompletion::Proc;
  req.completionRef = &held;
  ASSERT_EQ(kMidiOk, Sys().SendSysex(&req));
  // The disposal has to begin while the completion is running; before that point there would be
  // nothing for it to wait for.
  ASSERT_TRUE(held.WaitEntered());
  // None of the request fields set above names this client, so the disposal has to wait for a
  // running completion without being told whose it is.
  testsupport::ExpectWaitsForTheHeldCompletion(held, [&] { EXPECT_EQ(kMidiOk, Sys().ClientDispose(client)); });
  ASSERT_TRUE(Sys().WaitIdle());
}

// The system's threads serve its clients and devices and run only while it
// has one: a plug-in that has disposed of its clients may be unloaded.
TEST(VirtualMidi, ItsThreadsRunOnlyWhileItHasAClientOrADevice) {
  // Assumes that earlier tests left no client or device: threads already running would be part of
  // this baseline and would not be listed as new below.
  const auto before = testsupport::ProcessThreads();
  // The second round shows that the threads start again after they have once stopped.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    MidiRef client = 0;
    ASSERT_EQ(kMidiOk, Sys().ClientCreate("first", &client));
    const std::string running = testsupport::ThreadsSince(before);
    EXPECT_NE(std::string::npos, running.find("pv-midi-receive")) << running;
    EXPECT_NE(std::string::npos, running.find("pv-midi-send")) << running;
    auto dev = Sys().AddDevice(Spec("Dev"));
    ASSERT_EQ(kMidiOk, Sys().ClientDispose(client));
    EXPECT_EQ(running, testsupport::ThreadsSince(before)) << "the device still uses them";
    // Its threads still deliver what goes to the device.
    Recorder rec(dev->Source());
    const Bytes note = {0x90, 0x3C, 0x64};
    dev->Send(note.data(), note.size());
    ASSERT_TRUE(rec.WaitBytes(3));
    // With the device gone, the recorder's client is the last user. It is disposed when the
    // recorder leaves scope at the end of the round, and that lets the threads end.
    dev->Remove();
    EXPECT_EQ(running, testsupport::ThreadsSince(before)) << "the recorder's client still uses them";
  }
  EXPECT_EQ("", testsupport::ThreadsSince(before));
}

int32_t UniqueId(MidiRef endpoint) {
  int32_t id = 0;
  EXPECT_EQ(kMidiOk, Sys().IntegerProperty(endpoint, MidiIntProperty::UniqueId, &id));
  return id;
}

TEST(VirtualMidi, UniqueIdsAreDistinctStableAndComeBackWithTheSameNames) {
  auto a = Sys().AddDevice(Spec("Keys"));
  auto twin = Sys().AddDevice(Spec("Keys"));  // reads exactly alike
  auto other = Sys().AddDevice(Spec("Pads"));
  const std::vector<int32_t> ids = {UniqueId(a->Source()), UniqueId(a->Destination()), UniqueId(twin->Source()),
                                    UniqueId(twin->Destination()), UniqueId(other->Source()),
                                    UniqueId(other->Destination())};
  // The pairwise check includes the twins, whose names are identical, so an id cannot be derived
  // from the names alone.
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(0, ids[i]);
    for (size_t k = i + 1; k < ids.size(); ++k) EXPECT_NE(ids[i], ids[k]) << i << " and " << k;
  }

  // A rename keeps them; plugged in again under its names, a device reads its
  // ids again.
  a->Rename("Keys 2", "Out 2", "In 2");
  EXPECT_EQ(ids[0], UniqueId(a->Source()));
  EXPECT_EQ(ids[1], UniqueId(a->Destination()));
  // The old device must go before the new one is added. Both present at once would be twins, and
  // the new one would have to get different ids.
  other.reset();
  other = Sys().AddDevice(Spec("Pads"));
  EXPECT_EQ(ids[4], UniqueId(other->Source()));
  EXPECT_EQ(ids[5], UniqueId(other->Destination()));

  int32_t id = 0;
  MidiRef entity = 0;
  ASSERT_EQ(kMidiOk, Sys().EndpointEntity(a->Source(), &entity));
  // Only endpoints carry a unique id; the entity and the device are valid references without that
  // property.
  EXPECT_EQ(kMidiErrNoProperty, Sys().IntegerProperty(entity, MidiIntProperty::UniqueId, &id));
  EXPECT_EQ(kMidiErrNoProperty, Sys().IntegerProperty(a->DeviceRef(), MidiIntProperty::UniqueId, &id));
  const MidiRef gone = twin->Source();
  twin.reset();
  EXPECT_EQ(kMidiErrInvalidRef, Sys().IntegerProperty(gone, MidiIntProperty::UniqueId, &id));
  EXPECT_EQ(kMidiErrBadArgument, Sys().IntegerProperty(a->Source(), MidiIntProperty::UniqueId, nullptr));
}

// Counts the notices a client hears.
struct Notices {
  // Atomic because a notice can come from the receive thread as well as from the thread that made
  // the change.
  std::atomic<int> count{0};
  static void Proc(void* self) { ++static_cast<Notices*>(self)->count; }
};

TEST(VirtualMidi, PluggingInUnpluggingAndRenamingNotifyEveryClient) {
  Notices first, second;
  MidiRef a = 0, b = 0;
  ASSERT_EQ(kMidiOk, Sys().ClientCreate("first", &a));
  ASSERT_EQ(kMidiOk, Sys().ClientCreate("second", &b));
  ASSERT_EQ(kMidiOk, Sys().ClientSetNotify(a, &Notices::Proc, &first));
  ASSERT_EQ(kMidiOk, Sys().ClientSetNotify(b, &Notices::Proc, &second));

  auto dev = Sys().AddDevice(Spec("Dev"));
  // Read without any wait: the clients have been told by the time AddDevice returns.
  EXPECT_EQ(1, first.count);
  dev->Rename("Dev", "Renamed Out", "In 1");
  // One notice for the call, although it passes three names.
  EXPECT_EQ(2, first.count);
  EXPECT_EQ("Renamed Out", Prop(dev->Source(), MidiProperty::Name));
  dev->Remove();
  EXPECT_EQ(3, first.count);
  dev->Rename("Dev", "Out", "In");  // gone: nothing changes
  EXPECT_EQ(3, first.count);

  // Unplugged by the receive thread once its bytes are delivered.
  dev = Sys().AddDevice(Spec("Dev"));
  dev->RemoveAfterSending();
  ASSERT_TRUE(Sys().WaitIdle());
  // Three so far, plus one for plugging in and one for the removal.
  EXPECT_EQ(5, first.count);
  EXPECT_EQ(5, second.count);

  // A client that stops listening, or goes, hears nothing more.
  ASSERT_EQ(kMidiOk, Sys().ClientSetNotify(a, nullptr, nullptr));
  ASSERT_EQ(kMidiOk, Sys().ClientDispose(b));
  dev = Sys().AddDevice(Spec("Dev"));
  EXPECT_EQ(5, first.count);
  EXPECT_EQ(5, second.count);
  EXPECT_EQ(kMidiErrInvalidRef, Sys().ClientSetNotify(b, &Notices::Proc, &second));
  Sys().ClientDispose(a);
}

TEST(VirtualMidi, ADisconnectedSourceNoLongerReachesThePort) {
  auto keep = Sys().AddDevice(Spec("Keep"));
  auto drop = Sys().AddDevice(Spec("Drop"));
  Recorder rec(keep->Source());
  ASSERT_EQ(kMidiOk, Sys().PortConnectSource(rec.Port(), drop->Source(), nullptr));
  const Bytes note = {0x90, 0x3C, 0x64};
  drop->Send(note.data(), note.size());
  ASSERT_TRUE(rec.WaitBytes(3));

  ASSERT_EQ(kMidiOk, Sys().PortDisconnectSource(rec.Port(), drop->Source()));
  const Bytes clock = {0xF8};
  for (int i = 0; i < 20; ++i) drop->Send(note.data(), note.size());
  // A marker from the source still connected, sent after the twenty notes. The recorder must hold
  // exactly the first note and this byte, so a single leaked note would show.
  keep->Send(clock.data(), clock.size());
  ASSERT_TRUE(Sys().WaitIdle());
  EXPECT_EQ((std::vector<Bytes>{note, clock}), rec.Packets());

  // Not connected (any more), not an input port, no such port.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().PortDisconnectSource(rec.Port(), drop->Source()));
  Host host;
  EXPECT_EQ(kMidiErrInvalidRef, Sys().PortDisconnectSource(host.port, keep->Source()));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().PortDisconnectSource(0, keep->Source()));
  // Connected again, it is heard again.
  ASSERT_EQ(kMidiOk, Sys().PortConnectSource(rec.Port(), drop->Source(), nullptr));
  drop->Send(clock.data(), clock.size());
  // A total again: 3 bytes of the first note, the marker and this clock byte.
  ASSERT_TRUE(rec.WaitBytes(5));
}

// An input port whose read procedure can be held, and which may disconnect
// its own source from inside.
struct HeldPort {
  std::mutex mutex;
  std::condition_variable cv;
  // The test sets hold and selfDisconnect to steer the next read; Read sets held on entry and
  // readEnded on leaving. Nothing clears readEnded, so it tells of the first read that ended, not
  // of the latest.
  bool hold = false, held = false, readEnded = false, selfDisconnect = false;
  MidiStatus selfStatus = 1;
  MidiRef client = 0, port = 0, source = 0;
  int reads = 0;

  explicit HeldPort(MidiRef from) : source(from) {
    EXPECT_EQ(kMidiOk, Sys().ClientCreate("held", &client));
    EXPECT_EQ(kMidiOk, Sys().InputPortCreate(client, "in", &HeldPort::Read, this, &port));
    EXPECT_EQ(kMidiOk, Sys().PortConnectSource(port, source, nullptr));
  }
  ~HeldPort() { Sys().ClientDispose(client); }

  static void Read(const MidiPacketList&, void* self, void*) {
    auto* h = static_cast<HeldPort*>(self);
    std::unique_lock<std::mutex> lock(h->mutex);
    ++h->reads;
    // Copies hold, so held becomes true only for a read that is really going to stop here. It
    // stays true after the release, until another read begins.
    h->held = h->hold;
    h->cv.notify_all();
    testsupport::AwaitCondition(h->cv, lock, [&] { return !h->hold; }, "the test to let the read go");
    // Called from inside the read procedure with the mutex held. A disconnect that waited for the
    // delivery in progress would never return here, so one made by the delivering thread itself
    // must not wait.
    if (h->selfDisconnect) h->selfStatus = Sys().PortDisconnectSource(h->port, h->source);
    h->readEnded = true;
    h->cv.notify_all();
  }
  // Changes one flag, chosen by member pointer, under the mutex and wakes every waiter, so neither
  // a held read nor a waiting test can miss the change.
  void Set(bool HeldPort::*flag, bool value) {
    std::lock_guard<std::mutex> lock(mutex);
    this->*flag = value;
    cv.notify_all();
  }
  bool WaitFor(bool HeldPort::*flag) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return this->*flag; });
  }
};

TEST(VirtualMidi, DisconnectWaitsForADeliveryInProgress) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  HeldPort port(dev->Source());
  // Set before the send, or the read could run through before the test gets to hold it.
  port.Set(&HeldPort::hold, true);
  const Bytes clock = {0xF8};
  dev->Send(clock.data(), clock.size());
  ASSERT_TRUE(port.WaitFor(&HeldPort::held));

  std::atomic<bool> calling{false};
  std::thread disconnecter([&] {
    // Raised just before the call, so it tells that the thread has got this far and not that it is
    // already waiting inside.
    calling = true;
    EXPECT_EQ(kMidiOk, Sys().PortDisconnectSource(port.port, dev->Source()));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_TRUE(port.readEnded) << "the disconnect returned while the port was still being handed packets";
  });
  // Let go once the call is on its way, whether it waits yet or not: in
  // either order the read has ended when it returns.
  testsupport::SpinUntil([&] { return calling.load(); }, "the disconnecting thread to call");
  port.Set(&HeldPort::hold, false);
  disconnecter.join();
  ASSERT_TRUE(Sys().WaitIdle());
  std::lock_guard<std::mutex> lock(port.mutex);
  EXPECT_EQ(1, port.reads);
}

TEST(VirtualMidi, AReadProcedureMayDisconnectItsOwnSource) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  HeldPort port(dev->Source());
  port.Set(&HeldPort::selfDisconnect, true);
  const Bytes clock = {0xF8};
  dev->Send(clock.data(), clock.size());
  // The second send must come after the disconnect has been made, so that its byte finds no
  // connection and the count stays at one.
  ASSERT_TRUE(port.WaitFor(&HeldPort::readEnded));
  dev->Send(clock.data(), clock.size());
  ASSERT_TRUE(Sys().WaitIdle());
  std::lock_guard<std::mutex> lock(port.mutex);
  EXPECT_EQ(kMidiOk, port.selfStatus);
  EXPECT_EQ(1, port.reads);
}

// What has reached a port waits there until the receive thread hands it to
// the port's read procedure, late here as it is held in another port's read;
// what is not due yet has not reached the port.
TEST(VirtualMidi, WhatReachedAPortIsPendingUntilItsReadProcedureHasIt) {
  ManualClockScope time;
  auto keyboard = Sys().AddDevice(Spec("Keyboard"));
  auto dev = Sys().AddDevice(Spec("Dev"));
  HeldPort held(keyboard->Source());
  HeldPort ours(dev->Source());
  EXPECT_FALSE(Sys().InputPending(ours.port));
  // A reference that names no port has nothing pending; it is not an error.
  EXPECT_FALSE(Sys().InputPending(0));
  held.Set(&HeldPort::hold, true);
  const Bytes clock = {0xF8};
  keyboard->Send(clock.data(), clock.size());
  ASSERT_TRUE(held.WaitFor(&HeldPort::held));
  EXPECT_TRUE(Sys().InputPending(held.port)) << "in its read procedure";
  // The third argument is the time at which the bytes fall due on the installed clock.
  dev->Send(clock.data(), clock.size(), MonotonicMicros() + 1000);
  EXPECT_FALSE(Sys().InputPending(ours.port)) << "a millisecond before it is due";
  time.clock.Advance(1000);
  // Cannot race with the delivery: the receive thread is still stuck in the other port's read, so
  // the byte stays pending until that is let go.
  EXPECT_TRUE(Sys().InputPending(ours.port)) << "once due";
  held.Set(&HeldPort::hold, false);
  ASSERT_TRUE(Sys().WaitIdle());
  EXPECT_FALSE(Sys().InputPending(ours.port));
  EXPECT_FALSE(Sys().InputPending(held.port));
  std::lock_guard<std::mutex> lock(ours.mutex);
  EXPECT_EQ(1, ours.reads);
}

TEST(VirtualMidi, PacketsCarryTheirArrivalTimeNeverZero) {
  CManualClock clock(0);  // a system clock may read 0 too, at its start
  // Installed directly because ManualClockScope would start at the real time, and this test needs
  // a reading of 0.
  SetClockForTesting(&clock);
  auto dev = Sys().AddDevice(Spec("Dev"));
  Recorder rec(dev->Source());
  const Bytes clockTick = {0xF8};
  dev->Send(clockTick.data(), clockTick.size());
  // Each packet is awaited before the clock moves, so its arrival is stamped with the earlier
  // reading.
  ASSERT_TRUE(rec.WaitBytes(1));
  clock.Advance(20833);
  dev->Send(clockTick.data(), clockTick.size());
  ASSERT_TRUE(rec.WaitBytes(2));
  // Whatever the sender stamped, the receiver reads the arrival.
  MidiPacketList stamped(1);
  stamped[0].timeStamp = 5;
  stamped[0].data = clockTick;
  clock.Advance(1000);
  dev->SendPackets(stamped);
  ASSERT_TRUE(rec.WaitBytes(3));
  SetClockForTesting(nullptr);
  // A reading of 0 is delivered as 1. The second arrives at 20833, and the third at 20833 + 1000,
  // whatever its own stamp of 5 said.
  EXPECT_EQ((std::vector<int64_t>{1, 20833, 21833}), rec.TimeStamps());
}

}  // namespace
}  // namespace platform
