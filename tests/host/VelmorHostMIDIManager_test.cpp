/*
 * Drives the MIDI manager between simulated controllers and keyboards on a virtual MIDI system and
 * a fake music unit that records its calls. A test starts the manager, which exchanges tables with
 * the unit, then rebuilds the source list and puts sources into slots. Bytes sent by a device must
 * come out as calls or events at the unit, and the unit's calls on the host table as bytes at the
 * controller. Delivery runs on another thread, so tests settle the MIDI system before they look,
 * and many of them read a test clock instead of waiting.
 */
#include "host/VelmorHostMIDIManager.h"

#include "foundation/TQBException.h"
#include "host/ControllerProtocol.h"
#include "tests/host/CpuLoadDouble.h"
#include "tests/host/RecordingMusicUnit.h"
#include "tests/host/SimulatedController.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::CSimulatedController;
using testsupport::SUnitEvent;
namespace cp = ControllerProtocol;

// Gives the message of the exception the call throws, or an empty string if it throws none, so
// comparing with an expected message also fails when nothing was thrown.
std::string Failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string Src(platform::MidiRef endpoint) { return std::to_string(endpoint); }

class MidiManagerTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(midi.ClientCreate("manager test", &client), platform::kMidiOk); }
  void TearDown() override {
    // The manager was built on this client, so it must go before the client is disposed of.
    manager.reset();
    midi.ClientDispose(client);
  }

  // Only builds the manager and so runs the exchange; sources are unknown to it until Rebuild. A
  // unit passed in must outlive the manager, which otherwise lives until TearDown.
  void Start(testsupport::CFakeMusicUnit* u = nullptr) {
    manager = std::make_unique<VelmorHostMIDIManager>(midi, client, u != nullptr ? u : &unit);
  }
  void Rebuild() { manager->RebuildDataList(MIDIEndpointList(midi)); }
  void Settle() { ASSERT_TRUE(midi.WaitIdle()); }
  // Starts from -1 so that an answer left unwritten cannot pass for a real kind or number. An
  // endpoint that is not in the list makes the manager throw.
  std::pair<int32_t, int32_t> Type(platform::MidiRef endpoint) {
    int32_t kind = -1, number = -1;
    manager->GetSourceType(endpoint, kind, number);
    return {kind, number};
  }
  // The pointer is filled in by the exchange, so this can be used only after Start has run with
  // the fixture's own unit.
  IVELMORHOST_velmorvstinterface1& Host() { return *unit.host; }
  std::unique_ptr<platform::CVirtualMidiDevice> Keyboard(const std::string& name) {
    platform::VirtualMidiDeviceSpec spec;
    spec.name = name;
    // Without a destination the device can only send, and the manager lists it as kind 4, a plain
    // source.
    spec.hasDestination = false;
    return midi.AddDevice(spec);
  }

  // Members are destroyed in reverse order, so the test clock and the unit both outlive the
  // manager declared below them.
  testsupport::CTestTime time;
  platform::VirtualMidi& midi = platform::VirtualMidi::Instance();
  platform::MidiRef client = 0;
  testsupport::CFakeMusicUnit unit;
  std::unique_ptr<VelmorHostMIDIManager> manager;
};

TEST_F(MidiManagerTest, ExchangesTablesAndInstallsTheTempoCallback) {
  Start();
  EXPECT_EQ(unit.host, static_cast<IVELMORHOST_velmorvstinterface1*>(manager.get()));
  EXPECT_EQ(unit.version, 0x00010005u);
  EXPECT_EQ(unit.callbacks.userData, manager.get());
  double beat = -1, tempo = -1;
  EXPECT_EQ(unit.callbacks.beatAndTempo(unit.callbacks.userData, &beat, &tempo), 0);
  EXPECT_EQ(beat, 0.0);
  EXPECT_EQ(tempo, 120.0);
  // Either pointer may be null: the callback then skips that value and still reports success.
  EXPECT_EQ(unit.callbacks.beatAndTempo(unit.callbacks.userData, nullptr, nullptr), 0);
}

TEST_F(MidiManagerTest, AttachingAFirstKindControllerSendsTheWholeSequence) {
  CSimulatedController controller({});  // global channel 3
  unit.table.combiChannelAnswer = 5;
  Start();
  Rebuild();
  EXPECT_EQ(Type(controller.SysExSource()), std::make_pair(1, 1));
  EXPECT_EQ(Type(controller.BeforeSource()), std::make_pair(0, 1));
  EXPECT_EQ(Type(controller.AfterSource()), std::make_pair(2, 1));
  // Drops what the rebuild itself sent, so that the six messages counted below belong to SetSource
  // alone.
  controller.Clear();

  manager->SetSource(0, controller.SysExSource(), true);
  const auto received = controller.Received();
  ASSERT_EQ(received.size(), 6u);
  EXPECT_EQ(received[0], (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  // The low digit of the third byte is the channel. This message and the next still go out on the
  // controller's old channel 3 (0x43); the next carries the new channel 5, and from then on the
  // third byte is 0x45.
  EXPECT_EQ(received[1], (Bytes{0xF0, 0x42, 0x43, 0x6E, 0x00, 0x00, 0x00, 0x01, 0xF7}));
  EXPECT_EQ(Bytes(received[2].begin(), received[2].begin() + 11),
            (Bytes{0xF0, 0x42, 0x43, 0x6E, 0x00, 0x3F, 0x27, 0x00, 0x00, 0x05, 0x05}));
  EXPECT_EQ(received[2].size(), 47u);
  EXPECT_EQ(received[3], (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x3F, 0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22,
                                0x22, 0x22, 0x22, 0x03, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xF7}));
  // The eighth byte numbers the packets from 1: received[3] holds 1, and here p - 2 gives 2 and 3.
  for (size_t p : {4u, 5u}) {
    EXPECT_EQ(Bytes(received[p].begin(), received[p].begin() + 8),
              (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x3F, 0x21, static_cast<uint8_t>(p - 2)}));
  }
  EXPECT_EQ(controller.Channel(), 5);
  // The unit is asked for its channel before anything is sent that depends on it, and hears of the
  // controller only once the whole sequence has succeeded.
  EXPECT_EQ(unit.table.Calls(), (std::vector<std::string>{"combi", "attach 0 " + Src(controller.SysExSource())}));

  // The same source and flag again change nothing.
  controller.Clear();
  manager->SetSource(0, controller.SysExSource(), true);
  EXPECT_TRUE(controller.Received().empty());

  // Releasing the slot detaches it and asks the controller to leave on its channel.
  manager->SetSource(0, 0, false);
  EXPECT_EQ(controller.Received(),
            (std::vector<Bytes>{{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x00, 0x00, 0x00, 0xF7}}));
  EXPECT_EQ(unit.table.Calls().back(), "detach " + Src(controller.SysExSource()));
}

TEST_F(MidiManagerTest, UnitsChannelAnswerTakesItsLowByteBelow16) {
  CSimulatedController controller({});
  Start();
  Rebuild();
  // Only the low byte counts, and it must be below 16. 0x10F has the low byte 0x0F and gives 15;
  // 16 is itself too large and gives 0; 0x100 has the low byte 0.
  for (auto [answer, channel] : {std::pair{16, 0}, {0x100, 0}, {0x10F, 15}, {15, 15}, {0, 0}}) {
    unit.table.combiChannelAnswer = answer;
    controller.Clear();
    manager->SetSource(0, controller.SysExSource(), true);
    const auto received = controller.Received();
    ASSERT_GE(received.size(), 3u) << answer;
    EXPECT_EQ(received[2][9], channel) << answer;
    // The channel appears twice: as a data byte in the message that sets it, and in the low digit
    // of the third byte of the next one, for example 0x4F for channel 15.
    EXPECT_EQ(received[3][2], 0x40 | channel) << answer;
    // Frees the slot so that the next round attaches afresh; setting the same source again would
    // send nothing.
    manager->SetSource(0, 0, false);
  }
}

TEST_F(MidiManagerTest, WithoutTheUnitsTableTheControllerGetsChannel1) {
  CSimulatedController controller({});
  testsupport::CFakeMusicUnit refusing(testsupport::CFakeMusicUnit::Exchange::Refuse);
  Start(&refusing);
  Rebuild();
  manager->SetSource(0, controller.SysExSource(), true);
  EXPECT_EQ(controller.Channel(), 1);
  EXPECT_TRUE(refusing.table.Calls().empty());
  // The refusing unit is local to this test and would be gone by TearDown, so the manager built on
  // it is dropped first.
  manager.reset();
}

TEST_F(MidiManagerTest, ARefusedPacketEndsWithTheLeaveRequestOnTheNewChannel) {
  CSimulatedController::Config config;
  // Packet 1 is accepted and packet 2 refused, so packet 3 is never sent. The sixth message is the
  // leave request instead, and the caller gets an exception.
  config.refusedPacket = 2;
  CSimulatedController controller(config);
  Start();
  Rebuild();
  controller.Clear();
  EXPECT_EQ(Failure([&] { manager->SetSource(0, controller.SysExSource(), true); }),
            "(mExclusiveInitializeCompleted) is not");
  const auto received = controller.Received();
  ASSERT_EQ(received.size(), 6u);
  EXPECT_EQ(received[4][7], 0x02);  // packet 2, refused
  EXPECT_EQ(received[5], (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x00, 0x00, 0x00, 0xF7}));
  // No attach call: the unit never learns of a controller whose setup did not finish.
  EXPECT_EQ(unit.table.Calls(), std::vector<std::string>{"combi"});
}

TEST_F(MidiManagerTest, AWrongModeReplyIsIgnoredAndTheRequestRunsOut) {
  CSimulatedController::Config config;
  config.wrongModeReply = true;
  CSimulatedController controller(config);
  Start();
  Rebuild();
  testsupport::CPassingTimeouts timeouts(time.Clock());
  // The wait is measured on the test clock, so the whole reply time must have passed there before
  // the manager gives up.
  const uint64_t before = time.Clock().NowMicros();
  EXPECT_EQ(Failure([&] { manager->SetSource(0, controller.SysExSource(), true); }),
            "(mChangeExclusiveModeCompleted) is not");
  EXPECT_GE(time.Clock().NowMicros() - before, VelmorHostMIDIManager::kReplyWaitMicros);
  // The manager is ended here, while the controller and the timeout helper of this test still
  // exist.
  manager.reset();
}

TEST_F(MidiManagerTest, ControllerEventsReachTheUnit) {
  CSimulatedController controller({});
  Start();
  Rebuild();
  manager->SetSource(0, controller.SysExSource(), true);
  const std::string src = Src(controller.SysExSource());
  // Function 0x04 would show up as an "04" call if it were accepted, so its absence from the list
  // below shows that a message of 129 bytes is dropped whole.
  Bytes tooLong = {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x04};
  tooLong.resize(128, 0x01);
  tooLong.push_back(0xF7);  // 129 bytes
  controller.Send(tooLong);
  // Movement is a signed 7-bit number: 0x7F arrives as -1 and 0x3F as 63. Control numbers move up
  // by one, 0 becoming 1, while 8, the ninth control, becomes 0.
  controller.Send({0xF0, 0x42, 0x45, 0x6E, 0x00, 0x03, 0x00, 0x7F, 0xF7});
  controller.Send({0xF0, 0x42, 0x45, 0x6E, 0x00, 0x03, 0x08, 0x3F, 0xF7});
  controller.Send({0xF0, 0x42, 0x45, 0x6E, 0x00, 0x08, 0x08, 0x01, 0xF7});
  // One byte carries two values: 0x43 reaches the unit as 3 from its low bits and 1 for its 0x40
  // bit.
  controller.Send({0xF0, 0x42, 0x45, 0x6E, 0x00, 0x05, 0x43, 0x7F, 0xF7});
  Settle();
  const auto calls = unit.table.Calls();
  // The first two calls, the channel question and the attach, come from SetSource.
  const std::vector<std::string> events(calls.begin() + 2, calls.end());
  EXPECT_EQ(events, (std::vector<std::string>{"03 " + src + " 1 -1", "03 " + src + " 0 63", "08 " + src + " 8 1",
                                              "05 " + src + " 3 1 127"}));
}

// While the main thread holds the manager, packets wait in the ring; each
// must then go into the buffer of the source it came from.
TEST_F(MidiManagerTest, PacketsThatWaitedAreAssembledByTheirOwnSource) {
  CSimulatedController a({.name = "a"});
  CSimulatedController b({.name = "b"});
  Start();
  Rebuild();
  manager->SetSource(0, a.SysExSource(), true);
  // These two promises stop the second SetSource inside the unit's attach call: the first tells
  // the test that the call has been reached, the second lets it go on. A promise can be set only
  // once, so the hook allows for a single attach, and it is installed after the first source is in
  // place.
  std::promise<void> attaching;
  std::promise<void> proceed;
  std::shared_future<void> proceeding = proceed.get_future().share();
  unit.table.onAttach = [&] {
    attaching.set_value();
    proceeding.wait();
  };
  std::thread attach([&] { manager->SetSource(1, b.SysExSource(), true); });
  attaching.get_future().wait();
  // Each delivered before the next, so that they wait in the ring interleaved.
  a.SendPackets({{0, {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x03, 0x00}}});
  Settle();
  b.SendPackets({{0, {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x04, 0x01, 0x02, 0xF7}}});
  Settle();
  a.SendPackets({{0, {0x7F, 0xF7}}});
  Settle();
  // The attach must be let go before the join, because its thread waits on this promise.
  proceed.set_value();
  attach.join();
  a.Send({0xF0, 0x42, 0x45, 0x6E, 0x00, 0x0B, 0x01, 0x02, 0xF7});
  Settle();
  const auto calls = unit.table.Calls();
  const std::string sa = Src(a.SysExSource()), sb = Src(b.SysExSource());
  // Order follows completion, not start: b's message was whole before the second half of a's
  // arrived. The four calls skipped are a channel question and an attach for each controller.
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 4, calls.end()),
            (std::vector<std::string>{"04 " + sb + " 1 2", "03 " + sa + " 1 -1", "0B " + sa + " 1 2"}));
}

TEST_F(MidiManagerTest, SecondKindControllerNumbersItsEventsOtherwise) {
  CSimulatedController::Config config;
  config.subModel = 0x02;
  CSimulatedController controller(config);
  Start();
  Rebuild();
  // With a single controller present, the second kind is numbered 0x10000 where the first kind
  // gets 1.
  EXPECT_EQ(Type(controller.SysExSource()), std::make_pair(1, 0x10000));
  manager->SetSource(0, controller.SysExSource(), true);
  // Nothing was cleared after Rebuild, so this index also counts the messages sent by the rebuild.
  EXPECT_EQ(controller.Received()[3][4], 0x02);  // the enter request's sub-model
  controller.Send({0xF0, 0x42, 0x45, 0x6E, 0x02, 0x08, 0x08, 0x00, 0xF7});
  Settle();
  // The same control byte 0x08 that a first-kind controller reports as 8 becomes 9 here.
  EXPECT_EQ(unit.table.Calls().back(), "08 " + Src(controller.SysExSource()) + " 9 0");
  EXPECT_EQ(unit.table.Calls()[1], "attach 2 " + Src(controller.SysExSource()));
}

TEST_F(MidiManagerTest, LightAndDisplayChangesGoOutAtTheFlush) {
  CSimulatedController controller({});
  CSimulatedController other({.name = "other"});
  Start();
  Rebuild();
  manager->SetSource(0, controller.SysExSource(), true);
  controller.Clear();
  other.Clear();
  const int32_t src = static_cast<int32_t>(controller.SysExSource());
  // The third character has its top bit set and the ninth lies beyond the display's eight. A data
  // byte of a MIDI message stays below 0x80, so 0xC3 goes out as 0x43, and the X is not sent.
  unsigned char text[] = {'A', 'b', 0xC3, 'd', 'e', 'f', 'g', 'h', 'X'};
  Host().SetLed_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LED_ID(20),
                                    CONSTANT_velmorvstinterface1::LED_STATE(0), 5);
  Host().SetLed_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LED_ID(45),
                                    CONSTANT_velmorvstinterface1::LED_STATE(7), 5);
  Host().SetLcd_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LCD_ID(0),
                                    CONSTANT_velmorvstinterface1::LCD_COLOR(2), text);
  Host().SetLcd_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LCD_ID(9),
                                    CONSTANT_velmorvstinterface1::LCD_COLOR(0), text);
  // The controller that is not attached gets nothing.
  Host().SetLed_velmorvstinterface1(static_cast<int32_t>(other.SysExSource()), CONSTANT_velmorvstinterface1::LED_ID(1),
                                    CONSTANT_velmorvstinterface1::LED_STATE(0), 1);
  EXPECT_TRUE(controller.Received().empty());
  // The light for the unattached controller is counted too; it is dropped only when the changes
  // are flushed.
  EXPECT_EQ(manager->PendingDisplayChanges(), 5u);
  manager->Idle();
  Settle();
  EXPECT_EQ(manager->PendingDisplayChanges(), 0u);
  // Light numbers shift on the way out: 20 is sent as 0x15 (21), but 45 as 0x2F (47). The next
  // byte holds the value 5 in its low bits and the state above them, 0x25 for state 0 and 0x05 for
  // state 7. Display ids 0 and 9 both come out as 8, with the colour in the high digit: 0x28 for
  // colour 2.
  EXPECT_EQ(controller.Received(),
            (std::vector<Bytes>{{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x01, 0x15, 0x25, 0xF7},
                                {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x01, 0x2F, 0x05, 0xF7},
                                {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x22, 0x09, 0x28, 'A', 'b', 0x43, 'd', 'e', 'f', 'g',
                                 'h', 0xF7},
                                {0xF0, 0x42, 0x45, 0x6E, 0x00, 0x22, 0x09, 0x08, 'A', 'b', 0x43, 'd', 'e', 'f', 'g',
                                 'h', 0xF7}}));
  EXPECT_TRUE(other.Received().empty());
}

TEST_F(MidiManagerTest, Ht48ControllerIsAlwaysDrivenAndGetsItsOwnLights) {
  CSimulatedController::Config config;
  config.subModel = 0x01;
  config.withNeighbours = false;
  CSimulatedController controller(config);
  Start();
  Rebuild();
  EXPECT_EQ(Type(controller.SysExSource()), std::make_pair(3, 1));
  manager->SetSource(2, controller.SysExSource(), false);  // driven all the same
  // No channel question comes before the attach: this kind is not moved to the unit's channel.
  EXPECT_EQ(unit.table.Calls(), std::vector<std::string>{"attach 1 " + Src(controller.SysExSource())});
  controller.Clear();
  Host().SetLedHt48_velmorvstinterface1(static_cast<int32_t>(controller.SysExSource()),
                                        CONSTANT_velmorvstinterface1::LED_Ht48_ID(9),
                                        CONSTANT_velmorvstinterface1::LED_STATE(3), 4);
  manager->Idle();
  Settle();
  // The light number goes out unchanged here, and the last byte is state 3 shifted up five bits
  // plus the value 4: 0x60 + 0x04 = 0x64.
  EXPECT_EQ(controller.Received(), (std::vector<Bytes>{{0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, 0x09, 0x64, 0xF7}}));
}

TEST_F(MidiManagerTest, AFailedFlushKeepsTheChangesNotSent) {
  CSimulatedController controller({});
  Start();
  Rebuild();
  manager->SetSource(0, controller.SysExSource(), true);
  const int32_t src = static_cast<int32_t>(controller.SysExSource());
  // Two different lights, so that two separate changes are waiting.
  for (int32_t id : {1, 2}) {
    Host().SetLed_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LED_ID(id),
                                      CONSTANT_velmorvstinterface1::LED_STATE(0), 1);
  }
  controller.Remove();
  EXPECT_THROW(manager->Idle(), TQBMacOSException);
  // The first send already fails, and neither change is lost: both wait for a later flush.
  EXPECT_EQ(manager->PendingDisplayChanges(), 2u);
}

TEST_F(MidiManagerTest, ChannelChangeReinitialisesOnlyAttachedControllers) {
  CSimulatedController attached({.name = "attached"});
  CSimulatedController idle({.name = "idle"});
  Start();
  Rebuild();
  manager->SetSource(1, attached.SysExSource(), true);  // channel 5
  attached.Clear();
  idle.Clear();
  Host().SetCombiMIDIChannel_velmorvstinterface1(7);
  const auto received = attached.Received();
  // One message fewer than for a fresh attach, because the identity request is left out. The first
  // two still use the old channel 5, and the packets follow on 7.
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received[0], (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x00, 0x00, 0x01, 0xF7}));
  EXPECT_EQ(Bytes(received[1].begin(), received[1].begin() + 11),
            (Bytes{0xF0, 0x42, 0x45, 0x6E, 0x00, 0x3F, 0x27, 0x00, 0x00, 0x07, 0x07}));
  EXPECT_EQ(received[2][2], 0x47);
  EXPECT_EQ(attached.Channel(), 7);
  EXPECT_TRUE(idle.Received().empty());
  attached.Clear();
  // Setting the channel that is already in force sends nothing.
  Host().SetCombiMIDIChannel_velmorvstinterface1(7);
  EXPECT_TRUE(attached.Received().empty());
}

TEST_F(MidiManagerTest, SourcesAreNumberedAndKeptOverRebuilds) {
  auto keyboard = Keyboard("keys");
  CSimulatedController first({.name = "first"});
  CSimulatedController second({.name = "second"});
  CSimulatedController::Config config;
  config.name = "third";
  config.subModel = 0x02;
  auto third = std::make_unique<CSimulatedController>(config);
  auto pedal = Keyboard("pedal");
  Start();
  Rebuild();
  // Keyboards and controllers are counted separately. Controllers share one count over both kinds:
  // the first two get 1 and 2, and the third, of the second kind, gets 0x10000 plus its place
  // counted from 0, which is 0x10002. Its neighbouring ports carry the same number.
  EXPECT_EQ(Type(keyboard->Source()), std::make_pair(4, 1));
  EXPECT_EQ(Type(first.SysExSource()), std::make_pair(1, 1));
  EXPECT_EQ(Type(second.SysExSource()), std::make_pair(1, 2));
  EXPECT_EQ(Type(third->SysExSource()), std::make_pair(1, 0x10002));
  EXPECT_EQ(Type(third->BeforeSource()), std::make_pair(0, 0x10002));
  EXPECT_EQ(Type(third->AfterSource()), std::make_pair(2, 0x10002));
  EXPECT_EQ(Type(pedal->Source()), std::make_pair(4, 2));

  manager->SetSource(0, third->SysExSource(), true);
  // The endpoint is kept because the device that could name it is destroyed on the next line.
  const platform::MidiRef gone = third->SysExSource();
  third.reset();
  first.Clear();
  Rebuild();
  // The vanished controller's slot is released; nothing new is searched for.
  EXPECT_EQ(unit.table.Calls().back(), "detach " + Src(gone));
  EXPECT_TRUE(first.Received().empty());
  EXPECT_EQ(Type(second.SysExSource()), std::make_pair(1, 2));
  EXPECT_EQ(Failure([&] { Type(gone); }), "sourceData is NULL");
  // There are three slots, 0 to 2, so 3 is the first index refused.
  EXPECT_EQ(Failure([&] { manager->SetSource(3, keyboard->Source(), false); }),
            "(0 <= inSlotIndex && inSlotIndex < VelmorHostMIDIManager_MIDIReveiveSlotCount) is not");
}

TEST_F(MidiManagerTest, NotesFromAKeyboardReachTheUnitAtTheirOffset) {
  auto keyboard = Keyboard("keys");
  Start();
  Rebuild();
  manager->SetSource(1, keyboard->Source(), false);
  // The clock byte at the end must not reach the unit, since this keyboard was not chosen as the
  // clock source.
  const Bytes note = {0x90, 0x3C, 0x64, 0xF8};
  keyboard->SendPackets({{0, note}});
  Settle();
  // Before the first render cycle every event is at the start.
  EXPECT_EQ(unit.Events(), (std::vector<SUnitEvent>{{0x90, 0x3C, 0x64, 0}}));

  manager->SetSampleRateAndBufferFrameSize(44100, 512);
  platform::SAudioTimeStamp cycle;
  // The cycle began 2,000 microseconds ago on the test clock, which at 44,100 Hz is 88.2 frames,
  // hence the offset 88 below.
  cycle.hostMicros = time.Clock().NowMicros() - 2000;
  cycle.flags = platform::kAudioTimeStampHostTimeValid;
  manager->InProcess(&cycle);
  // The program change has a single data byte, so the third byte of its event is just the next
  // byte of the packet, 0x90, and the note is still read in full after it. The second packet has
  // no status byte and yields no event: a status is not carried over from one packet to the next.
  keyboard->SendPackets({{0, {0xC0, 0x05, 0x90, 0x3C, 0x64}}, {0, {0x3C, 0x64}}});
  Settle();
  EXPECT_EQ(unit.Events(), (std::vector<SUnitEvent>{{0x90, 0x3C, 0x64, 0}, {0xC0, 0x05, 0x90, 88}, {0x90, 0x3C, 0x64, 88}}));
}

TEST_F(MidiManagerTest, SampleOffsetsStayInTheBuffer) {
  Start();
  manager->SetSampleRateAndBufferFrameSize(44100, 512);
  EXPECT_EQ(manager->CalcMIDISampleOffset(5000000), 0);  // no cycle yet
  platform::SAudioTimeStamp cycle;
  cycle.hostMicros = 1000000;
  manager->InProcess(&cycle);  // host time not valid: ignored
  EXPECT_EQ(manager->CalcMIDISampleOffset(1002000), 0);
  cycle.flags = platform::kAudioTimeStampHostTimeValid;
  manager->InProcess(&cycle);
  struct Case {
    uint64_t at;
    int32_t offset;
  };
  // Offsets are rounded to the nearest frame and held within 0 to 511. 11,565 microseconds are
  // 510.02 frames and give 510; 11,576 are 510.50 and give 511; 11,600 would round to 512 and are
  // held at 511. Times before the cycle give 0.
  for (const Case& c : {Case{1002000, 88}, Case{1000000, 0}, Case{999000, 0}, Case{1011565, 510}, Case{1011576, 511},
                        Case{1011600, 511}, Case{UINT64_MAX / 2, 511}, Case{0, 0}}) {
    EXPECT_EQ(manager->CalcMIDISampleOffset(c.at), c.offset) << c.at;
  }
  // This distance is about 44 billion frames, more than 32 bits hold, so the limit must be applied
  // before the result is narrowed.
  EXPECT_EQ(manager->CalcMIDISampleOffset(1000000 + 1000000000000ull), 511);
}

TEST_F(MidiManagerTest, ClockSourceGivesTheUnitTicksAndATempo) {
  platform::VirtualMidiDeviceSpec spec;
  spec.name = "clock";
  spec.hasDestination = false;
  auto clock = midi.AddDevice(spec);
  Start();
  Rebuild();
  manager->SetClockSyncSource(clock->Source());
  manager->SetClockSyncSource(clock->Source());  // the same source again: nothing
  for (int32_t i = 0; i < 300; ++i) {
    clock->SendPackets({{0, {0xF8}}});
    // Settling after each tick lets it be received before the clock moves on, so the ticks are
    // evenly spaced in test time.
    Settle();
    // MIDI clock has 24 ticks to the quarter note: 24 times 20,833 microseconds is 499,992, or
    // about 120.002 beats a minute. The exact 120.0 expected below therefore means that the tempo
    // is rounded.
    time.Clock().Advance(20833);
  }
  EXPECT_EQ(unit.Events().size(), 300u);
  EXPECT_EQ(unit.Events().front(), (SUnitEvent{0xF8, 0, 0, 0}));
  double tempo = 0;
  EXPECT_EQ(VelmorHostMIDIManager::MIDIClockSync_HostCallbacks_GetBeatAndTempoProc(manager.get(), nullptr, &tempo), 0);
  EXPECT_EQ(tempo, 120.0);
  // Source 0 lets go of the clock, and its later ticks no longer reach the unit.
  manager->SetClockSyncSource(0);
  clock->SendPackets({{0, {0xF8}}});
  Settle();
  EXPECT_EQ(unit.Events().size(), 300u);
}

TEST_F(MidiManagerTest, CpuCostWritesOnlyTheGivenPointers) {
  Start();
  testsupport::SetCpuLoadForTesting(true, true, 0.375f);
  bool processing = false, third = true, fifth = true;
  double load = -1, fourth = -1;
  Host().GetCpuCost_velmorvstinterface1(nullptr, &load, nullptr, nullptr, nullptr);
  // The load 0.375 is a fraction and is reported in percent.
  EXPECT_EQ(load, 37.5);
  EXPECT_EQ(fourth, -1);
  // The last three values start as true or -1 so that the zeros and falses expected below must
  // have been written.
  Host().GetCpuCost_velmorvstinterface1(&processing, &load, &third, &fourth, &fifth);
  EXPECT_TRUE(processing);
  EXPECT_FALSE(third);
  EXPECT_EQ(fourth, 0.0);
  EXPECT_FALSE(fifth);
  testsupport::SetCpuLoadForTesting(false, false, 0.9f);
  Host().GetCpuCost_velmorvstinterface1(&processing, &load, nullptr, nullptr, nullptr);
  EXPECT_FALSE(processing);
  // With both flags off the load is reported as 0, whatever figure the meter still holds.
  EXPECT_EQ(load, 0.0);
}

}  // namespace

namespace {

// Notes stream in, the clock ticks and the unit sets lights from a thread of
// its own while the main thread changes slots and flushes: the receive
// thread must never wait for a slot change that waits for it.
TEST_F(MidiManagerTest, ThreadedFlowsRunTogether) {
  CSimulatedController controller({});
  auto keyboard = Keyboard("keys");
  auto clock = Keyboard("clock");
  Start();
  Rebuild();
  manager->SetClockSyncSource(clock->Source());
  manager->SetSampleRateAndBufferFrameSize(48000, 64);
  std::atomic<bool> stop{false};
  // Each stream is bounded, so that the controller's replies never queue
  // behind an endless flood.
  std::thread player([&] {
    for (int32_t i = 0; i < 300 && !stop; ++i) {
      keyboard->SendPackets({{0, {0x90, 0x3C, 0x64}}, {0, {0x80, 0x3C, 0x00}}});
      clock->SendPackets({{0, {0xF8}}});
      midi.WaitIdle();
    }
  });
  std::thread render([&] {
    platform::SAudioTimeStamp cycle;
    cycle.flags = platform::kAudioTimeStampHostTimeValid;
    double tempo = 0;
    // Publishes new cycle times and asks for the tempo while the other threads deliver notes and
    // clock ticks that use the same timing.
    for (int32_t i = 0; i < 3000 && !stop; ++i) {
      cycle.hostMicros = platform::MonotonicMicros();
      manager->InProcess(&cycle);
      unit.callbacks.beatAndTempo(unit.callbacks.userData, nullptr, &tempo);
      std::this_thread::yield();
    }
  });
  const int32_t src = static_cast<int32_t>(controller.SysExSource());
  std::thread lights([&] {
    // The controller is attached only part of the time, so these calls meet the manager both with
    // and without it.
    for (int32_t i = 0; i < 300 && !stop; ++i) {
      Host().SetLed_velmorvstinterface1(src, CONSTANT_velmorvstinterface1::LED_ID(1),
                                        CONSTANT_velmorvstinterface1::LED_STATE(0), 1);
      std::this_thread::yield();
    }
  });
  // Every round takes both slots, flushes and lets them go again, so the attach sequence runs ten
  // times with its replies arriving among the streamed notes.
  for (int32_t round = 0; round < 10; ++round) {
    manager->SetSource(0, keyboard->Source(), false);
    manager->SetSource(1, controller.SysExSource(), true);
    manager->Idle();
    manager->SetSource(0, 0, false);
    manager->SetSource(1, 0, false);
  }
  // The threads use locals of this test by reference, so all of them are joined before anything is
  // checked or destroyed.
  stop = true;
  player.join();
  render.join();
  lights.join();
  Settle();
  EXPECT_FALSE(unit.Events().empty());
  EXPECT_EQ(controller.Channel(), 5);
}

}  // namespace
