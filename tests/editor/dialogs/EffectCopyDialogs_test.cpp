// The effect and arpeggiator copy and swap dialogs against the simulated
// instrument: the source kinds with their bank lists, the blocks offered and
// enabled, what lands in the sound being edited and what is sent.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/EffectCopyDialogs.h"
#include "sections/SoundTables.h"

#include <cstring>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

// Prepared programs A2 and A3 serve as sources, and the current program or combination is the
// destination. The tests pick kind, bank, number and slot through the controls, press OK and
// compare the sound with a snapshot patched at fixed offsets. The kind decides which banks and
// source blocks are offered, while the sound being edited decides the destinations. Insert effect
// n, counted from 0, starts at 24 + 76 * n, so IFX1 to IFX5 lie at 24, 100, 176, 252 and 328.
constexpr uint32_t kIfx = 24, kIfxSize = 76;

class EffectCopyTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Program A3 holds insert effects of types that some slots take.
    uint8_t* fx = Program(0, 3);
    SetFxType(fx, Z52407::eFX_IFX1, 70);
    SetFxType(fx, Z52407::eFX_IFX3, 10);
    SetFxType(fx, Z52407::eFX_IFX5, 61);
    // Program A2 has an arpeggiator.
    Fill(Program(0, 2) + 620, 32, 41);
    // Set after the fill, which covers bytes 620 to 651 and would overwrite it.
    Program(0, 2)[620] = 3;
  }
  // Fills one effect set with a pattern of its slot and then puts the type into byte 64. The order
  // matters, as the fill covers that byte; the slot-based seed keeps the sets of one record apart.
  static void SetFxType(uint8_t* record, int32_t slot, uint8_t type) {
    Fill(record + Z52407::kFxSetPlaces[slot].offset, Z52407::kFxSetPlaces[slot].length,
         static_cast<uint8_t>(slot * 16));
    record[Z52407::kFxSetPlaces[slot].offset + 64] = type;
  }
  void InCombinationMode() {
    Synth().PutMode(eModeCombiPlay);
    Synth().PutCurSound({0, 3});
    f.FlushShortMessages();
    Tick();
  }
  // Program A3 chosen as the source.
  void ChooseA3() {
    Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindProgram);
    Choose(SoundPartCopyDialog::kIdBank, 0);
    Drag(SoundPartCopyDialog::kIdNumber, 3 - Value(SoundPartCopyDialog::kIdNumber));
  }
};

TEST_F(EffectCopyTest, CopyInsertEffectListsTheBanksOfEachKind) {
  InCombinationMode();
  ASSERT_NE(nullptr, Open(new CopyIFXBrowserLayer(f.synth.get(), 1, "Copy Insert Effect")));
  EXPECT_EQ(SoundPartCopyDialog::kKindProgram, Value(SoundPartCopyDialog::kIdKind)) << "Program in every mode";
  EXPECT_EQ(15, Dropdown(SoundPartCopyDialog::kIdBank)->GetItemCount());
  const std::vector<bool> programBanks = MenuEnabled(SoundPartCopyDialog::kIdBank);
  // All 15 banks are listed, but only the first four can be chosen as a source of effects.
  for (size_t i = 0; i < programBanks.size(); ++i) EXPECT_EQ(i < 4, programBanks[i]) << i;
  EXPECT_EQ(3, Value(SoundPartCopyDialog::kIdNumber));
  EXPECT_EQ("003 P0-3", Text(Field(SoundPartCopyDialog::kIdNumber)).substr(0, 8));
  EXPECT_EQ((std::vector<std::string>{"ALL IFXs", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}),
            Items(SoundPartCopyDialog::kIdSource));
  EXPECT_EQ((std::vector<std::string>{"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}),
            Items(SoundPartCopyDialog::kIdDestination));

  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindCombination);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Items(SoundPartCopyDialog::kIdBank));
  EXPECT_EQ((std::vector<bool>{true, true, true}), MenuEnabled(SoundPartCopyDialog::kIdBank));
  Choose(SoundPartCopyDialog::kIdBank, 2);
  EXPECT_EQ("003 C2-3", Text(Field(SoundPartCopyDialog::kIdNumber)).substr(0, 8));
  // Choosing the present kind again must not count as a change, or bank 2 would be lost. The way
  // through Song further down is a real change and ends at bank 0.
  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindCombination);
  EXPECT_EQ(2, Value(SoundPartCopyDialog::kIdBank)) << "the same kind keeps the bank";

  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindSong);
  // Songs have no banks, so the list holds a single blank item and the control is disabled.
  EXPECT_EQ((std::vector<std::string>{" "}), Items(SoundPartCopyDialog::kIdBank));
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdBank)->mEnabled);
  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindCombination);
  EXPECT_TRUE(Control(SoundPartCopyDialog::kIdBank)->mEnabled);
  EXPECT_EQ(0, Value(SoundPartCopyDialog::kIdBank));
  Drag(SoundPartCopyDialog::kIdNumber, 200);
  EXPECT_EQ(127, Value(SoundPartCopyDialog::kIdNumber));
}

TEST_F(EffectCopyTest, AllEffectsLeaveNoDestinationToChoose) {
  ASSERT_NE(nullptr, Open(new CopyIFXBrowserLayer(f.synth.get(), 1, "Copy Insert Effect")));
  Choose(SoundPartCopyDialog::kIdSource, 2);
  Choose(SoundPartCopyDialog::kIdDestination, 3);
  // Item 0 is "ALL IFXs", which goes to all the slots at once. The destination is only disabled,
  // not reset, so item 3 is still there when a single effect is chosen again.
  Choose(SoundPartCopyDialog::kIdSource, 0);
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled);
  Choose(SoundPartCopyDialog::kIdSource, 4);
  EXPECT_TRUE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled);
  EXPECT_EQ(3, Value(SoundPartCopyDialog::kIdDestination)) << "with its previous value";
}

TEST_F(EffectCopyTest, CopyInsertEffectPutsTheSetWhereItsTypeMayStand) {
  InCombinationMode();
  // Source items count from 1, as "ALL IFXs" is item 0, while destination items count from 0. IFX3
  // is therefore source 3, at 24 + 76 * 2 = 176, and IFX5 is destination 4, at 24 + 76 * 4 = 328.
  // Whether a copy is allowed depends on the type and the slot it would go to.
  struct {
    const char* what;
    int source, destination;
    bool copies;
  } const cases[] = {{"IFX3 (10) into IFX5", 3, 4, true}, {"IFX1 (70) into IFX2 is refused", 1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, Open(new CopyIFXBrowserLayer(f.synth.get(), 1, "Copy Insert Effect")));
    ChooseA3();
    Choose(SoundPartCopyDialog::kIdSource, c.source);
    Choose(SoundPartCopyDialog::kIdDestination, c.destination);
    // In the refused case this stays unpatched, so the combination must come out exactly as it
    // was.
    Bytes expected = Image(kCurrentCombiOffset, kCombiSize);
    if (c.copies) {
      const uint8_t* from = Program(0, 3) + kIfx + kIfxSize * static_cast<uint32_t>(c.source - 1);
      std::memcpy(expected.data() + kIfx + kIfxSize * static_cast<uint32_t>(c.destination), from, kIfxSize);
    }
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(c.copies ? Messages{"cur combi"} : Messages{}, Sent(first));
    EXPECT_EQ(expected, Image(kCurrentCombiOffset, kCombiSize));
    // The refused case is the last one, so the alert list is still empty when the first case is
    // checked.
    EXPECT_EQ(c.copies ? Messages{} : Messages{"Copy IFX Error!"}, Alerts());
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

TEST_F(EffectCopyTest, CopyMasterEffectPutsAnInsertSetIntoMFX1) {
  ASSERT_NE(nullptr, Open(new CopyMFXBrowserLayer(f.synth.get(), 1, "Copy Master/Total Effect")));
  EXPECT_EQ(SoundPartCopyDialog::kKindProgram, Value(SoundPartCopyDialog::kIdKind)) << "the kind being edited";
  EXPECT_EQ(9u, Items(SoundPartCopyDialog::kIdSource).size());
  EXPECT_EQ((std::vector<std::string>{"MFX1", "MFX2", "TFX"}), Items(SoundPartCopyDialog::kIdDestination));
  ChooseA3();
  // Item 3 is IFX3, at byte 176 of the program. The destination is left at its first item, MFX1.
  Choose(SoundPartCopyDialog::kIdSource, 3);
  Bytes expected = Image(kCurrentProgramOffset, kProgramSize);
  // MFX1 starts at 404, right behind IFX5 (328 + 76). Only 68 of the 76 bytes of an insert set are
  // taken, which still includes the type at byte 64; the bytes from 472 on must stay.
  std::memcpy(expected.data() + 404, Program(0, 3) + 176, 68);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"cur prog"}, Sent(first));
  EXPECT_EQ(expected, Image(kCurrentProgramOffset, kProgramSize));
  EXPECT_EQ(expected, OnInstrument(kCurrentProgramOffset, kProgramSize));
  EXPECT_TRUE(Alerts().empty());
}

// Follows how the two choices depend on each other before copying. "A & B" leaves no destination
// to pick, and a program as the source leaves no source block to pick, but the destination can
// still be chosen because the combination has two arpeggiators.
TEST_F(EffectCopyTest, CopyArpeggiatorIntoArpeggiatorBOfACombination) {
  InCombinationMode();
  ASSERT_NE(nullptr, Open(new CopyARPBrowserLayer(f.synth.get(), 1, "Copy Arpreggiator")));
  EXPECT_EQ(SoundPartCopyDialog::kKindCombination, Value(SoundPartCopyDialog::kIdKind));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "A & B"}), Items(SoundPartCopyDialog::kIdSource));
  EXPECT_TRUE(Control(SoundPartCopyDialog::kIdSource)->mEnabled);
  Choose(SoundPartCopyDialog::kIdSource, 2);
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled) << "A & B go to A & B";
  Choose(SoundPartCopyDialog::kIdSource, 1);
  EXPECT_TRUE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled);
  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindProgram);
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdSource)->mEnabled) << "a program has one arpeggiator";
  Choose(SoundPartCopyDialog::kIdBank, 0);
  // The number starts at 3, from the current combination, so one step down reaches the prepared
  // program A2.
  Drag(SoundPartCopyDialog::kIdNumber, -1);
  EXPECT_EQ(2, Value(SoundPartCopyDialog::kIdNumber));
  Choose(SoundPartCopyDialog::kIdDestination, 1);
  Bytes expected = Image(kCurrentCombiOffset, kCombiSize);
  // The program's 12 arpeggiator bytes at 628 go to arpeggiator B at 640. The common bytes at 624
  // are not expected to change, unlike in a program copy with its arpeggiator.
  std::memcpy(expected.data() + 640, Program(0, 2) + 628, 12);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"cur combi"}, Sent(first));
  EXPECT_EQ(expected, Image(kCurrentCombiOffset, kCombiSize));
  EXPECT_TRUE(Alerts().empty());
}

// Here the edited sound is a program, so "A & B" is not offered. A combination as the source
// brings back the choice between its A and B, but the destination still has only one place.
TEST_F(EffectCopyTest, InAProgramTheArpeggiatorDestinationStaysDisabled) {
  ASSERT_NE(nullptr, Open(new CopyARPBrowserLayer(f.synth.get(), 1, "Copy Arpreggiator")));
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), Items(SoundPartCopyDialog::kIdSource));
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled);
  Choose(SoundPartCopyDialog::kIdKind, SoundPartCopyDialog::kKindCombination);
  EXPECT_FALSE(Control(SoundPartCopyDialog::kIdDestination)->mEnabled);
  EXPECT_TRUE(Control(SoundPartCopyDialog::kIdSource)->mEnabled);
}

TEST_F(EffectCopyTest, SwapInsertEffectExchangesTwoSetsAndRefusesASlotWithItself) {
  InCombinationMode();
  uint8_t* combi = Synth().Image().At(kCurrentCombiOffset);
  // The two types are set in the combination being edited before the dialog opens. Each may stand
  // in the other's slot, which the swap needs.
  SetFxType(combi, Z52407::eFX_IFX2, 10);
  SetFxType(combi, Z52407::eFX_IFX3, 61);
  ASSERT_NE(nullptr, Open(new SwapIFXBrowserLayer(f.synth.get(), 1, "Swap Insert Effect")));
  EXPECT_EQ((std::vector<std::string>{"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}), Items(SwapIFXBrowserLayer::kIdFirst));
  // Both fields start at IFX1, so OK without a choice asks for a slot to be swapped with itself.
  PressOK();
  EXPECT_EQ(Messages{"Swap IFX Error!"}, Alerts()) << "IFX1 with itself";
  Tick();
  const Bytes before = Image(kCurrentCombiOffset, kCombiSize);
  ASSERT_NE(nullptr, Open(new SwapIFXBrowserLayer(f.synth.get(), 1, "Swap Insert Effect")));
  Choose(SwapIFXBrowserLayer::kIdFirst, 1);
  Choose(SwapIFXBrowserLayer::kIdSecond, 2);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"cur combi"}, Sent(first));
  const Bytes after = Image(kCurrentCombiOffset, kCombiSize);
  // IFX2 occupies bytes 100 to 175 and IFX3 bytes 176 to 251; each range after the swap must equal
  // the other one before it.
  EXPECT_EQ(Bytes(before.begin() + 100, before.begin() + 176), Bytes(after.begin() + 176, after.begin() + 252));
  EXPECT_EQ(Bytes(before.begin() + 176, before.begin() + 252), Bytes(after.begin() + 100, after.begin() + 176));
  // The one alert is still that of the refused first attempt, so the swap itself raised none.
  EXPECT_EQ(1u, Alerts().size());
}

}  // namespace
