/*
 * Exercises MIDI input and output ports against virtual devices registered in the process-wide
 * VirtualMidi instance. A device's endpoint reference is packed into a key, and the port opens
 * from that key. Incoming bytes then travel from the device's Send to the callback, outgoing ones
 * from SendShort or SendLong to the device's receiver. Delivery may still be in progress when a
 * send returns, so the tests wait before they count what arrived. The two timeout and removal
 * tests also swap the global clock for a manual one and must put it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "midilink/CoreMIDIEndpoints.h"
#include "midilink/CoreMIDIIn.h"
#include "midilink/CoreMIDIOut.h"
#include "platform/Clock.h"
#include "platform/VirtualMidi.h"
#include "tests/support/BoundedWait.h"

namespace {

using Bytes = std::vector<uint8_t>;
using platform::VirtualMidi;

// A null maker or model leaves that property unset, which is a different case from an empty
// string. The fixed endpoint names make device "A" show up as "A:Out" for input and "A:In" for
// output.
std::unique_ptr<platform::CVirtualMidiDevice> Device(const char* name, const char* maker, const char* model,
                                                     platform::VirtualMidiPacing pacing = {}) {
  platform::VirtualMidiDeviceSpec description;
  description.name = name;
  if (maker) description.manufacturer = maker;
  if (model) description.model = model;
  description.sourceName = "Out";
  description.destinationName = "In";
  description.pacing = pacing;
  return VirtualMidi::Instance().AddDevice(description);
}

// The key's instance data is the raw bytes of the endpoint reference. The port tests open with the
// default name "k", which matches no endpoint, so opening has to depend on those bytes and not on
// the name.
MIDIDevKey KeyOf(platform::MidiRef endpoint, const char* name = "k") {
  return MIDIDevKey(kDevTypeInstrument, name, &endpoint, sizeof endpoint);
}

std::vector<std::string> Names(const std::vector<MIDIDevKey>& keys) {
  std::vector<std::string> names;
  for (const auto& k : keys) names.push_back(k.name);
  return names;
}

// Only A and C qualify. The short maker name accepts a longer model such as "pocketVERSAL-USB",
// but not the truncated "pocket"; a missing or different maker rules out E and F even though their
// model is right.
TEST(CoreMIDIPorts, FindsTheInstrumentByManufacturerAndModel) {
  auto a = Device("A", "TAVO INC.", "pocketVERSAL");
  auto b = Device("B", "TAVO INC.", "pocketVERSAL 2");  // the long maker name wants the exact model
  auto c = Device("C", "TAVO", "pocketVERSAL-USB");
  auto d = Device("D", "TAVO", "pocket");
  auto e = Device("E", nullptr, "pocketVERSAL");
  auto f = Device("F", "Other", "pocketVERSAL");

  // Enumeration must append, so an entry already in the list has to survive at index 0; A's source
  // therefore lands at index 1.
  std::vector<MIDIDevKey> keys = {MIDIDevKey(kDevTypeOther, "kept", nullptr, 0)};
  std::unique_ptr<IMIDIIn> in(MIDIInCreate());
  in->AppendEnumDevices(&keys);
  EXPECT_EQ((std::vector<std::string>{"kept", "A:Out", "C:Out"}), Names(keys));
  EXPECT_EQ(kDevTypeInstrument, keys[1].type);
  ASSERT_EQ(4u, keys[1].inst.size());
  EXPECT_EQ(KeyOf(a->Source(), "A:Out"), keys[1]);

  keys.clear();
  std::unique_ptr<IMIDIOut> out(MIDIOutCreate());
  out->AppendEnumDevices(&keys);
  EXPECT_EQ((std::vector<std::string>{"A:In", "C:In"}), Names(keys));
  EXPECT_EQ(KeyOf(c->Destination(), "C:In"), keys[1]);

  eDevType type = kDevTypeInstrument;
  EXPECT_FALSE(isTargetSynthEndpoint(e->Source(), type));
  // A rejected endpoint also overwrites the type passed in, so callers can't rely on its earlier
  // value.
  EXPECT_EQ(kDevTypeOther, type);
  EXPECT_FALSE(isTargetSynthEndpoint(0, type));
}

// The name is device, colon, endpoint. A missing endpoint name still keeps the colon, while a
// missing device name or an unknown reference gives an empty string.
TEST(CoreMIDIPorts, PortNames) {
  platform::VirtualMidiDeviceSpec description;
  description.name = "pocketVERSAL";
  description.sourceName = "Port 1";
  auto full = VirtualMidi::Instance().AddDevice(description);
  EXPECT_EQ("pocketVERSAL:Port 1", getEndPointString(full->Source()));
  description.sourceName.reset();
  auto noEndpointName = VirtualMidi::Instance().AddDevice(description);
  EXPECT_EQ("pocketVERSAL:", getEndPointString(noEndpointName->Source()));
  description.name.reset();
  description.sourceName = "Port 1";
  auto noDeviceName = VirtualMidi::Instance().AddDevice(description);
  EXPECT_EQ("", getEndPointString(noDeviceName->Source()));
  EXPECT_EQ("", getEndPointString(12345678));
}

TEST(CoreMIDIPorts, OpenRefusesBadKeys) {
  std::unique_ptr<IMIDIIn> in(MIDIInCreate());
  std::unique_ptr<IMIDIOut> out(MIDIOutCreate());
  const uint8_t two[2] = {1, 2};
  // Two bytes are too few for an endpoint reference, which takes four.
  const MIDIDevKey shortKey(kDevTypeInstrument, "x", two, 2);
  EXPECT_FALSE(in->Open(&shortKey, nullptr, 0, 0));
  EXPECT_FALSE(out->Open(&shortKey, 0, 0));
  EXPECT_FALSE(in->Open(nullptr, nullptr, 0, 0));
  EXPECT_FALSE(out->Open(nullptr, 0, 0));
  const MIDIDevKey zero = KeyOf(0);
  EXPECT_FALSE(out->Open(&zero, 0, 0));
  EXPECT_FALSE(in->IsOpen());
  EXPECT_FALSE(out->IsOpen());
  EXPECT_FALSE(out->SendShort(two, 2));
  // Even with an infinite wait, a port that never opened must return at once instead of blocking.
  EXPECT_FALSE(out->SendLong(two, 2, XEvent::kInfinite));
}

// Short and long messages go into one list, so their relative order can be checked. The mutex
// guards that list because callbacks may run on a different thread from the test.
class Collector : public IMIDIInCallback {
public:
  void OnMIDIShort(IMIDIIn*, int64_t, const void* b, uint32_t n) override { Add(b, n); }
  void OnMIDILong(IMIDIIn*, int64_t, const void* b, uint32_t n) override { Add(b, n); }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate is tested before sleeping, so messages that arrived earlier count. After ten
    // seconds without enough of them the result is false, not a hang.
    return mCv.wait_for(lock, std::chrono::seconds(10), [&] { return messages.size() >= count; });
  }
  std::vector<Bytes> Messages() {
    std::lock_guard<std::mutex> lock(mMutex);
    return messages;
  }

private:
  void Add(const void* b, uint32_t n) {
    std::lock_guard<std::mutex> lock(mMutex);
    messages.emplace_back(static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n);
    mCv.notify_all();
  }
  std::mutex mMutex;
  std::condition_variable mCv;
  std::vector<Bytes> messages;
};

TEST(CoreMIDIPorts, InputReportsFramedMessagesUntilClosed) {
  auto dev = Device("Dev", "TAVO INC.", "pocketVERSAL", platform::VirtualMidiPacing::UsbMidi());
  // Declared before the port so that it is destroyed after it, and the callback pointer stays
  // valid for the port's whole life.
  Collector got;
  std::unique_ptr<IMIDIIn> in(MIDIInCreate());
  const MIDIDevKey key = KeyOf(dev->Source());
  ASSERT_TRUE(in->Open(&key, &got, 0, 0));
  EXPECT_TRUE(in->IsOpen());
  // The 3000-byte dump must come back as a single message, F0 through F7, however the link splits
  // it on the way.
  Bytes dump(3000, 0x05);
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  dev->Send(dump.data(), dump.size());
  const Bytes note = {0x90, 0x3C, 0x64};
  dev->Send(note.data(), note.size());
  ASSERT_TRUE(got.WaitFor(2));
  EXPECT_EQ((std::vector<Bytes>{dump, note}), got.Messages());

  in->Close();
  EXPECT_FALSE(in->IsOpen());
  dev->Send(note.data(), note.size());
  // Without draining the link first, the count could still be 2 merely because the note was in
  // transit.
  ASSERT_TRUE(VirtualMidi::Instance().WaitIdle());
  EXPECT_EQ(2u, got.Messages().size());
}

TEST(CoreMIDIPorts, OutputSendsShortMessagesAndSysEx) {
  auto dev = Device("Dev", "TAVO INC.", "pocketVERSAL", platform::VirtualMidiPacing::UsbMidi());
  std::mutex m;
  Bytes received;
  dev->SetReceiver([&](const uint8_t* b, size_t n) {
    std::lock_guard<std::mutex> lock(m);
    // Appending makes the check independent of how the bytes are divided into packets.
    received.insert(received.end(), b, b + n);
  });
  std::unique_ptr<IMIDIOut> out(MIDIOutCreate());
  const MIDIDevKey key = KeyOf(dev->Destination());
  ASSERT_TRUE(out->Open(&key, 4, 1024));
  EXPECT_TRUE(out->IsOpen());
  const Bytes pc = {0xC0, 0x07};
  ASSERT_TRUE(out->SendShort(pc.data(), 2));
  Bytes sysex(1024, 0x01);
  sysex[0] = 0xF0;
  ASSERT_TRUE(out->SendLong(sysex.data(), 1024, XEvent::kInfinite));  // returns once sent
  ASSERT_TRUE(VirtualMidi::Instance().WaitIdle());
  std::lock_guard<std::mutex> lock(m);
  // 2 program change bytes plus 1024 SysEx bytes make 1026, so the SysEx starts at index 2.
  ASSERT_EQ(1026u, received.size());
  EXPECT_EQ(0xC0, received[0]);
  EXPECT_EQ(0xF0, received[2]);
}

TEST(CoreMIDIPorts, SysExWaitEndsWithFailureWhenTheDeviceVanishes) {
  platform::CManualClock clock(platform::MonotonicMicros());
  platform::SetClockForTesting(&clock);  // the slow link cannot finish on its own
  auto dev = Device("Dev", "TAVO INC.", "pocketVERSAL", platform::VirtualMidiPacing::Din());
  std::unique_ptr<IMIDIOut> out(MIDIOutCreate());
  const MIDIDevKey key = KeyOf(dev->Destination());
  ASSERT_TRUE(out->Open(&key, 0, 0));
  Bytes sysex(1024, 0x01);
  sysex[0] = 0xF0;
  // The removal may land before or during the send; either way SendLong must return false. With an
  // infinite wait, a missed removal would block the test forever.
  std::thread vanish([&] {
    clock.Advance(2000);
    dev->Remove();
  });
  EXPECT_FALSE(out->SendLong(sysex.data(), 1024, XEvent::kInfinite));
  vanish.join();
  EXPECT_FALSE(out->SendLong(sysex.data(), 1024, XEvent::kInfinite));  // and later sends fail at once
  // The clock is a local object, so the global pointer has to be cleared before it goes out of
  // scope.
  platform::SetClockForTesting(nullptr);
}

TEST(CoreMIDIPorts, SysExWaitWithATimeLimitWithdrawsTheSend) {
  platform::CManualClock clock(platform::MonotonicMicros());
  platform::SetClockForTesting(&clock);
  auto dev = Device("Dev", "TAVO INC.", "pocketVERSAL", platform::VirtualMidiPacing::Din());
  std::unique_ptr<IMIDIOut> out(MIDIOutCreate());
  const MIDIDevKey key = KeyOf(dev->Destination());
  ASSERT_TRUE(out->Open(&key, 0, 0));
  Bytes sysex(1024, 0x01);
  sysex[0] = 0xF0;
  // Once the send waits (and so does the cable's first packet), the clock
  // passes the wait's limit long before the cable could carry the message.
  auto sent = std::async(std::launch::async, [&] { return out->SendLong(sysex.data(), 1024, 20); });
  // Advancing too early could let the send compute its deadline from the already moved clock, and
  // it would then wait for time that never passes.
  EXPECT_TRUE(testsupport::SpinUntil([&] { return clock.WaiterCount() >= 2; }, "the send and the cable's first packet to wait on the clock"));
  // The clock counts microseconds and the send's limit is in milliseconds: 21000 is 21 ms, just
  // past the limit of 20.
  clock.Advance(21000);
  EXPECT_FALSE(sent.get());
  clock.Advance(10000000);  // the withdrawn request is never touched again
  EXPECT_TRUE(VirtualMidi::Instance().WaitIdle());
  platform::SetClockForTesting(nullptr);
}

}  // namespace
