/*
 * Checks the exchange that hands the host's table and a version to a music unit and returns the
 * unit's own table. A fake unit accepts, refuses or leaves the table empty, and a null unit is
 * tried as well.
 */
#include "host/VelmorHostInterface.h"

#include "tests/host/RecordingMusicUnit.h"

#include <gtest/gtest.h>

namespace {

using testsupport::CFakeMusicUnit;

// Only the exchange is under test: the host's operations do nothing here.
class CSilentHost : public VelmorHostInterface {
public:
  void SetLed_velmorvstinterface1(int32_t, LED_ID, LED_STATE, int32_t) override {}
  void SetLcd_velmorvstinterface1(int32_t, LCD_ID, LCD_COLOR, unsigned char*) override {}
  void SetLedHt48_velmorvstinterface1(int32_t, LED_Ht48_ID, LED_STATE, int32_t) override {}
  void GetCpuCost_velmorvstinterface1(bool*, double*, bool*, double*, bool*) override {}
  void SetCombiMIDIChannel_velmorvstinterface1(int32_t) override {}
};

TEST(VelmorHostInterfaceTest, ExchangeGivesTheUnitsTableOrNone) {
  CSilentHost host;
  EXPECT_EQ(VelmorHostInterface::InitializeForHost(nullptr, &host), nullptr);

  CFakeMusicUnit accepting;
  EXPECT_EQ(VelmorHostInterface::InitializeForHost(&accepting, &host), &accepting.table);
  EXPECT_EQ(accepting.host, &host);
  EXPECT_EQ(accepting.version, 0x00010005u);

  // A unit that refuses and one that accepts without filling in a table must look alike to the
  // caller: both give null.
  for (auto exchange : {CFakeMusicUnit::Exchange::Refuse, CFakeMusicUnit::Exchange::LeaveEmpty}) {
    CFakeMusicUnit unit(exchange);
    EXPECT_EQ(VelmorHostInterface::InitializeForHost(&unit, &host), nullptr);
  }
}

}  // namespace
