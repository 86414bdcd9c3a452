// A host that opens its song while the plug-in connects and automates a
// parameter meanwhile: the bank waits for the connection, and each value the
// host moves reaches the instrument once, as a controller. The waiting bank
// stays read as it came: a value the host moves does not put it into the
// model again, which would tell the instrument the host's values once more
// with each move (and cost a whole bank's load on every batch a host that
// automates every block sends).
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/plugin/HostKnob.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::HostKnobControllers;
using testsupport::HostKnobValue;
using testsupport::kHostKnob;

class PluginAutomationWhileABankWaits : public testsupport::PluginHostTest {};

TEST_F(PluginAutomationWhileABankWaits, EachValueReachesTheInstrumentOnce) {
  UseRealTime();  // the host moves its values while the start-up's pauses run
  // A song of the host's: another instance's bank with the knob at a value
  // of its own, which the connection's own bank does not hold.
  constexpr uint8_t kSongsValue = 100;
  std::string bank;
  {
    CPluginInstance other(Open());
    ASSERT_NE(other.effect, nullptr);
    other.effect->setParameter(other.effect, kHostKnob, HostKnobValue(kSongsValue));
    bank = GetChunk(other, false);
  }
  ASSERT_FALSE(bank.empty());
  CSimulatedInstrument instrument;
  instrument.FillImage(131);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument)) << "the start-up's pause in multi mode";
  ASSERT_EQ(SetChunk(effect, bank, false), 1);
  constexpr uint8_t kFirst = 20, kEnd = 40;
  for (uint8_t value = kFirst; value < kEnd; ++value) {
    effect.effect->setParameter(effect.effect, kHostKnob, HostKnobValue(value));
    effect.Text(kEffGetParamDisplay, kHostKnob);  // the value reaches the model
    ASSERT_TRUE(testsupport::Eventually([&] { return HostKnobControllers(instrument, value) > 0; }, 20))
        << "the host's value " << int(value) << " at the instrument";
  }
  // The connection had not received the instrument's programs yet, so the
  // bank waited for it all along.
  ASSERT_FALSE(AskedForAProgramBank(instrument)) << "the connection ended before the host had moved its values";
  // Each value before the last was followed by another: whatever it brought
  // has reached the instrument.
  for (uint8_t value = kFirst; value + 1 < kEnd; ++value) {
    EXPECT_EQ(HostKnobControllers(instrument, value), 1u) << "value " << int(value);
  }
}

}  // namespace
