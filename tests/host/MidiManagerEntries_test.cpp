/*
 * Drives the manager's free functions against a virtual MIDI system and a fake unit. Initialize
 * makes the one manager, which serves the unit it was first given until Finalize. Without a
 * manager the entries that return a status give -1, except Finalize, which gives 0. Commands reach
 * the unit through a table it hands over, and failures inside come back as results rather than as
 * exceptions.
 */
#include "host/MidiManagerEntries.h"

#include "tests/host/RecordingMusicUnit.h"
#include "tests/host/SimulatedController.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace {

using testsupport::CFakeMusicUnit;

class MidiManagerEntriesTest : public ::testing::Test {
protected:
  void SetUp() override {
    environment.Set("PV_MIDI", "virtual");
    ASSERT_EQ(platform::MidiSystem().ClientCreate("entries test", &client), platform::kMidiOk);
  }
  void TearDown() override {
    // The manager was given this client, so it is finalised before the client is disposed of.
    // Finalize also gives 0 when there is no manager, so tests may finalise on their own and still
    // pass here.
    EXPECT_EQ(VelmorHostMIDIManager_Finalize(), 0);
    platform::MidiSystem().ClientDispose(client);
  }

  testsupport::CScopedEnvironment environment;
  testsupport::CTestTime time;
  platform::MidiRef client = 0;
  CFakeMusicUnit unit;  // outlives the manager, which TearDown finalises
};

TEST_F(MidiManagerEntriesTest, WithoutAManagerEveryResultIsMinusOne) {
  int32_t kind = 0, number = 0;
  EXPECT_EQ(VelmorHostMIDIManager_RebuildDataList(MIDIEndpointList({}, {})), -1);
  EXPECT_EQ(VelmorHostMIDIManager_SetSource(0, 0, false), -1);
  EXPECT_EQ(VelmorHostMIDIManager_SetClockSyncSource(0), -1);
  EXPECT_EQ(VelmorHostMIDIManager_GetSourceType(1, kind, number), -1);
  EXPECT_EQ(VelmorHostMIDIManager_HandleBankOpen(), -1);
  EXPECT_EQ(VelmorHostMIDIManager_HandleBankSaveAs(), -1);
  EXPECT_EQ(VelmorHostMIDIManager_HandlePresetImport(), -1);
  EXPECT_EQ(VelmorHostMIDIManager_HandlePresetExport(), -1);
  EXPECT_EQ(VelmorHostMIDIManager_SetKnobMode(1), -1);
  // These three are called only to show that they return without a manager, InProcess even with a
  // null time stamp.
  VelmorHostMIDIManager_Idle();
  VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(44100, 64);
  VelmorHostMIDIManager_InProcess(nullptr);
  EXPECT_EQ(VelmorHostMIDIManager_Finalize(), 0);
}

TEST_F(MidiManagerEntriesTest, CommandsReachTheUnitsTable) {
  EXPECT_EQ(VelmorHostMIDIManager_Initialize(client, &unit), 0);
  IVELMORHOST_velmorvstinterface1* host = unit.host;
  CFakeMusicUnit second;
  // A result of 0 does not mean that this unit was taken: the manager stays with the first one and
  // second gets no host. That is also why second may die at the end of the test, before TearDown
  // finalises the manager.
  EXPECT_EQ(VelmorHostMIDIManager_Initialize(client, &second), 0);  // one manager
  EXPECT_EQ(second.host, nullptr);
  EXPECT_EQ(VelmorHostMIDIManager_HandleBankOpen(), 0);
  EXPECT_EQ(VelmorHostMIDIManager_HandleBankSaveAs(), 0);
  EXPECT_EQ(VelmorHostMIDIManager_HandlePresetImport(), 0);
  EXPECT_EQ(VelmorHostMIDIManager_HandlePresetExport(), 0);
  EXPECT_EQ(VelmorHostMIDIManager_SetKnobMode(2), 0);
  EXPECT_EQ(unit.table.Calls(), (std::vector<std::string>{"open", "svas", "Impo", "Expo", "knob 2"}));
  EXPECT_NE(host, nullptr);
}

TEST_F(MidiManagerEntriesTest, AUnitWithoutItsTableGetsNoCommands) {
  // Two ways for a unit to end up without a table. The commands still give 0, since -1 is kept for
  // a missing manager; they are simply not sent.
  for (auto exchange : {CFakeMusicUnit::Exchange::Refuse, CFakeMusicUnit::Exchange::LeaveEmpty}) {
    CFakeMusicUnit refusing(exchange);
    EXPECT_EQ(VelmorHostMIDIManager_Initialize(client, &refusing), 0);
    EXPECT_EQ(VelmorHostMIDIManager_HandleBankOpen(), 0);
    EXPECT_EQ(VelmorHostMIDIManager_HandleBankSaveAs(), 0);
    EXPECT_EQ(VelmorHostMIDIManager_HandlePresetImport(), 0);
    EXPECT_EQ(VelmorHostMIDIManager_HandlePresetExport(), 0);
    EXPECT_EQ(VelmorHostMIDIManager_SetKnobMode(1), 0);
    EXPECT_TRUE(refusing.table.Calls().empty());
    // Needed in every pass: refusing is destroyed at the end of it, so the manager must let go of
    // it first. The next Initialize would otherwise keep the old manager and never try the new
    // unit.
    EXPECT_EQ(VelmorHostMIDIManager_Finalize(), 0);
  }
}

TEST_F(MidiManagerEntriesTest, AFailedConstructionLeavesNoManagerBehindTheUnit) {
  EXPECT_EQ(VelmorHostMIDIManager_Initialize(0xFFFFFF, &unit), platform::kMidiErrInvalidRef);
  // The unit had our table already: it is told of none again.
  EXPECT_EQ(unit.host, nullptr);
  EXPECT_EQ(unit.callbacks.beatAndTempo, nullptr);
  // -1 shows that the failed attempt left no manager. The Initialize that follows can therefore
  // build one and give the unit its host again.
  EXPECT_EQ(VelmorHostMIDIManager_HandleBankOpen(), -1);
  EXPECT_EQ(VelmorHostMIDIManager_Initialize(client, &unit), 0);
  EXPECT_NE(unit.host, nullptr);
}

// Failures arrive in two forms: a slot outside 0 to 2 or an unknown source gives -1, while an
// error of the MIDI system is passed on with its own status.
TEST_F(MidiManagerEntriesTest, FailuresBecomeResults) {
  ASSERT_EQ(VelmorHostMIDIManager_Initialize(client, &unit), 0);
  int32_t kind = 0, number = 0;
  EXPECT_EQ(VelmorHostMIDIManager_SetSource(3, 0, false), -1);
  EXPECT_EQ(VelmorHostMIDIManager_SetSource(-1, 0, false), -1);
  EXPECT_EQ(VelmorHostMIDIManager_SetSource(2, 0, false), 0);
  EXPECT_EQ(VelmorHostMIDIManager_GetSourceType(12345, kind, number), -1);
  // A source that is not there cannot be connected: the system's status.
  EXPECT_EQ(VelmorHostMIDIManager_SetClockSyncSource(0xFFFFFF), platform::kMidiErrInvalidRef);
}

TEST_F(MidiManagerEntriesTest, AFailingFlushDoesNotLeaveTheIdleTimer) {
  testsupport::CSimulatedController controller({});
  ASSERT_EQ(VelmorHostMIDIManager_Initialize(client, &unit), 0);
  // The list is read from the system after the controller was created, so it includes the
  // controller's endpoints. The source is then set from that controller, so the LED change below
  // has a device to go to.
  ASSERT_EQ(VelmorHostMIDIManager_RebuildDataList(MIDIEndpointList(platform::MidiSystem())), 0);
  ASSERT_EQ(VelmorHostMIDIManager_SetSource(0, controller.SysExSource(), true), 0);
  unit.host->SetLed_velmorvstinterface1(static_cast<int32_t>(controller.SysExSource()),
                                        CONSTANT_velmorvstinterface1::LED_ID(3),
                                        CONSTANT_velmorvstinterface1::LED_STATE(0), 1);
  // Removed after the LED change was handed over and before Idle runs, so the flush finds its
  // device gone.
  controller.Remove();
  VelmorHostMIDIManager_Idle();
  // Getting here is the check: an exception that left Idle would have failed the test already.
  SUCCEED();
}

}  // namespace
