#include "platform/VirtualMidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/Clock.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

VirtualMidi& Sys() { return VirtualMidi::Instance(); }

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
    EXPECT_EQ(kMidiOk, Sys().InputPortCreate(mClient, "in", &Recorder::Read, this, &mPort));
    EXPECT_EQ(kMidiOk, Sys().PortConnectSource(mPort, source, nullptr));
  }
  ~Recorder() { Sys().ClientDispose(mClient); }

  std::vector<Bytes> Packets() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackets;
  }
  size_t Lists() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLists;
  }
  size_t ByteCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBytes;
  }
  bool WaitBytes(size_t n) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mBytes >= n; });
  }

private:
  static void Read(const MidiPacketList& list, void* self, void*) {
    auto* r = static_cast<Recorder*>(self);
    std::lock_guard<std::mutex> lock(r->mMutex);
    ++r->mLists;
    for (const auto& p : list) {
      r->mPackets.push_back(p.data);
      r->mBytes += p.data.size();
    }
    r->mChanged.notify_all();
  }

  MidiRef mClient = 0, mPort = 0;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Bytes> mPackets;
  size_t mLists = 0, mBytes = 0;
};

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
  ManualClockScope() : clock(MonotonicMicros()) { SetClockForTesting(&clock); }
  ~ManualClockScope() { SetClockForTesting(nullptr); }
  CManualClock clock;
};

TEST(VirtualMidi, EnumeratesEndpointsWithTheirProperties) {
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
  EXPECT_EQ(kMidiErrNoProperty, Sys().StringProperty(b->Source(), MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrNoProperty, Sys().StringProperty(b->Source(), MidiProperty::Manufacturer, &s));

  const MidiRef gone = a->Source();
  a.reset();
  EXPECT_EQ(sources + 1, Sys().NumberOfSources());
  EXPECT_EQ(b->Source(), Sys().Source(sources));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().StringProperty(gone, MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().EndpointEntity(gone, &entity));
  // A new device never gets an old reference.
  auto c = Sys().AddDevice(Spec("Gamma"));
  EXPECT_GT(c->Source(), gone);
}

TEST(VirtualMidi, SysExNeverSharesAPacket) {
  auto dev = Sys().AddDevice(Spec("Dev"));
  Recorder rec(dev->Source());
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
  for (int i = 0; i < 20; ++i) stream.insert(stream.end(), {0x90, 0x40, 0x7F});
  // An unterminated SysEx goes on in the next send, still alone.
  stream.insert(stream.end(), {0xF0, 0x05});
  dev->Send(stream.data(), stream.size());
  const Bytes tail = {0x06, 0xF7, 0xFE};
  dev->Send(tail.data(), tail.size());
  ASSERT_TRUE(rec.WaitBytes(stream.size() + tail.size()));
  auto packets = rec.Packets();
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
  EXPECT_EQ(15u, rec.ByteCount());  // the rest is not due while the clock stands
  time.clock.Advance(1000000);
  ASSERT_TRUE(rec.WaitBytes(30));
  for (const auto& p : rec.Packets()) EXPECT_EQ(3u, p.size());
}

struct Completion {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  MidiStatus status = 1;
  static void Proc(MidiSysexRequest* r) {
    auto* c = static_cast<Completion*>(r->completionRef);
    std::lock_guard<std::mutex> lock(c->mutex);
    EXPECT_TRUE(r->complete);
    c->done = true;
    c->status = r->status;
    c->cv.notify_all();
  }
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
  EXPECT_EQ(0u, req.bytesToSend);
  std::lock_guard<std::mutex> lock(m);
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ((Bytes{0xC0, 0x05}), got[0]);
  EXPECT_EQ(48u, got[1].size());
  EXPECT_EQ(4u, got[3].size());

  // Sends to nothing fail at once.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().Send(host.port, 0, shortList));
  EXPECT_EQ(kMidiErrInvalidRef, Sys().Send(dev->Destination(), dev->Destination(), shortList));
  MidiSysexRequest empty;
  empty.destination = dev->Destination();
  EXPECT_EQ(kMidiErrBadArgument, Sys().SendSysex(&empty));
}

TEST(VirtualMidi, RemovalEndsAPendingSysExWithFailure) {
  ManualClockScope time;  // the slow link cannot finish while the clock stands
  auto dev = Sys().AddDevice(Spec("Din", VirtualMidiPacing::Din()));
  std::atomic<size_t> received{0};
  dev->SetReceiver([&](const uint8_t*, size_t n) { received += n; });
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
  while (received < 3) std::this_thread::yield();
  dev->Remove();
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiErrObjectRemoved, c.status);
  EXPECT_GT(req.bytesToSend, 0u);
  EXPECT_TRUE(dev->IsRemoved());
  // Sends to the vanished destination fail at once.
  EXPECT_EQ(kMidiErrInvalidRef, Sys().SendSysex(&req));
}

TEST(VirtualMidi, RemovalFromTheReceiverItself) {
  auto dev = Sys().AddDevice(Spec("Dev", {0, 16}));
  CVirtualMidiDevice* self = dev.get();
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
  EXPECT_EQ(20u, rec.ByteCount());
}

TEST(VirtualMidi, CancelledSysExIsNeverCompleted) {
  ManualClockScope time;
  auto dev = Sys().AddDevice(Spec("Din", VirtualMidiPacing::Din()));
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
  ASSERT_TRUE(rec->WaitBytes(3));
  rec.reset();  // disposes the client; a delivery after this would touch freed memory
  for (int i = 0; i < 50; ++i) dev->Send(note.data(), note.size());
  EXPECT_TRUE(Sys().WaitIdle());
}

}  // namespace
}  // namespace platform
