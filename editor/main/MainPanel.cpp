/*
 * Builds the front panel's controls and routes what the user does with them. CreateMainPanel has
 * the mode select switches, display, knobs and arpeggiator switches made. AddPanelControl sets
 * this layer as the listener of the switches, so their mouse, key, value and edit events come back
 * to the OnHfcCtrl handlers. Those dispatch on the control's id: program steps and typed text go
 * to the display's methods, page changes to the mode tabs, the rest to the knob, arpeggiator,
 * keyboard and menu methods. Mode switch presses and integer value changes hold mPanelLock while
 * they are handled.
 */
#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/XEvent.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "sections/IRemoteSynth.h"

#include <memory>
#include <new>

namespace {
// The arrows wait after each step so that a held arrow does not outrun the
// instrument; the arrow keys of the number and name fields wait longer.
constexpr uint32_t kArrowPauseMs = 50;
constexpr uint32_t kArrowKeyPauseMs = 100;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;

// Both ends count, so a caller with a number of ids passes first + count - 1.
bool InRange(int id, int first, int last) { return first <= id && id <= last; }

// The mode select switches by GUI index; strip and background come at creation.
const tagHfcCtrlSwitchParamEx kModeSelectSwitchParam[Z52407BackgroundLayer::kGUICount] = {
    {365, 20, 0, 0, nullptr, nullptr, 0, 0, 2, true, 0},
    {365, 43, 0, 0, nullptr, nullptr, 0, 0, 2, true, 0},
    {404, 20, 0, 0, nullptr, nullptr, 0, 0, 2, true, 0},
    {404, 43, 0, 0, nullptr, nullptr, 0, 0, 2, true, 0},
};
constexpr const char* kModeSelectSwitchImageName = "Switch_ModeSelect";
constexpr const char* kArpSwitchImageName = "Switch_ModeSelect";
constexpr const char* kArpLatchSwitchImageName = "Switch_ModeSelect";
constexpr const char* kUtilitySwitchImageName = "Switch_ModeSelect";
constexpr int kArpSwitchX = 170, kArpLatchSwitchX = 232, kArpSwitchY = 63;
constexpr int kUtilitySwitchX = 404, kUtilitySwitchY = 67;
}  // namespace

// Returns null when CreateEx fails, and the unique_ptr then deletes the control. It lets go only
// after AddPanelControl has added the control to the layer.
CHfcCtrlSwitch* Z52407BackgroundLayer::CreatePanelSwitch(int x, int y, const char* strip, int id, int subId) {
  ResourceManager* resources = ResourceManager::GetInstance();
  tagHfcCtrlSwitchParamEx param{x, y, 0, 0, nullptr, GetBaseImage(), x, y, 2, true, 0};
  param.strip = resources ? resources->LoadImage(strip) : nullptr;
  auto control = std::make_unique<CHfcCtrlSwitch>();
  if (!control->CreateEx(&param, id, subId)) return nullptr;
  // Set before AddPanelControl makes this layer the listener, so the starting value does not
  // arrive here as a user's change.
  control->SetIntValue(0, false);
  AddPanelControl(control.get());
  return control.release();
}

// Null is accepted, so a factory's result can be passed straight in. With listened false the
// control's own listener stays as it was.
void Z52407BackgroundLayer::AddPanelControl(CHfcControl* control, bool listened) {
  if (!control) return;
  if (listened) control->mListener = this;
  AddControl(control, false);
  control->Show(false);
}

bool Z52407BackgroundLayer::CreateMainPanel() {
  CreateModeSelectSwitches();
  CreateMainLCD();
  CreateRTKnobSelectSwitches();
  CreateRealTimeKnobs();
  CreatePanelSwitches();
  return true;
}

// Switch i gets the id kModeSelectSwitchId + i and the sub id i. The mouse handler recognises the
// id range and passes the sub id on as the GUI index, so the table's rows must stay in GUI index
// order.
bool Z52407BackgroundLayer::CreateModeSelectSwitches() {
  try {
    for (int i = 0; i < kGUICount; ++i) {
      const tagHfcCtrlSwitchParamEx& place = kModeSelectSwitchParam[i];
      mModeSelectSwitches[i] = CreatePanelSwitch(place.x, place.y, kModeSelectSwitchImageName, kModeSelectSwitchId + i, i);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Index 0 starts pressed; the others keep the 0 that CreatePanelSwitch gave them.
  if (mModeSelectSwitches[0]) mModeSelectSwitches[0]->SetIntValue(1, false);
  return true;
}

// False means memory ran out. A switch whose CreateEx failed leaves its member null and the result
// true, so the members need a null check before use.
bool Z52407BackgroundLayer::CreatePanelSwitches() {
  try {
    mArpLatchSwitch = CreatePanelSwitch(kArpLatchSwitchX, kArpSwitchY, kArpLatchSwitchImageName, kArpLatchSwitchId, 0);
    mArpSwitch = CreatePanelSwitch(kArpSwitchX, kArpSwitchY, kArpSwitchImageName, kArpSwitchId, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Z52407BackgroundLayer::CreateUtilitySwitch() {
  XEControlCreater creater;
  creater.mBackBmp = GetBaseImage();
  AddPanelControl(
      creater.CreateSwitch(kUtilitySwitchX, kUtilitySwitchY, kUtilitySwitchImageName, 2, kUtilitySwitchId, 0));
  return true;
}

// A running song locks the panel in Multi mode alone; without an instrument nothing is locked. The
// sound display and ChangeCurrentSound follow the same test.
bool Z52407BackgroundLayer::IsSongLocked() {
  return mSynth && mSynth->GetMode() == eModeMulti && mSynth->GetSongRunning();
}

bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (!control) return false;
  const int id = control->mId;
  if (InRange(id, kModeSelectSwitchId, kModeSelectSwitchId + kGUICount - 1)) {
    if (!IsSongLocked()) {
      CHfcCriticalSectionLock hold(mPanelLock);
      OnGUIModeChanged(control->mSubId);
    }
    return false;
  }
  switch (id) {
    case kProgramUpId:
      ProgramNumberInc();
      // Adds to the 50 ms StepProgram waits after a change, so a press that changes the sound
      // takes at least 100 ms.
      SleepCurrentThread(kArrowPauseMs);
      return false;
    case kProgramDownId:
      ProgramNumberDec();
      SleepCurrentThread(kArrowPauseMs);
      return false;
    case kCategorySwitchId:
      // The category and bank switches are not released here: IdleLCDSwitches springs them back
      // once their hold time has passed.
      OnCategorySwitchPressed(control);
      return true;
    case kBankSwitchId:
      OnBankSwitchPressed(control);
      return true;
    case kTempoId:
      return XEUtils::IsClockExternal(mSynth);
    case kUtilitySwitchId:
      if (!IsSongLocked()) {
        control->SetIntValue(1, true);
        OnUtilitySwitch();
        // The menu may have closed the window's pages; the switch is looked up anew.
        if (CHfcControl* utility = GetControlById(kUtilitySwitchId, 0)) utility->SetIntValue(0, true);
      }
      return true;
    case kSoundBrowserSwitchId:
      OnSoundBrowserSwitch();
      return true;
    case kLogoId:
    case kLogoId + 1:
      OnLogoSwitch(control);
      return true;
    default:
      break;
  }
  if (InRange(id, kRTSelectSwitchId, kRTSelectSwitchId + 2)) OnRTSelectSwitch(control->mSubId);
  if (id == kExtCtrlSwitchId) OnExtCtrlSwitch();
  return false;
}

void Z52407BackgroundLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  CHfcCriticalSectionLock hold(mPanelLock);
  const int id = control->mId;
  if (InRange(id, kRealtimeKnobFirstId, kRealtimeKnobLastRoutedId)) {
    OnRealtimeKnob(id, value);
    return;
  }
  switch (id) {
    case kProgramNumberId:
      OnProgramNumberChanged(value);
      break;
    case kTempoId:
      // The value is in hundredths of a BPM: 12050 is 120.50.
      XEUtils::SetTempo(mSynth, value);
      break;
    case kArpLatchSwitchId:
    case kArpSwitchId:
      OnArpSwitch(id, value);
      break;
    case kCombiTabId:
    case kSeqTabId:
    case kProgTabId:
      OnModeTabPageChanged(control, value);
      break;
    case kTrackShiftSwitchId:
      // The switch counts opposite to the half: with a maximum of 1, value 1 gives half 0, and
      // TrackShift turns that back into 1 - 0 = 1.
      TrackShift(control->GetMaxIntValue() - value);
      break;
    case kKeyboardId:
      OnKeyboardNote(value);
      break;
    case kWheelId:
      OnWheelMoved(control, value);
      break;
    default:
      break;
  }
}

// Only the tempo and program number fields have their data read as text. Text from other controls
// is ignored.
void Z52407BackgroundLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || !data) return;
  const char* text = static_cast<const char*>(data);
  if (control->mId == kTempoId) OnTempoTyped(text);
  if (control->mId == kProgramNumberId) OnProgramNumberTyped(text);
}

bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }

bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int, int, int) {
  if (!control) return false;
  if (control->mId == kProgramNameId) return true;
  return control->mId == kTempoId && XEUtils::IsClockExternal(mSynth);
}

bool Z52407BackgroundLayer::OnHfcCtrlMouseLButtonLongDown(CHfcControl* control, int, int, int) {
  if (!control) return false;
  // No pause is added here; a held arrow is paced by StepProgram's own wait.
  if (control->mId == kProgramUpId) ProgramNumberInc();
  if (control->mId == kProgramDownId) ProgramNumberDec();
  return false;
}

bool Z52407BackgroundLayer::OnHfcCtrlKeyDown(CHfcControl* control, int key, int, int) {
  if (!control || (control->mId != kProgramNumberId && control->mId != kProgramNameId)) return false;
  if (key == kKeyUp || key == kKeyDown) {
    const int number = key == kKeyUp ? ProgramNumberInc() : ProgramNumberDec();
    SleepCurrentThread(kArrowKeyPauseMs);
    // The number is the program within its bank, not a position in the whole list: a step up from
    // 127 that lands on the next bank's first program shows 0.
    control->SetIntValue(number, true);
    return true;
  }
  control->SetIntValue(control->GetIntValue(), true);
  return false;
}

void Z52407BackgroundLayer::OnHfcCtrlBeginEdit(CHfcControl* control) {
  if (control && InRange(control->mId, kRealtimeKnobFirstId, kRealtimeKnobLastRoutedId)) {
    // Gestures take the knob's index counted from 0, while OnRealtimeKnob takes the full id.
    // OnHfcCtrlEndEdit must keep the same id range, or a gesture begun here would not be ended.
    OnRealtimeKnobGesture(control->mId - kRealtimeKnobFirstId, true);
  }
}

void Z52407BackgroundLayer::OnHfcCtrlEndEdit(CHfcControl* control) {
  if (control && InRange(control->mId, kRealtimeKnobFirstId, kRealtimeKnobLastRoutedId)) {
    OnRealtimeKnobGesture(control->mId - kRealtimeKnobFirstId, false);
  }
}
