// A picker whose list a change on the instrument replaces while it is open:
// another effect in the slot whose parameter it lists, a drum-mode switch
// under the multisample list, a mono/stereo switch under a drum-kit sample,
// also when the change is undone before the editor's next tick. An item of
// the old list picked before that tick writes nothing, and OK then neither
// writes nor closes; the tick lists the new source, showing the current
// value, and a pick from that list lands. An audition begun on the old list
// ends keeping what the instrument holds: the change that replaced the list
// is not taken back.

#include "editor/browsers/CategoryBrowsers.h"
#include "editor/browsers/ParamBrowsers.h"
#include "model/IGlobalArraySection.h"
#include "tests/editor/browsers/PickerFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pickertest::kKitLayerSwitch;
using pickertest::kKitSample;
using pickertest::kKitSampleKind;
using pickertest::kOsc1MonoStereo;
using pickertest::kOsc1Sample;
using pickertest::kOsc1SampleOn;
using pickertest::kOscMode;
using pickertest::kParamLayout;
using pickertest::kRedLayout;

constexpr int kIFX1Type = 0x400;
constexpr int kStereoLimiter = 3;
constexpr int kIFX1Param6 = 0x506;  // a long list of the Stereo Limiter

// A value the editor puts, or one the instrument's panel changes (a drum
// kit's parameter of key 0 in the kit the editor shows when kit is set).
struct SValue {
  eMode mode;
  int id;
  int value;
  bool kit = false;
};

struct SReplacedList {
  const char* name;
  ValuePickerFrame* (*make)(Z52407::IRemoteSynth* synth);
  const testsupport::SBrowserPageLayout* layout;
  eMode mode;
  int id;
  std::vector<SValue> before;   // put by the editor before the picker opens
  std::vector<SValue> changes;  // the instrument's panel, in order
  // The instrument in Global mode, where drum kits are edited and heard.
  bool global = false;
};

void PrintTo(const SReplacedList& c, std::ostream* out) { *out << c.name; }

class ReplacedPickerList : public pickertest::CPickerTest, public testing::WithParamInterface<SReplacedList> {
protected:
  // The first item whose value is not the one given, past an item: two
  // clicks in a row on one item would be a double click.
  int IndexOtherThan(int value, int past = -1) const {
    for (int i = past + 1; i < List()->GetNumItems(); ++i) {
      if (List()->GetItem(i)->mEnabled && List()->GetItem(i)->mUser1 != value) return i;
    }
    return -1;
  }
  void PanelChange(const SValue& change) {
    if (change.kit) {
      const auto* kits = dynamic_cast<Z52407::IGlobalArraySection*>(probe.GetParamSection(change.mode, change.id));
      ASSERT_NE(nullptr, kits);
      f.instrument->PanelDrumkitParamChange(kits->GetCurSel(), 0, change.id, change.value);
    } else {
      f.instrument->PanelParamChange(static_cast<uint8_t>(change.mode), change.id, change.value);
    }
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return Value(change.mode, change.id) == change.value; }))
        << "the instrument's change of 0x" << std::hex << change.id << " in the editor";
  }
  // What the picker lists for its parameter as it stands: every value.
  std::vector<int> Listable(eMode mode, int id) const {
    SParamDesc desc{};
    if (!picker->GetParamDesc(&desc, mode, id)) return {};
    std::vector<int> out(static_cast<size_t>(desc.max - desc.min + 1));
    std::iota(out.begin(), out.end(), static_cast<int>(desc.min));
    return out;
  }
};

TEST_P(ReplacedPickerList, APickFromTheOldListIsDroppedAndTheNewListTakesPicks) {
  const SReplacedList& c = GetParam();
  if (c.global) {
    f.instrument->PanelModeChange(eModeGlobal);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.synth->GetMode() == eModeGlobal; })) << "Global mode";
  }
  for (const SValue& v : c.before) Put(v.mode, v.id, v.value);
  ASSERT_TRUE(Open(c.make(f.synth.get()), *c.layout));
  const bool audition = f.synth->GetAuditionState() == false;
  // A first pick from the list the user sees lands.
  const int first = IndexOtherThan(Value(c.mode, c.id));
  ASSERT_GE(first, 0);
  const int firstValue = List()->GetItem(first)->mUser1;
  ClickItem(first);
  ASSERT_EQ(firstValue, Value(c.mode, c.id));
  const bool auditioning = f.synth->GetAuditionState();
  EXPECT_TRUE(auditioning) << "the first pick began an audition";

  for (const SValue& change : c.changes) ASSERT_NO_FATAL_FAILURE(PanelChange(change));
  const int replaced = Value(c.mode, c.id);
  std::vector<int> changed;
  for (const SValue& change : c.changes) changed.push_back(Value(change.mode, change.id));
  const size_t mark = f.Mark();
  const int stale = IndexOtherThan(replaced, first);
  ASSERT_GE(stale, 0);
  ClickItem(stale);
  ClickOK();
  EXPECT_EQ(replaced, Value(c.mode, c.id)) << "the old list's item is dropped";
  EXPECT_TRUE(NothingSentSince(mark)) << "nothing sent for it";
  EXPECT_EQ(nullptr, List()->GetSelectedItem());
  EXPECT_TRUE(host.IsOpen()) << "OK keeps nothing of the old list";
  EXPECT_EQ(auditioning, f.synth->GetAuditionState());

  host.Tick();
  ASSERT_TRUE(host.IsOpen());
  EXPECT_EQ(Listable(c.mode, c.id), Values()) << "the new source listed";
  ASSERT_NE(nullptr, List()->GetSelectedItem());
  EXPECT_EQ(replaced, List()->GetSelectedItem()->mUser1) << "the current value shown";
  EXPECT_TRUE(picker->GetOKSwitch()->mEnabled);
  EXPECT_FALSE(f.synth->GetAuditionState()) << "the audition ended";
  EXPECT_EQ(replaced, Value(c.mode, c.id)) << "keeping what the instrument holds";
  for (size_t i = 0; i < c.changes.size(); ++i) {
    EXPECT_EQ(changed[i], Value(c.changes[i].mode, c.changes[i].id)) << "the instrument's change stands";
  }
  EXPECT_TRUE(NothingSentSince(mark));

  const int next = IndexOtherThan(replaced, stale);
  ASSERT_GE(next, 0);
  const int nextValue = List()->GetItem(next)->mUser1;
  ClickItem(next);
  EXPECT_EQ(nextValue, Value(c.mode, c.id)) << "a pick from the new list lands";
  EXPECT_FALSE(NothingSentSince(mark));
  EXPECT_TRUE(f.synth->GetAuditionState()) << "heard under an audition of its own";
  // The OK that kept nothing leaves the picker open as before it: closed by
  // the veil, it takes the new list's pick back.
  ClickVeil();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(replaced, Value(c.mode, c.id));
  EXPECT_TRUE(audition) << "no audition ran before the picker";
}

ValuePickerFrame* EffectParamPicker(Z52407::IRemoteSynth* synth, int id) {
  return new ParamBrowser(synth, eModeProgPlay, id, "Select Parameter");
}
ValuePickerFrame* LimiterParamPicker(Z52407::IRemoteSynth* synth) { return EffectParamPicker(synth, kIFX1Param6); }
ValuePickerFrame* MultisamplePicker(Z52407::IRemoteSynth* synth) {
  return new MultisampleBrowser(synth, eModeProgEdit, kOsc1Sample, "Select Multisample", false);
}
ValuePickerFrame* DrumSamplePicker(Z52407::IRemoteSynth* synth) {
  return new DrumSampleBrowser(synth, eModeDrumKit, kKitSample, "Select DrumSample");
}

// The Graphic EQ lays its own parameters out anew when its first one
// changes: the picker's own pick replaces nothing the user picks from.
TEST_F(ReplacedPickerList, APickThatReinitialisesItsOwnEffectKeepsTheList) {
  constexpr int kGraphicEq = 8, kFirstParam = 0x500;
  Put(eModeProgPlay, kIFX1Type, kGraphicEq);
  ASSERT_TRUE(Open(EffectParamPicker(f.synth.get(), kFirstParam), kParamLayout));
  const int first = IndexOtherThan(Value(eModeProgPlay, kFirstParam));
  ASSERT_GE(first, 0);
  const int second = IndexOtherThan(List()->GetItem(first)->mUser1, first);
  ASSERT_GE(second, 0);
  for (const int index : {first, second}) {
    const int value = List()->GetItem(index)->mUser1;
    ClickItem(index);
    EXPECT_FALSE(picker->IsListReplaced());
    EXPECT_EQ(value, Value(eModeProgPlay, kFirstParam));
    EXPECT_EQ(value, Received(eModeProgPlay, kFirstParam));
  }
}

const std::vector<SValue> kLimiterInIFX1 = {{eModeProgPlay, kIFX1Type, kStereoLimiter}};
const std::vector<SValue> kSingleWithSample = {
    {eModeProgEdit, kOscMode, 0}, {eModeProgEdit, kOsc1SampleOn, 1}, {eModeProgEdit, kOsc1MonoStereo, 0}};
const std::vector<SValue> kMonoKitSample = {{eModeDrumKit, kKitLayerSwitch, 1}, {eModeDrumKit, kKitSampleKind, 0}};

INSTANTIATE_TEST_SUITE_P(
    Changes, ReplacedPickerList,
    testing::Values(
        SReplacedList{"AnotherEffect", LimiterParamPicker, &kParamLayout, eModeProgPlay, kIFX1Param6, kLimiterInIFX1,
                      {{eModeProgPlay, kIFX1Type, 7}}},
        SReplacedList{"AnotherEffectAndBack", LimiterParamPicker, &kParamLayout, eModeProgPlay, kIFX1Param6,
                      kLimiterInIFX1, {{eModeProgPlay, kIFX1Type, 7}, {eModeProgPlay, kIFX1Type, kStereoLimiter}}},
        SReplacedList{"DrumMode", MultisamplePicker, &kRedLayout, eModeProgEdit, kOsc1Sample, kSingleWithSample,
                      {{eModeProgEdit, kOscMode, 2}}},
        SReplacedList{"DrumModeAndBack", MultisamplePicker, &kRedLayout, eModeProgEdit, kOsc1Sample,
                      kSingleWithSample, {{eModeProgEdit, kOscMode, 2}, {eModeProgEdit, kOscMode, 0}}},
        SReplacedList{"StereoKitSample", DrumSamplePicker, &kRedLayout, eModeDrumKit, kKitSample, kMonoKitSample,
                      {{eModeDrumKit, kKitSampleKind, 1, true}}, true},
        SReplacedList{"StereoKitSampleAndBack", DrumSamplePicker, &kRedLayout, eModeDrumKit, kKitSample,
                      kMonoKitSample, {{eModeDrumKit, kKitSampleKind, 1, true}, {eModeDrumKit, kKitSampleKind, 0, true}}, true}),
    [](const testing::TestParamInfo<SReplacedList>& info) { return std::string(info.param.name); });

}  // namespace
