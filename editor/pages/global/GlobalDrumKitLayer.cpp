/*
 * Edits one key of one drum kit at a time, with the key's settings here and its sample settings on
 * two sub-pages. Requests for another key come from the key field, incoming notes and section
 * notices; they are queued and carried out in OnIdle, which also applies a pending kit change.
 * Changing the key selects it in the drum kit section and binds the controls to that key's
 * parameters. The key field's number is the record of the current key that the other methods read.
 * Showing the page sends a kit or a key setting to the section, and hiding it may reload the sound
 * mode.
 */
#include "editor/pages/global/GlobalDrumKitLayer.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKeySelector.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalDrumkitTabPageLayer.h"
#include "editor/pages/global/KeyBinding.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISection.h"
#include "model/SParamDesc.h"
#include "model/StringConverter.h"
#include "model/XEUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Parameters of a key, the low byte of their id.
constexpr int kSelectedKit = 0x01;
constexpr int kSelectedKey = 0x02;
// Program edit parameters read when the page is shown.
constexpr int kOscillatorMode = 0x0;
constexpr int kProgramDrumKit = 0x302;
constexpr int kDrumsMode = 2;
constexpr int kUserDrumsBank = 16;

// In the order of mTabPages: the form at index i makes the page kept in slot i.
constexpr int kSampleForms[] = {GlobalDrumKitLayer::kSampleForm, GlobalDrumKitLayer::kVoiceMixerForm};

}  // namespace

// The target mode is set here because OnCreate already binds controls and creates the sub-pages
// with it.
GlobalDrumKitLayer::GlobalDrumKitLayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, false) {
  SetTargetMode(eModeDrumKit);
}

// Covers a page that is deleted without OnDestroy. OnDestroy clears the flag, so the sink is not
// removed a second time.
GlobalDrumKitLayer::~GlobalDrumKitLayer() {
  if (mSynth && mMIDISinkAdvised) mSynth->UnadviseMIDISink(this);
}

// The order matters. The main controls must exist before ChangeCurrentNote(0) can fill and bind
// them, and old requests are dropped before the MIDI sink is registered, so that none of them is
// taken for a new one. The sink comes after the controls because its callbacks look up the Key
// Chase switch.
bool GlobalDrumKitLayer::OnCreate() {
  mKitChangePending = false;
  {
    CHfcCriticalSectionLock hold(mRequestLock);
    mRequestedKeys.clear();
  }
  CreateMainControls();
  ChangeCurrentNote(0);
  CreateSublevelTab();
  if (mSynth) mMIDISinkAdvised = mSynth->AdviseMIDISink(this);
  GlobalPageLayerBase::OnCreate();
  return true;
}

bool GlobalDrumKitLayer::OnDestroy() {
  if (mSynth && mMIDISinkAdvised) mSynth->UnadviseMIDISink(this);
  mMIDISinkAdvised = false;
  return CTabPageLayer::OnDestroy();
}

void GlobalDrumKitLayer::CreateMainControls() {
  const int b = ImageWidth(kPanelImage);
  XEControlCreater heading = AddPanel(9, 5, ImageWidth(kHeadingImage), ImageHeight(kHeadingImage), kHeadingImage);
  XEControlCreater key = AddPanel(9, 46, b, 39, kPanelImage);
  XEControlCreater kit = AddPanel(9, 25, b, 20, kPanelImage);
  XEControlCreater layers = AddPanel(9, 86, b, 40, kPanelImage);

  Label(heading, 5, 5, "Drum Kit", 80, 1);

  // The keyboard picture lies on the page itself, over the key group's picture.
  auto* display = new XEKeySelector();
  // If Create fails, the selector is deleted here; otherwise it is handed to Place.
  if (display->Create(161, 49, key.mBackBmp, 161, 49, kKeyDisplayId)) {
    display->SetMinIntValue(0, false);
    display->SetMaxIntValue(kKeyCount - 1, false);
    Place(display);
  } else {
    delete display;
  }
  Label(key, 10, 5, "Key", 30, 0);
  if (CHfcControl* field = Place(key.CreateTextEdit(60, 5, 40, 13, kKeyFieldId, false))) {
    field->SetMinIntValue(0, false);
    field->SetMaxIntValue(XEUtils::GetKeyNoteCount() - 1, false);
    field->Enable(false);
  }
  PlaceBound(key.CreateSwitch(60, 23, "Switch_CheckBox", 2, kAssignId, 0), kAssignId);
  Label(key, 78, 23, "Assign", 35, 0);
  // Placed without a parameter, so its state lives in the control alone. It is disabled, and
  // OnHfcCtrlMouseLButtonDown flips it instead.
  if (CHfcControl* chase = Place(key.CreateSwitch(710, 13, "Switch_CheckBox", 2, kKeyChaseId, 0))) {
    chase->Enable(false);
    chase->SetIntValue(0, false);
  }
  Label(key, 728, 13, "Key Chase", 50, 0);

  Label(kit, 10, 4, "Drum Kit", 50, 0);
  PlaceBound(kit.CreateSoundSelector(60, 4, 0, 8, kKitBoxId, 0), kKitBoxId);
  // Starts with kit 0 and key 0. ChangeCurrentNote later keeps the kit and replaces only the key.
  if (Z52407::IGlobalArraySection* kits = mSynth ? mSynth->GetDrumKits() : nullptr) kits->Select(0, 0);

  // The ids of the four layers lie 15 apart: switches 13, 28, 43 and 58, with the list and the
  // sample on the two ids after each.
  CreateSampleControls(0, 1, &layers, "High", 13, 14, 15);
  CreateSampleControls(0, 19, &layers, "Mid-High", 28, 29, 30);
  CreateSampleControls(b / 2, 1, &layers, "Mid-Low", 43, 44, 45);
  CreateSampleControls(b / 2, 19, &layers, "Low", 58, 59, 60);
}

// The ids passed are low bytes without a key. ChangeCurrentNote has the controls bound again for
// the key being edited.
void GlobalDrumKitLayer::CreateSampleControls(int xo, int yo, XEControlCreater* creater, const char* name,
                                              int idSwitch, int idList, int idSample) {
  Label(*creater, xo + 10, yo + 4, name, 50, 0);
  PlaceBound(creater->CreateSwitch(xo + 60, yo + 4, "Switch_CheckBox", 2, idSwitch, 0), idSwitch);
  PlaceBound(creater->CreateDropdownList(xo + 74, yo + 4, 5, idList), idList);
  PlaceBound(creater->CreateSoundSelector(xo + 155, yo + 4, 1, 7, idSample, 0), idSample);
}

void GlobalDrumKitLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Global_DrumKit", 130, 76)) return;
  UIFormManager* forms = UIFormManager::GetInstance();
  for (int i = 0; i < 2; ++i) {
    const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(kSampleForms[i]) : nullptr;
    if (!form) continue;
    auto* page = new CGlobalDrumkitTabPageLayer(mSynth, this, "");
    page->SetTargetMode(GetTargetMode());
    // A page that can't be created is deleted and its slot is not filled, so the other page can
    // still be added. OnIdle tests each slot before using it.
    if (!page->Create(*form, GetWindow(), "")) {
      delete page;
      continue;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page);
    mTabPages[i] = page;
  }
}

// Without a key field the answer is key 0.
int GlobalDrumKitLayer::CurrentKey() {
  CHfcControl* field = GetControlById(kKeyFieldId, 0);
  return field ? field->GetIntValue() : 0;
}

bool GlobalDrumKitLayer::KeyChaseOn() {
  CHfcControl* chase = GetControlById(kKeyChaseId, 0);
  return chase && chase->GetIntValue() != 0;
}

// Only queues the key, so a MIDI callback changes no controls or bindings itself. The lock guards
// the queue against OnIdle, which empties it.
void GlobalDrumKitLayer::RequestChangeNote(int key) {
  // A raw MIDI byte or a typed number may lie outside the keyboard.
  if (key < 0 || key >= kKeyCount) return;
  CHfcCriticalSectionLock hold(mRequestLock);
  mRequestedKeys.push_back(key);
}

// Expects a key already checked, as RequestChangeNote does for queued ones. It covers this page
// alone; OnIdle passes the key on to the sub-pages.
void GlobalDrumKitLayer::ChangeCurrentNote(int key) {
  if (CHfcControl* field = GetControlById(kKeyFieldId, 0)) {
    // The number is what CurrentKey returns; the note name set next is only the text shown.
    field->SetIntValue(key, true);
    field->SetPtrValue(const_cast<char*>(XEUtils::GetKeyNoteString(key)), true);
  }
  if (CHfcControl* display = GetControlById(kKeyDisplayId, 0)) display->SetIntValue(key, true);
  if (Z52407::IGlobalArraySection* kits = mSynth ? mSynth->GetDrumKits() : nullptr) {
    // The kit index is read back and passed again, so only the key changes.
    kits->Select(kits->GetSelection().index, static_cast<uint32_t>(key));
  }
  RebindControlsToKey(*this, key);
}

// A kit outside the range is clamped, so -1 selects kit 0, and the key stays. Parameter ids
// contain the key but not the kit, so the bindings remain right and the controls need only be read
// again.
void GlobalDrumKitLayer::ChangeSelectedDrumKit(int kit) {
  Z52407::IGlobalArraySection* kits = mSynth ? mSynth->GetDrumKits() : nullptr;
  if (!kits) return;
  kits->Select(static_cast<uint32_t>(std::clamp(kit, 0, kKitCount - 1)), static_cast<uint32_t>(CurrentKey()));
  SynchronizeAllControlWithParam(kits, true);
}

void GlobalDrumKitLayer::OnIdle(unsigned long ms) {
  if (mKitChangePending) {
    // Cleared before the call, so a kit change reported during it is kept for the next tick.
    mKitChangePending = false;
    ChangeSelectedDrumKit(mPendingKit);
  }
  {
    CHfcCriticalSectionLock hold(mRequestLock);
    if (!mRequestedKeys.empty()) {
      // Only the newest request counts: after 36, 38 and 40 the page goes straight to 40. The rest
      // are dropped, which spares binding all controls for keys already left.
      const int key = mRequestedKeys.back();
      mRequestedKeys.clear();
      ChangeCurrentNote(key);
      for (CGlobalDrumkitTabPageLayer* page : mTabPages) {
        if (page) page->ChangeCurrentNote(key);
      }
    }
  }
  CTabPageLayer::OnIdle(ms);
}

bool GlobalDrumKitLayer::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  if (!GetControlById(kKeyFieldId, 0) || !mSynth) return shown;
  const int key = CurrentKey();
  // Three cases follow. A drums program outside bank 16 supplies its own kit each time the page is
  // shown. Any other program uses kit 0 if no kit has been taken yet. In the remaining cases the
  // kit stays as it is and one setting of the current key is sent again.
  const bool program = mSynth->GetSoundMode() == eModeProgPlay;
  if (program && GetParamValue(eModeProgEdit, kOscillatorMode) == kDrumsMode &&
      mSynth->GetCurSound(true).bank != kUserDrumsBank) {
    // A negative result is raised to 0, which keeps mProgramKit from looking unset to the next
    // test.
    mProgramKit = std::max(0, GetParamValue(eModeProgEdit, kProgramDrumKit));
  } else if (program && mProgramKit < 0) {
    mProgramKit = 0;
  } else {
    // The instrument shows this key's settings once told about the key again.
    const int assign = key << 8 | kAssignId;
    if (Z52407::ISection* section = GetParamSection(GetTargetMode(), assign)) {
      // Writes back the value just read, so the setting itself doesn't change. The flag set next
      // tells Hide that something was sent.
      section->PutParamI(assign, section->GetParamI(assign));
      mInstrumentTouched = true;
    }
    return shown;
  }
  if (Z52407::ISection* section = GetParamSection(GetTargetMode(), key << 8 | kSelectedKit)) {
    // The key fills the second byte of the id: key 36 gives 0x2401. A notice for this low byte
    // makes OnIdleSectionParamChanged schedule the kit change.
    section->PutParamIEx(key << 8 | kSelectedKit, mProgramKit, kPutNotify, eChgSourceEditor);
  }
  return shown;
}

bool GlobalDrumKitLayer::Hide(bool redraw) {
  const bool hidden = CTabPageLayer::Hide(redraw);
  // Reloads only if Show sent a key setting again and the instrument is still in global mode. In
  // another mode the flag is simply dropped.
  if (mInstrumentTouched && mSynth && mSynth->GetMode() == eModeGlobal) mSynth->ReloadSoundMode();
  mInstrumentTouched = false;
  return hidden;
}

void GlobalDrumKitLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The field's number chooses a key and is not a parameter value, so the base class is not
  // called.
  if (control && control->mId == kKeyFieldId) {
    RequestChangeNote(value);
    return;
  }
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalDrumKitLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
  if (!control || control->mId != kKeyFieldId) {
    GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, text);
    return;
  }
  const char* typed = text ? static_cast<const char*>(text) : "";
  int value = std::atoi(typed);
  SParamDesc desc{};
  // atoi gives 0 for a note name as well as for a typed 0, so both go to the converter, as do
  // numbers out of range. A typed 24 is used directly. A parsed result outside the keyboard is
  // dropped by RequestChangeNote.
  if ((value < 1 || value > kKeyCount - 1) && GetParamDesc(&desc, GetTargetMode(), kSelectedKey) && desc.converter) {
    value = desc.converter->Parse(typed);
  }
  RequestChangeNote(value);
  // Until the tick, and for good when no key was read, the field shows the key edited now.
  control->SetPtrValue(const_cast<char*>(XEUtils::GetKeyNoteString(CurrentKey())), true);
}

void GlobalDrumKitLayer::OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t mode) {
  // Requesting the same key again makes the next tick repeat its selection and bindings after the
  // mode change. A hidden page ignores the change.
  if (IsVisible() && (mode == eModeGlobal || mode == eModeDrumKit)) RequestChangeNote(CurrentKey());
}

void GlobalDrumKitLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  // The section's contents may have been replaced as a whole, so every control bound to it is read
  // again.
  if (mSynth && section == mSynth->GetDrumKits()) SynchronizeAllControlWithParam(section, true);
  GlobalPageLayerBase::OnIdleSectionReinitialized(section);
}

void GlobalDrumKitLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  GlobalPageLayerBase::OnIdleSectionParamChanged(section, id);
  Z52407::IGlobalArraySection* kits = mSynth ? mSynth->GetDrumKits() : nullptr;
  if (!kits || section != kits) return;
  if ((id & 0xFF) == kSelectedKit) {
    // One pending kit is enough: a later notice before the tick overwrites it, and OnIdle selects
    // only the last.
    mPendingKit = kits->GetParamI(kSelectedKit);
    mKitChangePending = true;
  } else if ((id & 0xFF) == kSelectedKey) {
    // The key is taken from the second byte: id 0x2402 gives 36. The mask keeps it within 0..127.
    RequestChangeNote((id >> 8) & 0x7F);
  }
}

bool GlobalDrumKitLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  if (control && control->mId == kKeyChaseId) {
    // Flips the switch between 0 and 1. Returning true ends the handling here, without the base
    // class.
    control->SetIntValue(control->GetIntValue() == 0 ? 1 : 0, true);
    return true;
  }
  return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
}

void GlobalDrumKitLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteDrumKit, MenuItemInfo::kMenuItemInfo_RenameDrumKit,
                             MenuItemInfo::kMenuItemInfo_CopyDrumKit, MenuItemInfo::kMenuItemInfo_CopyKeySetup,
                             MenuItemInfo::kMenuItemInfo_SwapKeySetup, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                             MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll,
                             MenuItemInfo::kMenuItemInfo_ReceiveDrumKit, MenuItemInfo::kMenuItemInfo_TransmitDrumKit});
}

void GlobalDrumKitLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char) {
  // The mask removes the channel, so a note-on such as 0x93 counts on whatever channel it arrives.
  if (IsVisible() && KeyChaseOn() && (status & 0xF0) == 0x90) RequestChangeNote(data1);
}

void GlobalDrumKitLayer::OnRemoteSynthMIDIIn(Z52407::IRemoteSynth*, const void* bytes, uint32_t count) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  // Both the status and the key byte must be present. Bytes 93 24 7F request key 36; only the
  // start of the buffer is examined, so a further message behind it has no effect.
  if (IsVisible() && KeyChaseOn() && data && count >= 2 && (data[0] & 0xF0) == 0x90) RequestChangeNote(data[1]);
}
