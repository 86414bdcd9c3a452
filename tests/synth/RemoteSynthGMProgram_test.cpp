// A GM program chosen on the simulated instrument's panel: we know its name
// but not its values, so its effects are not editable, transmissions select
// it on the instrument instead of sending its placeholder, and a saved
// program or image that holds it selects it again when loaded, storing
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "persist/PersistTypes.h"
#include "synth/RemoteSynthCommands.h"
#include "tests/synth/RemoteSynthFixture.h"
#include "tests/synth/RemoteSynthPersistFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using persisttest::Save;

using Bytes = std::vector<uint8_t>;
using Trace = std::vector<std::string>;

// The transfer commands' flags.
constexpr int32_t kCurrentBuffer = 1;
constexpr int32_t kStoredData = 2;
constexpr int32_t kWriteMemory = 4;

Bytes CurrentProgramOf(const uint8_t* image) {
  return Bytes(image + kCurrentProgramOffset, image + kCurrentProgramOffset + kProgramSize);
}

// The bytes of a program outside its arpeggiator part, which a program
// change may keep from the program before.
Bytes OutsideArp(Bytes program) {
  program.erase(program.begin() + kArpPartOffset, program.begin() + kArpPartOffset + kProgramArpPartSize);
  return program;
}

class RemoteSynthGMProgram : public ::testing::Test {
protected:
  void SetUp() override {
    f.instrument->FillImage(7);
    ASSERT_TRUE(synth.Connect(false, true));
  }

  // A program change on the instrument's panel, with its bank select.
  void ChooseOnPanel(eBankID bank, uint8_t program) {
    const uint8_t cc0 = bank == eBankGd ? 120 : bank >= eBankGM ? 121 : 0;
    const uint8_t cc32 = bank == eBankGd ? 0 : bank >= eBankGM ? static_cast<uint8_t>(bank - eBankGM) : static_cast<uint8_t>(bank);
    f.recorder.notices.clear();
    f.instrument->PanelSend({0xB0, 0, cc0});
    f.instrument->PanelSend({0xB0, 32, cc32});
    f.instrument->PanelSend({0xC0, program});
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return !f.recorder.Of("sound").empty(); }));
    ASSERT_EQ(bank, synth.Image().At(kProgramSelectionOffset)[0]);
    ASSERT_EQ(program, synth.Image().At(kProgramSelectionOffset)[1]);
    ASSERT_EQ(bank <= eBankD, synth.IsCurrentProgramKnown());
  }
  // What arrived from `first` on, once everything sent before has arrived.
  Trace Since(size_t first) {
    f.FlushShortMessages();
    return f.TraceSince(first);
  }
  // The bank selects among what arrived from `first` on.
  std::vector<Bytes> BankSelectsSince(size_t first) {
    f.FlushShortMessages();
    const auto all = f.instrument->Received();
    std::vector<Bytes> out;
    for (auto m = all.begin() + static_cast<long>(first); m != all.end(); ++m)
      if (m->size() == 3 && ((*m)[0] & 0xF0) == 0xB0 && ((*m)[1] == 0 || (*m)[1] == 32)) out.push_back(*m);
    return out;
  }
  Bytes InstrumentCurrentProgram() const { return f.instrument->ReadImage(kCurrentProgramOffset, kProgramSize); }
  bool Load(const std::string& stream, bool fromHost) {
    std::istringstream in(stream);
    CDirtyFlagSet dirty;
    return synth.LoadStream(in, 0, false, fromHost, dirty);
  }

  RemoteSynthFixture f{true, RemoteSynthFixture::Time::kTest};
  CTestRemoteSynth& synth = *f.synth;
};

// Every value of the program's eight effect sections shows disabled and
// read-only, an edit of one is dropped and sends nothing; a user program
// makes them editable again. A combination's effects are not touched.
TEST_F(RemoteSynthGMProgram, ItsEffectsAreNotEditable) {
  auto* play = static_cast<ISoundSection*>(synth.GetEditBuffer(eModeProgPlay));
  auto* combi = static_cast<ISoundSection*>(synth.GetEditBuffer(eModeCombiPlay));
  const auto effects = [](ISoundSection* sound) {
    return std::vector<ISection*>{sound->GetIFX1(), sound->GetIFX2(), sound->GetIFX3(), sound->GetIFX4(),
                                  sound->GetIFX5(), sound->GetMFX1(), sound->GetMFX2(), sound->GetTFX()};
  };
  // The value parameters of the sections and how many of them are locked.
  const auto locked = [](const std::vector<ISection*>& sections, int32_t* values) {
    int32_t count = 0;
    *values = 0;
    for (ISection* section : sections) {
      for (uint32_t i = 0; i < section->GetParamCount(); ++i) {
        SParamDesc desc{};
        if (!section->GetParamDescByIndex(i, &desc) || desc.ptype < 5 || desc.ptype > 10) continue;
        ++*values;
        if ((desc.flags & (kParamDisabled | kParamReadOnly)) == (kParamDisabled | kParamReadOnly)) ++count;
      }
    }
    return count;
  };
  int32_t values = 0;
  ChooseOnPanel(eBankGM, 4);
  // The factory placeholder holds no effects; give its first slot one with
  // parameters, as the instrument's own GM program may have.
  play->PutParamIEx(0x400, 8, kPutOverride | kPutNotify, eChgSourceEditor);
  EXPECT_EQ(locked(effects(play), &values), values);
  ASSERT_GT(values, 0);
  int32_t combiValues = 0;
  const int32_t combiLockedBefore = locked(effects(combi), &combiValues);

  // The program's first effect value that can change, and another value of it.
  SParamDesc desc{};
  const auto firstValue = [&]() -> ISection* {
    for (ISection* section : effects(play)) {
      for (uint32_t i = 0; i < section->GetParamCount(); ++i) {
        if (section->GetParamDescByIndex(i, &desc) && desc.ptype >= 5 && desc.ptype <= 10 && desc.max > desc.min)
          return section;
      }
    }
    return nullptr;
  };
  const auto otherValue = [&](ISection* fx) {
    const int32_t value = fx->GetParamI(desc.id);
    return value == desc.max ? desc.min : value + 1;
  };
  ISection* fx = firstValue();
  ASSERT_NE(nullptr, fx);
  const int32_t value = fx->GetParamI(desc.id);
  const size_t first = f.Mark();
  fx->PutParamI(desc.id, otherValue(fx));
  EXPECT_EQ(value, fx->GetParamI(desc.id));
  EXPECT_EQ(Trace{}, Since(first));
  EXPECT_FALSE(f.instrument->ParamValue(eModeProgPlay, desc.id).has_value());

  ChooseOnPanel(eBankB, 4);
  EXPECT_EQ(0, locked(effects(play), &values));
  EXPECT_EQ(combiLockedBefore, locked(effects(combi), &combiValues));
  // The user program's effects may differ: edit its first value.
  fx = firstValue();
  ASSERT_NE(nullptr, fx);
  const int32_t known = otherValue(fx);
  fx->PutParamI(desc.id, known);
  EXPECT_EQ(known, fx->GetParamI(desc.id));
  EXPECT_TRUE(RemoteSynthFixture::Pump([&] { return f.instrument->ParamValue(eModeProgPlay, desc.id).has_value(); }));
}

// Transmit all selects the GM program on the instrument and leaves it its
// own values; transmitting the current buffer, or an edit of the current
// program, is refused with the factory-data code and sends nothing.
TEST_F(RemoteSynthGMProgram, TransmissionsSelectItInsteadOfSendingIt) {
  ChooseOnPanel(eBankG9, 3);
  const Bytes theirs = InstrumentCurrentProgram();
  const Bytes ours = CurrentProgramOf(synth.Image().bytes);
  ASSERT_NE(theirs, ours);

  uint32_t err = 0;
  size_t first = f.Mark();
  ASSERT_TRUE(synth.ExecCommand(1, 0, 0, 0, 0, &err));
  const Trace all = Since(first);
  EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), "Cur 0"));
  EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "PC 3"));
  EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "Cur 1")) << "the combination is sent";
  const std::vector<Bytes> selects = BankSelectsSince(first);
  EXPECT_NE(selects.end(), std::find(selects.begin(), selects.end(), Bytes{0xB0, 32, eBankG9 - eBankGM}));
  EXPECT_EQ(theirs, InstrumentCurrentProgram());
  EXPECT_FALSE(synth.IsCurrentProgramKnown());

  // Command 3 with the current buffer, alone or with a bank; edits of the
  // program, by their numbers and arguments.
  const struct {
    int32_t command, a, b, c, flags;
  } refused[] = {{3, eModeProgPlay, 0, 0, kCurrentBuffer},
                 {3, eModeProgPlay, 1, -1, kCurrentBuffer | kStoredData},
                 {3, eModeProgPlay, 1, 5, kCurrentBuffer | kWriteMemory},
                 {6, 0, 3, 0, 1},
                 {9, 0, 3, 1, 2},
                 {10, 0, 3, 0, 1},
                 {11, 0, 0, 0, 0},
                 {12, 0, 0, 0, 0},
                 {13, 0, 3, 0, 0},
                 {14, 0, 3, 0, 0},
                 {15, 0, 1, 0, 0},
                 {16, 0, 3, 0, 0}};
  const Bytes before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::Message() << "command " << c.command << " flags " << c.flags);
    err = 0;
    first = f.Mark();
    EXPECT_FALSE(synth.ExecCommand(c.command, c.a, c.b, c.c, c.flags, &err));
    EXPECT_EQ(kCmdResultFactoryDataUnknown, err);
    EXPECT_EQ(Trace{}, Since(first));
    EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
  }
  EXPECT_EQ(theirs, InstrumentCurrentProgram());

  // Transmitting the bank alone still goes.
  first = f.Mark();
  EXPECT_TRUE(synth.ExecCommand(3, eModeProgPlay, 1, -1, kStoredData, &err));
  EXPECT_EQ(Trace{"Dump 15 1"}, Since(first));
  // Once the instrument told its values, they are sent again.
  ASSERT_TRUE(synth.ExecCommand(4, eModeProgPlay, 0, 0, kCurrentBuffer, &err));
  ASSERT_TRUE(synth.IsCurrentProgramKnown());
  first = f.Mark();
  EXPECT_TRUE(synth.ExecCommand(3, eModeProgPlay, 0, 0, kCurrentBuffer, &err));
  EXPECT_EQ(Trace{"Cur 0"}, Since(first));
}

// A PCG file loaded while a GM program is selected: the current program
// follows the selection and becomes the GM program's placeholder, even over
// values the instrument told before; it is not sent, and its values are
// not known.
TEST_F(RemoteSynthGMProgram, APCGLoadSelectsItInsteadOfSendingIt) {
  CTestRemoteSynth source;
  persisttest::Scribble(source, 31);
  const std::string pcg = Save(source, FTYPE_PCG);
  ChooseOnPanel(eBankGM, 9);
  uint32_t err = 0;
  ASSERT_TRUE(synth.ExecCommand(4, eModeProgPlay, 0, 0, kCurrentBuffer, &err));
  ASSERT_TRUE(synth.IsCurrentProgramKnown());
  const Bytes theirs = InstrumentCurrentProgram();

  const size_t first = f.Mark();
  ASSERT_TRUE(Load(pcg, false));
  const Trace trace = Since(first);
  EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "Dump 15 3"));
  EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), "Cur 0"));
  EXPECT_EQ(theirs, InstrumentCurrentProgram());
  EXPECT_FALSE(synth.IsCurrentProgramKnown());
  EXPECT_EQ(eBankGM, synth.Image().At(kProgramSelectionOffset)[0]);
  EXPECT_EQ(OutsideArp(Bytes(synth.GetProgramFromStorage(eBankGM, 9)->bytes,
                             synth.GetProgramFromStorage(eBankGM, 9)->bytes + kProgramSize)),
            OutsideArp(CurrentProgramOf(synth.Image().bytes)));
}

// A program, a host program chunk and a whole image saved while a GM
// program is current hold its bare placeholder; loaded, from a file or from
// the host, they select the GM program again on the instrument, here and
// there, store nothing and send no placeholder. The same saved while the
// instrument had told the GM program's values loads them as before.
TEST_F(RemoteSynthGMProgram, ASavedGMProgramSelectsItAgain) {
  ChooseOnPanel(eBankG9, 3);
  const Bytes factory(synth.GetProgramFromStorage(eBankG9, 3)->bytes,
                      synth.GetProgramFromStorage(eBankG9, 3)->bytes + kProgramSize);
  const struct {
    FTYPE type;
    bool fromHost;
    const char* name;
  } kinds[] = {{FTYPE_CURPROG, false, "program file"},
               {FTYPE_CURPROG, true, "program chunk"},
               {FTYPE_ALLDATA, false, "all data"},
               {FTYPE_FILTERED, true, "bank chunk"}};
  std::vector<std::string> saved;
  for (const auto& k : kinds) saved.push_back(Save(synth, k.type));
  // The program part of the stream: a program stream holds the program
  // after its header; all data at its own place; the filtered set near its end.
  const auto savedProgram = [&](size_t i) {
    const std::string& s = saved[i];
    const size_t at = kinds[i].type == FTYPE_CURPROG  ? 32
                      : kinds[i].type == FTYPE_ALLDATA ? s.size() - 4 - 128 - 3 - 1 - 2 - kGlobalSize - 24 - kProgramSize
                                                       : s.size() - 4 - 128 - 3 - 1 - 24 - kProgramSize;
    return Bytes(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + kProgramSize));
  };
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(OutsideArp(factory), OutsideArp(savedProgram(i))) << kinds[i].name;

  for (size_t i = 0; i < saved.size(); ++i) {
    const auto& k = kinds[i];
    SCOPED_TRACE(k.name);
    ChooseOnPanel(eBankB, 5);
    const Bytes theirs = InstrumentCurrentProgram();
    const Bytes programs = f.instrument->ReadImage(kProgramBankOffset, kProgramBankBytes);
    const Bytes stored(synth.Image().At(kProgramBankOffset), synth.Image().At(kProgramBankOffset) + kProgramBankBytes);
    const size_t first = f.Mark();
    ASSERT_TRUE(Load(saved[i], k.fromHost));
    const Trace trace = Since(first);
    if (k.type == FTYPE_CURPROG) {
      EXPECT_EQ(Trace{"PC 3"}, trace);
    } else {
      EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), "Cur 0"));
      EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "PC 3"));
    }
    const std::vector<Bytes> selects = BankSelectsSince(first);
    EXPECT_NE(selects.end(), std::find(selects.begin(), selects.end(), Bytes{0xB0, 0, 121}));
    EXPECT_NE(selects.end(), std::find(selects.begin(), selects.end(), Bytes{0xB0, 32, eBankG9 - eBankGM}));
    EXPECT_EQ(theirs, InstrumentCurrentProgram());
    EXPECT_EQ(programs, f.instrument->ReadImage(kProgramBankOffset, kProgramBankBytes));
    EXPECT_EQ(0, std::memcmp(stored.data(), synth.Image().At(kProgramBankOffset), kProgramBankBytes));
    EXPECT_FALSE(synth.IsCurrentProgramKnown());
    EXPECT_EQ(eBankG9, synth.Image().At(kProgramSelectionOffset)[0]);
    EXPECT_EQ(3, synth.Image().At(kProgramSelectionOffset)[1]);
    EXPECT_EQ(OutsideArp(factory), OutsideArp(CurrentProgramOf(synth.Image().bytes)));
  }

  // In combination mode the program is chosen in program mode for the moment.
  ChooseOnPanel(eBankB, 5);
  f.instrument->PanelModeChange(eModeCombiPlay);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return synth.GetMode() == eModeCombiPlay; }));
  size_t first = f.Mark();
  ASSERT_TRUE(Load(saved[0], false));
  EXPECT_EQ((Trace{"Mode 2", "PC 3", "Mode 0"}), Since(first));
  f.instrument->PanelModeChange(eModeProgPlay);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return synth.GetMode() == eModeProgPlay; }));

  // The instrument's own values of the GM program are real: saved, they are
  // loaded and sent like any program, into the current program only.
  ChooseOnPanel(eBankG9, 3);
  uint32_t err = 0;
  ASSERT_TRUE(synth.ExecCommand(4, eModeProgPlay, 0, 0, kCurrentBuffer, &err));
  ASSERT_TRUE(synth.IsCurrentProgramKnown());
  const Bytes told = CurrentProgramOf(synth.Image().bytes);
  const std::string real = Save(synth, FTYPE_CURPROG);
  ChooseOnPanel(eBankG9, 3);
  first = f.Mark();
  ASSERT_TRUE(Load(real, false));
  EXPECT_EQ(Trace{"Cur 0"}, Since(first));
  EXPECT_TRUE(synth.IsCurrentProgramKnown());
  EXPECT_EQ(told, CurrentProgramOf(synth.Image().bytes));
}

// An audition that began on a GM program ends, when it is not kept, by
// choosing that program again rather than sending its placeholder; one that
// is kept on a GM program leaves its values unknown.
TEST_F(RemoteSynthGMProgram, AnAuditionRevertsToItByProgramChange) {
  for (AUDCTX context : {eAudPreview, eAudCurrentSound}) {
    SCOPED_TRACE(context);
    ChooseOnPanel(eBankGM, 7);
    const Bytes theirs = InstrumentCurrentProgram();
    ASSERT_TRUE(synth.BeginAudition(context));
    if (context == eAudPreview) synth.PutCurSound({eBankB, 5});
    const size_t first = f.Mark();
    ASSERT_TRUE(synth.EndAudition(false));
    const Trace trace = Since(first);
    EXPECT_EQ(trace.end(), std::find(trace.begin(), trace.end(), "Cur 0"));
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "PC 7"));
    EXPECT_EQ(theirs, InstrumentCurrentProgram());
    EXPECT_FALSE(synth.IsCurrentProgramKnown());
    EXPECT_EQ(eBankGM, synth.Image().At(kProgramSelectionOffset)[0]);
  }
  // Kept: the previewed program is the current one. The sound list counts
  // the GM banks on from the user banks (GM is its fifth bank).
  ChooseOnPanel(eBankB, 5);
  ASSERT_TRUE(synth.BeginAudition(eAudPreview));
  synth.PutCurSound({4, 7});
  ASSERT_TRUE(synth.EndAudition(true));
  EXPECT_FALSE(synth.IsCurrentProgramKnown());
  ASSERT_TRUE(synth.BeginAudition(eAudPreview));
  synth.PutCurSound({eBankB, 6});
  ASSERT_TRUE(synth.EndAudition(true));
  EXPECT_TRUE(synth.IsCurrentProgramKnown());
}

}  // namespace
