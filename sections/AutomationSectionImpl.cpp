/*
 * Offers eight knobs and eight switches under fixed ids and passes each access on to the section
 * that really holds the value. Knobs go to the RTC section; switches go to the program, combi or
 * multi section that fits the host's current mode. The section keeps no values of its own, and ids
 * outside both ranges fall through to the template base.
 */
#include "sections/AutomationSectionImpl.h"

#include <iterator>

#include "foundation/mathutl.h"
#include "sections/ParamRows.h"
#include "sections/RTCSectionImpl.h"

using namespace Z52407;
using namespace Z52407::automation;

namespace {

constexpr char kFormat[] = "%.0f,v";

const SParamDesc kAutomationRows[] = {
    //            name                id           P  A byte bits def min max flags format
    NamedParamRow("Filter Cutoff",    0xA0000000u, 5, 2, 0, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("Filter Resonance", 0xA0000001u, 5, 2, 1, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("EG-Intensity",     0xA0000002u, 5, 2, 2, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("EG-Release",       0xA0000003u, 5, 2, 3, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("Knob 1",           0xA0000004u, 5, 2, 4, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("Knob 2",           0xA0000005u, 5, 2, 5, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("Knob 3",           0xA0000006u, 5, 2, 6, 0, 6, 0, 0, 127, 0, kFormat),
    NamedParamRow("Knob 4",           0xA0000007u, 5, 2, 7, 0, 6, 0, 0, 127, 0, kFormat),
};

constexpr int32_t kKnobs = 8;
constexpr int32_t kSwitches = 8;

// The end is exclusive, so an accepted id less kFirstKnob is 0 to 7 and can be added to
// rtc::kKnobA directly.
bool IsKnob(int32_t id) { return id >= kFirstKnob && id < kFirstKnob + kKnobs; }
bool IsSwitch(int32_t id) { return id >= kFirstSwitch && id < kFirstSwitch + kSwitches; }

std::string ErrorText() { return mathutl::makemultisz("error", "error"); }

}  // namespace

// The section has no record: the offsets are never used.
const TABLEDESC Z52407::TABLEDESC_AUTOMATION{kAutomationRows, std::size(kAutomationRows), 0};

void CZ52407AutomationSectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                                        ISoundSection* progPlay, ISoundSection* combiPlay,
                                        ISoundSection* multi) {
  mRtc = rtc;
  mProgPlay = progPlay;
  mCombiPlay = combiPlay;
  mMulti = multi;
  // Bound with no data and a size of 0, so knob and switch ids must be caught before the base
  // would look for a record.
  BindSection(host, TABLEDESC_AUTOMATION, eModeCombiPlay, 0, nullptr, 0, nullptr);
}

// Looks the mode up on each call, so the same switch id can reach another section after a mode
// change. Without a host the mode counts as -1. When null is returned, *id is left as it was.
ISection* CZ52407AutomationSectionImpl::GetSwitchTargetSection(int32_t* id, int32_t s) const {
  const rtc::eSoundKind kind = rtc::SoundKindOfMode(mHost ? mHost->GetRemoteMode() : -1);
  ISoundSection* sound = kind == rtc::kSoundProgram ? mProgPlay
                         : kind == rtc::kSoundCombi ? mCombiPlay
                         : kind == rtc::kSoundMulti ? mMulti
                                                    : nullptr;
  // Covers both a mode without a sound section and a section given to Init as null, and comes
  // before the id table for that kind is dereferenced.
  if (!sound) return nullptr;
  *id = rtc::EffectSwitchId(*rtc::SoundKnobIds(kind), s);
  return sound;
}

int32_t CZ52407AutomationSectionImpl::GetParamI(int32_t id) const {
  if (!IsKnob(id) && !IsSwitch(id)) return CSectionImplBaseT::GetParamI(id);
  if (!mRtc) return 0;
  // The position is kept across the two id ranges: kFirstKnob + 2 reads rtc::kKnobA + 2.
  if (IsKnob(id)) return mRtc->GetParamI(rtc::kKnobA + (id - kFirstKnob));
  int32_t target = -1;
  ISection* section = GetSwitchTargetSection(&target, id - kFirstSwitch);
  return section ? section->GetParamI(target) : 0;
}

std::string CZ52407AutomationSectionImpl::GetParamS(int32_t id) const {
  if (!IsKnob(id) && !IsSwitch(id)) return CSectionImplBaseT::GetParamS(id);
  if (!mRtc) return ErrorText();
  if (IsKnob(id)) return mRtc->GetParamS(rtc::kKnobA + (id - kFirstKnob));
  int32_t target = -1;
  ISection* section = GetSwitchTargetSection(&target, id - kFirstSwitch);
  // A switch without a target gives the error text here, while GetParamI gives 0, which a caller
  // cannot tell from a real 0.
  return section ? section->GetParamS(target) : ErrorText();
}

// The value is handed on unclamped and the target's own result is returned; 0 also stands for a
// control that has no target.
int32_t CZ52407AutomationSectionImpl::PutParamI(int32_t id, int32_t value) {
  if (!IsKnob(id) && !IsSwitch(id)) return CSectionImplBaseT::PutParamI(id, value);
  if (!mRtc) return 0;
  if (IsKnob(id)) return mRtc->PutParamI(rtc::kKnobA + (id - kFirstKnob), value);
  int32_t target = -1;
  ISection* section = GetSwitchTargetSection(&target, id - kFirstSwitch);
  return section ? section->PutParamI(target, value) : 0;
}
