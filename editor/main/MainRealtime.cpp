// The realtime controls of the panel mirror the instrument's: every press
// writes the realtime-control section and every refresh reads it back, so
// the panel keeps no state of its own. Without that section (or without an
// instrument) the knobs, their page switches and EXT CTRL do nothing.

#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "foundation/Parameter.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlKnob.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISoundSection.h"
#include "model/SParamDesc.h"
#include "platform/AudioEffectX.h"
#include "sections/IRemoteSynth.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr int kKnobCount = 4;
constexpr int kLabelCount = 8;  // four above the knobs, four below them
constexpr int kPageA = 0, kPageB = 1, kPageArp = 2;

// The realtime-control section's ids.
constexpr int32_t kPagePid = 0x8000;
constexpr int32_t kExtCtrlPid = 0x8021;
// Panel id minus this is the section id of the knob's value on the current
// page (80159 -> 0x8011).
constexpr int kKnobPidOffset = 47374;

// The tempo knob moves 1 BPM (100 hundredths) per pixel on the ARP page.
constexpr int kTempoKnobStep = 100;
constexpr int kKnobStep = 1;
constexpr int kTempoKnob = 3;

const struct {
  int x, y;
} kKnobPlace[kKnobCount] = {{111, 23}, {173, 23}, {235, 23}, {297, 23}};
constexpr const char* kKnobImageName = "Knob_RealTimeKnob";
constexpr int kKnobFrames = 127;
constexpr int kKnobMax = 127;

// Labels stand centred over and under their knob.
constexpr const char* kLabelImageName = "TextSwitch_RTC";
constexpr int kLabelLeftOfKnob = 18;
constexpr int kLabelTopY = 13, kLabelBottomY = 49;
constexpr uint32_t kLabelColour = 0xffc4c4c4;
// The blank columns a label keeps between its words and each end of its plate.
constexpr int kLabelMargin = 2;
// The words of the knob-B assignments that the display shortens where a name
// does not fit a label whole.
constexpr std::pair<const char*, const char*> kShortWords[] = {{"Portamento", "Porta"}};

const char* const kRTKnobSelectSwitchImageName[3] = {"Switch_Module_A", "Switch_Module_B", "Switch_Select_ARP"};
constexpr const char* kExtCtrlSwitchImageName = "Switch_ModeSelect";
constexpr int kRTSelectX = 36, kRTSelectY[3] = {12, 25, 38};
constexpr int kExtCtrlX = 34, kExtCtrlY = 63;

const char* const kPageAKnobNames[kKnobCount] = {"CUTOFF", "RESONANCE", "EG INTENSITY", "EG RELEASE"};
const char* const kPageArpKnobNames[kKnobCount] = {"ARP GATE", "ARP VELOCITY", "ARP SWING", "TEMPO"};

// The external-control set's CC assignment of knob 0 is its parameter 6.
constexpr int32_t kExtCtrlAssignPid = 6;

// The knob-B assignments of the sounds: in the program and combination
// records from 0x106, in the multi record from 3.
constexpr int32_t kSoundKnobBPid = 0x106;
constexpr int32_t kMultiKnobBPid = 3;

// The arpeggiator's on/off and latch in the sound's edit buffer.
constexpr int32_t kArpOnPid = 0x201, kArpLatchPid = 0x202;
constexpr int32_t kMultiArpOnPid = 0x101, kMultiArpLatchPid = 0x102;

// The edit buffer and first id of the knob-B assignments the instrument's
// mode shows; false for the modes that have none.
bool KnobBAssignments(Z52407::IRemoteSynth* synth, int* buffer, int32_t* pid) {
  int mode = synth->GetMode();
  if (mode == eModeGlobal) {
    // Global mode shows the assignments of the sound it was entered from.
    mode = synth->GetSoundMode();
    if (mode != eModeCombiPlay && mode != eModeProgPlay && mode != eModeMulti) return false;
  }
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit:
      *buffer = eModeCombiPlay;
      *pid = kSoundKnobBPid;
      return true;
    case eModeProgPlay:
    case eModeProgEdit:
      *buffer = eModeProgPlay;
      *pid = kSoundKnobBPid;
      return true;
    case eModeMulti:
      *buffer = eModeMulti;
      *pid = kMultiKnobBPid;
      return true;
    default:
      return false;
  }
}

// The arpeggiator parameter of the sound mode; -1 in the other sound modes.
int32_t ArpPid(int soundMode, bool latch) {
  switch (soundMode) {
    case eModeCombiPlay:
    case eModeProgPlay:
      return latch ? kArpLatchPid : kArpOnPid;
    case eModeMulti:
      return latch ? kMultiArpLatchPid : kMultiArpOnPid;
    default:
      return -1;
  }
}

}  // namespace

std::string Z52407BackgroundLayer::KnobLabelText(const std::string& assignment) {
  std::string label;
  for (char c : assignment) {
    if (c == '\0' || c == '\n' || c == '\r') break;
    if (c != '#' && c != '.') label += c;
  }
  const size_t end = label.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : label.substr(0, end + 1);
}

std::string Z52407BackgroundLayer::FittedKnobLabel(std::string label, int plateWidth) {
  tagHfcBmpFontInfo* face =
      FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB6_Shadow) : nullptr;
  const int room = plateWidth - 2 * kLabelMargin;
  if (!face || HfcGetBmpTextWidth(face, label.c_str()) <= room) return label;
  for (const auto& [word, shortWord] : kShortWords) {
    if (const size_t at = label.find(word); at != std::string::npos) label.replace(at, std::strlen(word), shortWord);
  }
  return FontManager::mInstance->FitText(face, label, room).text;
}

Z52407::ISection* Z52407BackgroundLayer::RealtimeSection() const {
  return mSynth ? mSynth->GetRealtimeControl() : nullptr;
}

bool Z52407BackgroundLayer::CreateRTKnobSelectSwitches() {
  try {
    for (int i = 0; i < 3; ++i) {
      mRTSelectSwitches[i] =
          CreatePanelSwitch(kRTSelectX, kRTSelectY[i], kRTKnobSelectSwitchImageName[i], kRTSelectSwitchId, i);
    }
    if (mRTSelectSwitches[kPageA]) mRTSelectSwitches[kPageA]->SetIntValue(1, false);
    mExtCtrlSwitch = CreatePanelSwitch(kExtCtrlX, kExtCtrlY, kExtCtrlSwitchImageName, kExtCtrlSwitchId, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Z52407BackgroundLayer::CreateRealTimeKnobs() {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* strip = resources ? resources->LoadImage(kKnobImageName) : nullptr;
  try {
    for (int k = 0; k < kKnobCount; ++k) {
      const int x = kKnobPlace[k].x, y = kKnobPlace[k].y;
      tagHfcCtrlKnobParam param{x, y, 0, 0, strip, GetBaseImage(), x, y, kKnobFrames, 0, 0, kKnobMax, kKnobStep};
      auto knob = std::make_unique<CHfcCtrlKnob>();
      if (!knob->Create(&param, kRealtimeKnobFirstId + k, 0)) continue;
      AddPanelControl(knob.get());
      mRealtimeKnobs[k] = knob.release();
    }
    XEControlCreater creater;
    creater.mBackBmp = GetBaseImage();
    for (int i = 0; i < kLabelCount; ++i) {
      const int x = kKnobPlace[i % kKnobCount].x - kLabelLeftOfKnob;
      const int y = i < kKnobCount ? kLabelTopY : kLabelBottomY;
      // The labels only show: nobody listens to them.
      AddPanelControl(creater.CreateTextSwitch(x, y, kLabelImageName, 1, FontManager::FontName_HelvB6_Shadow,
                                               kLabelColour, kKnobLabelFirstId + i, 0, 0, 1),
                      false);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void Z52407BackgroundLayer::OnRTSelectSwitch(int page) {
  Z52407::ISection* rtc = RealtimeSection();
  if (!rtc) return;
  if (rtc->GetParamI(kExtCtrlPid) != 0) {
    // The knobs belong to the external controls: no page is lit.
    for (CHfcCtrlSwitch* pageSwitch : mRTSelectSwitches) {
      if (pageSwitch) pageSwitch->SetIntValue(0, true);
    }
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (i == page) {
      if (mRTSelectSwitches[i]) mRTSelectSwitches[i]->SetIntValue(1, true);
      rtc->PutParamI(kPagePid, page);
    } else if (mRTSelectSwitches[i]) {
      mRTSelectSwitches[i]->SetIntValue(0, true);
    }
  }
}

void Z52407BackgroundLayer::OnExtCtrlSwitch() {
  Z52407::ISection* rtc = RealtimeSection();
  if (!rtc) return;
  const int on = rtc->GetParamI(kExtCtrlPid) ^ 1;
  if (mExtCtrlSwitch) mExtCtrlSwitch->SetIntValue(on, true);
  rtc->PutParamI(kExtCtrlPid, on);
  // Turning it on clears the page switches, turning it off selects page A.
  OnRTSelectSwitch(kPageA);
}

void Z52407BackgroundLayer::OnRealtimeKnob(int id, int value) {
  Z52407::ISection* rtc = RealtimeSection();
  SParamDesc desc{};
  // A knob without a parameter on this page has no minimum to count from.
  const int32_t pid = id - kKnobPidOffset;
  if (!rtc || !rtc->GetParamDesc(pid, &desc)) return;
  rtc->PutParamI(pid, value + desc.min);
  // The knob follows the pointer at once: it shows what the section took,
  // drawn with the input's batch rather than at the next refresh.
  const int index = id - kRealtimeKnobFirstId;
  if (index >= 0 && index < kKnobCount && mRealtimeKnobs[index]) {
    mRealtimeKnobs[index]->SetIntValue(rtc->GetParamI(pid) - desc.min, true);
    mRealtimeKnobs[index]->Update(false, false);
  }
  SetAutomation(id);
}

int Z52407BackgroundLayer::KnobHostParameter(int index) const {
  Z52407::ISection* rtc = RealtimeSection();
  if (index < 0 || index > 7 || !rtc || rtc->GetParamI(kPagePid) != kPageA) return -1;
  return index;
}

void Z52407BackgroundLayer::SetAutomation(int id) {
  const int index = KnobHostParameter(id - kRealtimeKnobFirstId);
  if (index < 0 || !mEffect) return;
  float value = 0.0f;
  SParamDesc desc{};
  Z52407::ISection* automation = mSynth->GetAutomation();
  if (automation && automation->GetParamDescByIndex(static_cast<uint32_t>(index), &desc)) {
    value = CParameter::RegulateFromInt(automation->GetParamI(desc.id), desc.max - desc.min + 1, desc.min);
  }
  mEffect->setParameterAutomated(index, value);
}

void Z52407BackgroundLayer::OnRealtimeKnobGesture(int index, bool begin) {
  // A gesture without a value would make a host in touch or latch mode erase
  // what it recorded for the parameter: a knob that moves no host parameter
  // (pages B and ARP, the external controls) tells the host nothing.
  auto* effect = dynamic_cast<AudioEffectX*>(mEffect);
  if (!effect) return;
  if (!begin) {
    if (mGestureParameter >= 0) effect->endEdit(mGestureParameter);
    mGestureParameter = -1;
    return;
  }
  Z52407::ISection* rtc = RealtimeSection();
  SParamDesc desc{};
  const bool moves = rtc && rtc->GetParamDesc(index + kRealtimeKnobFirstId - kKnobPidOffset, &desc);
  mGestureParameter = moves ? KnobHostParameter(index) : -1;
  if (mGestureParameter >= 0) effect->beginEdit(mGestureParameter);
}

void Z52407BackgroundLayer::OnArpSwitch(int id, int value) {
  // The switch toggles on the press; its release reports the plain value.
  if ((value & CHfcCtrlSwitch::kPressed) == 0) return;
  const int on = (value & ~CHfcCtrlSwitch::kPressed) == 0 ? 1 : 0;
  const bool latch = id == kArpLatchSwitchId;
  if (!mSynth) return;
  const int soundMode = mSynth->GetSoundMode();
  Z52407::ISoundSection* sound = mSynth->GetEditBuffer(soundMode);
  const int32_t pid = ArpPid(soundMode, latch);
  if (sound && pid >= 0) sound->PutParamI(pid, on);
  if (CHfcCtrlSwitch* arpSwitch = latch ? mArpLatchSwitch : mArpSwitch) arpSwitch->SetIntValue(on, true);
}

void Z52407BackgroundLayer::UpdateRealtimeControllers() {
  Z52407::ISection* rtc = RealtimeSection();
  if (!rtc) return;
  const int page = rtc->GetParamI(kPagePid);
  const int extCtrlValue = rtc->GetParamI(kExtCtrlPid);
  if (mExtCtrlSwitch) mExtCtrlSwitch->SetIntValue(extCtrlValue, true);
  const bool extCtrl = extCtrlValue != 0;

  for (int i = 0; i < 3; ++i) {
    if (mRTSelectSwitches[i]) mRTSelectSwitches[i]->SetIntValue(!extCtrl && page == i ? 1 : 0, true);
  }

  if (CHfcCtrlKnob* tempo = mRealtimeKnobs[kTempoKnob]) {
    if (page == kPageArp && !extCtrl) {
      tempo->SetStep(kTempoKnobStep);
    } else if (tempo->GetStep() == kTempoKnobStep) {
      tempo->SetStep(kKnobStep);
    }
  }

  std::array<std::string, kKnobCount> labels;
  if (extCtrl) {
    if (Z52407::IGlobalArraySection* sets = mSynth->GetExtControls()) {
      for (int k = 0; k < kKnobCount; ++k) labels[k] = sets->GetParamS(kExtCtrlAssignPid + k);
    }
  } else if (page == kPageB) {
    int buffer = 0;
    int32_t first = 0;
    Z52407::ISoundSection* sound = KnobBAssignments(mSynth, &buffer, &first) ? mSynth->GetEditBuffer(buffer) : nullptr;
    if (sound) {
      for (int k = 0; k < kKnobCount; ++k) labels[k] = KnobLabelText(sound->GetParamS(first + k));
    }
  } else if (page == kPageA || page == kPageArp) {
    const char* const* names = page == kPageA ? kPageAKnobNames : kPageArpKnobNames;
    for (int k = 0; k < kKnobCount; ++k) labels[k] = names[k];
  }
  for (int k = 0; k < kKnobCount; ++k) {
    if (CHfcControl* label = GetControlById(kKnobLabelFirstId + k, 0)) {
      const std::string fitted = FittedKnobLabel(labels[k], label->GetWidth());
      label->SetPtrValue(const_cast<char*>(fitted.c_str()), true);
    }
  }

  for (CHfcCtrlKnob* knob : mRealtimeKnobs) {
    if (!knob) continue;
    const int32_t pid = knob->mId - kKnobPidOffset;
    const int value = rtc->GetParamI(pid);
    SParamDesc desc{};
    const bool assigned = rtc->GetParamDesc(pid, &desc);
    const int oldMin = knob->GetMinIntValue(), oldMax = knob->GetMaxIntValue();
    knob->SetMinIntValue(0, true);
    knob->Enable(true);
    if (!assigned) {
      // Nothing on this knob: the middle of a three-step range, greyed.
      knob->SetMaxIntValue(2, true);
      knob->SetIntValue(1, true);
      knob->Disable(true);
      knob->Show(true);
      continue;
    }
    knob->SetMaxIntValue(desc.max - desc.min, true);
    knob->SetIntValue(value - desc.min, true);
    if (desc.flags & kParamReadOnly) {
      knob->Disable(true);
    } else if (oldMin == knob->GetMinIntValue() && oldMax == knob->GetMaxIntValue()) {
      knob->Enable(true);
      knob->Show(true);
    } else {
      knob->mNeedsRedraw = true;
      knob->Show(true);
    }
  }

  const int soundMode = mSynth->GetSoundMode();
  Z52407::ISoundSection* sound = mSynth->GetEditBuffer(soundMode);
  for (bool latch : {true, false}) {
    CHfcCtrlSwitch* arpSwitch = latch ? mArpLatchSwitch : mArpSwitch;
    const int32_t pid = ArpPid(soundMode, latch);
    if (arpSwitch) arpSwitch->SetIntValue(sound && pid >= 0 ? sound->GetParamI(pid) : 0, true);
  }
}
