// A bank the host hands back as it read it changes nothing, and the plug-in
// only compares it with the bank it gives now. A bank read before anything
// changed (a value or a program the host set, the instrument's own edit) is
// no longer that bank: handed back, it is taken as any other, connected or
// not, and the instrument ends holding what it holds.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"
#include "tests/plugin/HostKnob.h"

namespace {

using namespace platform::vst2;
using namespace Z52407::layout;
using testsupport::CPluginInstance;
using testsupport::HostKnobControllers;
using testsupport::HostKnobValue;
using testsupport::kHostKnob;
using Bytes = CSimulatedInstrument::Bytes;
// A program's master effect level, as the instrument's panel sets it.
constexpr int32_t kProgramEffectLevel = 0xA08;

class PluginUnchangedBank : public testsupport::PluginHostTest {
protected:
  // The program of the last program change the instrument received; -1 none.
  static int LastProgram(const CSimulatedInstrument& instrument) {
    int last = -1;
    for (const Bytes& m : instrument.Received()) {
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0) last = m[1];
    }
    return last;
  }
  // The host moves the parameter and reads its value's text, which puts the
  // value into the model; the instrument hears it.
  static void MoveAndWait(CPluginInstance& effect, const CSimulatedInstrument& instrument, uint8_t value) {
    const size_t before = HostKnobControllers(instrument, value);
    effect.effect->setParameter(effect.effect, kHostKnob, HostKnobValue(value));
    effect.Text(kEffGetParamDisplay, kHostKnob);
    ASSERT_TRUE(testsupport::Eventually([&] { return HostKnobControllers(instrument, value) > before; }, 30))
        << "the host's value " << int(value) << " at the instrument";
  }
  static void SelectAndWait(CPluginInstance& effect, const CSimulatedInstrument& instrument, int32_t program) {
    effect.Send(kEffSetProgram, 0, program);
    ASSERT_TRUE(testsupport::Eventually([&] { return LastProgram(instrument) == program; }, 30))
        << "the host's program " << program << " at the instrument";
  }
  // The bank and program a connected instance reads of an instrument filled
  // with the seed. Its device is gone when this returns.
  void SongOfAnInstrument(uint32_t seed, std::string* bank, int* program) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    // A program of its own, which a fresh instance does not select.
    SelectAndWait(effect, instrument, 23);
    *bank = GetChunk(effect, false);
    *program = static_cast<int>(effect.Send(kEffGetProgram));
  }
};

// Connected and at rest, the host reads its bank, something changes, and
// the host hands the bank it read back (an undo): the bank is taken, what it
// holds reaches the instrument again, and the host reads it back.
TEST_F(PluginUnchangedBank, ABankReadBeforeAChangeIsTakenWhenHandedBackConnected) {
  constexpr uint8_t kRead = 30, kMoved = 90;
  constexpr int32_t kProgram = 12;
  struct SCase {
    const char* name;
    uint32_t seed;
    std::function<void(CPluginInstance&, CSimulatedInstrument&)> change;
    // Whether what the bank holds reached the instrument since the message
    // at mark, which the knob's value as read was heard count times before.
    std::function<bool(const CSimulatedInstrument&, size_t mark, size_t count)> taken;
  };
  const SCase cases[] = {
      {"the host moved a value", 141,
       [](CPluginInstance& effect, CSimulatedInstrument& instrument) { MoveAndWait(effect, instrument, kMoved); },
       [](const CSimulatedInstrument& instrument, size_t, size_t count) {
         return HostKnobControllers(instrument, kRead) > count;
       }},
      {"the host selected a program", 142,
       [](CPluginInstance& effect, CSimulatedInstrument& instrument) { SelectAndWait(effect, instrument, 19); },
       [](const CSimulatedInstrument& instrument, size_t, size_t) { return LastProgram(instrument) == kProgram; }},
      {"the instrument's panel changed the current program", 143,
       [](CPluginInstance& effect, CSimulatedInstrument& instrument) {
         const std::string preset = GetChunk(effect, true);
         instrument.PanelParamChange(eModeProgPlay, kProgramEffectLevel, 17);
         ASSERT_TRUE(testsupport::Eventually([&] { return GetChunk(effect, true) != preset; }, 30))
             << "the panel's edit in the plug-in's program";
       },
       [](const CSimulatedInstrument& instrument, size_t mark, size_t) {
         const auto received = instrument.Received();
         for (size_t i = mark; i < received.size(); ++i) {
           const Bytes& m = received[i];
           if (m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXCurDump) return true;
         }
         return false;
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSimulatedInstrument instrument;
    instrument.FillImage(c.seed);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    // The bank the host reads holds a program and the knob's value of its
    // own: neither is what a fresh instance holds.
    SelectAndWait(effect, instrument, kProgram);
    MoveAndWait(effect, instrument, kRead);
    const std::string bank = GetChunk(effect, false);
    ASSERT_FALSE(bank.empty());
    const size_t knobAsRead = HostKnobControllers(instrument, kRead);
    // The host does not read its bank again before it hands back the one it
    // read.
    c.change(effect, instrument);
    const size_t mark = instrument.Received().size();
    ASSERT_EQ(SetChunk(effect, bank, false), 1);
    EXPECT_TRUE(testsupport::Eventually([&] { return c.taken(instrument, mark, knobAsRead); }, 20))
        << "the bank at the instrument";
    EXPECT_TRUE(GetChunk(effect, false) == bank) << "the bank the host reads";
  }
}

// Before the connection, with the host's song waiting for it: the bank read
// back and handed back unchanged leaves the song as it waited, and the
// connection makes the instrument hold it; a bank read before the host
// selected a program is taken, and the program selected after the read
// goes with the older bank.
TEST_F(PluginUnchangedBank, ABankHandedBackBeforeTheConnectionLeavesTheSongOrTakesTheOlderBank) {
  std::string song;
  int songsProgram = -1;
  SongOfAnInstrument(144, &song, &songsProgram);
  ASSERT_FALSE(song.empty());
  ASSERT_EQ(songsProgram, 23);
  const Bytes songsPrograms = [] {
    CSimulatedInstrument source;
    source.FillImage(144);
    return source.ReadImage(kProgramBankOffset, kProgramBankBytes);
  }();
  const int32_t selected = (songsProgram + 7) % 128;
  for (const bool selectInBetween : {false, true}) {
    SCOPED_TRACE(selectInBetween ? "a program selected between the read and the hand-back" : "nothing changed");
    CSimulatedInstrument instrument;
    instrument.FillImage(145);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_EQ(SetChunk(effect, song, false), 1);
    for (int round = 0; round < 3; ++round) {
      const std::string read = GetChunk(effect, false);
      ASSERT_FALSE(read.empty());
      if (selectInBetween) effect.Send(kEffSetProgram, 0, selected);
      ASSERT_EQ(SetChunk(effect, read, false), 1);
    }
    ASSERT_EQ(effect.Send(kEffGetProgram), songsProgram);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    EXPECT_TRUE(testsupport::Eventually([&] {
      return instrument.ReadImage(kProgramBankOffset, kProgramBankBytes) == songsPrograms;
    }, 60)) << "the song's programs at the instrument";
    EXPECT_EQ(effect.Send(kEffGetProgram), songsProgram);
  }
}

}  // namespace
