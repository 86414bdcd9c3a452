/*
 * Builds two keyboards of twelve text fields and binds the same fields to other parameters when
 * another octave scale or octave is chosen. OnCreate makes the controls before it calls the two
 * change handlers with 0, because these look the controls up by id. Later choices arrive through
 * the value-changed overrides, which clamp them and call the same handlers. Each field keeps the
 * id it was created with; only the parameter linked to it moves.
 */
#include "editor/pages/global/GlobalUserScaleLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEOctaveSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/KeyBinding.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/XEUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kOctaveImage = "Container_UserScale_Octave";
constexpr const char* kOctave10Image = "Container_UserScale_Octave10";
constexpr int kNotes = 12;
// The keys of the top octave, C9 to G9.
constexpr int kTopOctaveKeys = 8;

// Where the twelve fields lie on a keyboard: naturals below, sharps above.
constexpr struct {
  int x, y;
} kKeyFields[kNotes] = {{8, 85},   {38, 30},  {67, 85},  {97, 30},  {126, 85}, {185, 85},
                        {215, 30}, {244, 85}, {274, 30}, {303, 85}, {333, 30}, {362, 85}};
constexpr const char* kOctaveNoteNames[kNotes] = {"C(Key)", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

bool GlobalUserScaleLayer::OnCreate() {
  if (ResourceManager* resources = ResourceManager::GetInstance()) {
    // Both pictures are kept for the page's lifetime, because the all-notes keyboard switches
    // between them as its octave changes.
    mOctaveBmp = resources->LoadImage(kOctaveImage);
    mOctave10Bmp = resources->LoadImage(kOctave10Image);
  }
  CreateUserOctaveControls();
  CreateAllNotesControls();
  OnUserOctaveChanged(0);
  OnAllNotesOctaveChanged(0);
  GlobalPageLayerBase::OnCreate();
  return true;
}

void GlobalUserScaleLayer::CreateUserOctaveControls() {
  const int b = ImageWidth(kPanelImage);
  XEControlCreater heading = AddPanel(9, 5, ImageWidth(kHeadingImage), ImageHeight(kHeadingImage), kHeadingImage);
  Label(heading, 5, 5, "User Octave Scale", 120, 1);
  XEControlCreater choice = AddPanel(9, 25, b, 20, kPanelImage);
  Label(choice, 10, 4, "Octave Scale", 80, 0);
  if (XEDropdownList* list = choice.CreateDropdownList(100, 4, 2, kScaleListId)) {
    for (int s = 0; s < kScaleCount; ++s) {
      // The items are numbered from 00 to 03, so an item's position is also the scale number that
      // OnUserOctaveChanged multiplies by twelve.
      list->AddItem(("User Octave Scale 0" + std::to_string(s)).c_str(), false);
    }
    list->SetMinIntValue(0, false);
    list->SetMaxIntValue(kScaleCount - 1, false);
    list->Enable(false);
    Place(list);
  }
  AddPanel(9, 46, b, 140, kPanelImage);
  XEControlCreater keyboard = AddPanel(179, 61, ImageWidth(kOctaveImage), ImageHeight(kOctaveImage), kOctaveImage);
  CreateOctaveEdit(keyboard, kFirstOctaveNote);
}

void GlobalUserScaleLayer::CreateAllNotesControls() {
  const int b = ImageWidth(kPanelImage);
  XEControlCreater heading = AddPanel(9, 190, ImageWidth(kHeadingImage), ImageHeight(kHeadingImage), kHeadingImage);
  Label(heading, 10, 4, "User All Notes Scale", 120, 1);
  AddPanel(9, 210, b, 140, kPanelImage);
  XEControlCreater keyboard = AddPanel(179, 225, ImageWidth(kOctaveImage), ImageHeight(kOctaveImage), kOctaveImage);
  // The keyboard's panel is the newest container at this point. Taking it after the next AddPanel
  // would make the picture change in OnAllNotesOctaveChanged hit the wrong panel.
  mAllNotesKeyboard = mContainers.back();
  CreateOctaveEdit(keyboard, kFirstAllNotesKey);
  XEControlCreater choice = AddPanel(9, 351, b, 43, kPanelImage);
  auto* selector = new XEOctaveSelector();
  // A selector that cannot be created is deleted here, since it never reaches Place. The page then
  // works without one: OnAllNotesOctaveChanged finds no selector and returns, and the fields stay
  // bound to the first octave as CreateOctaveEdit left them.
  if (!selector->Create(119, 358, choice.mBackBmp, 0, 0, kOctaveSelectorId)) {
    delete selector;
    return;
  }
  selector->SetMinIntValue(0, false);
  selector->SetMaxIntValue(kOctaveCount - 1, false);
  selector->SetIntValue(0, false);
  Place(selector);
}

// The first id both tells which keyboard is being built and numbers its fields. It is also the
// parameter id of the first note, so each field starts out bound to scale 0 or octave 0.
void GlobalUserScaleLayer::CreateOctaveEdit(XEControlCreater& creater, int firstId) {
  const bool octave = firstId == kFirstOctaveNote;
  for (int k = 0; k < kNotes; ++k) {
    const int x = kKeyFields[k].x, y = kKeyFields[k].y;
    const char* name = octave ? kOctaveNoteNames[k] : XEUtils::GetKeyNoteString(k);
    if (XEStaticText* label = creater.CreateLabel(x, y - 18, name, 40, 0, 6, 1, 0, -1)) {
      // Each keyboard's labels have an id range of their own, apart from the parameter ids, so
      // that OnAllNotesOctaveChanged can find and rename them.
      label->mId = (octave ? kOctaveLabelId : kAllNotesLabelId) + k;
      Place(label);
    }
    PlaceBound(creater.CreateTextEdit(x, y, 40, 13, firstId + k, false), firstId + k);
  }
}

void GlobalUserScaleLayer::OnUserOctaveChanged(int scale) {
  CHfcControl* list = GetControlById(kScaleListId, 0);
  if (!list) return;
  // The list is set here as well because the call may come from OnCreate and not from the list.
  list->SetIntValue(scale, true);
  for (int k = 0; k < kNotes; ++k) {
    CHfcControl* field = GetControlById(kFirstOctaveNote + k, 0);
    if (!field) continue;
    // The order of these three steps matters. Text still being typed belongs to the old scale and
    // would be stored in the new one if the link moved first, and the field can show the new value
    // only once it is linked to it.
    EndTypedEdit(field);
    // The scales lie one after another, twelve parameters each: scale 2, D# (k = 3) is 12 * 2 + 3
    // = 27, which gives 0x8100001B.
    LinkControlWithParam(field, GetTargetMode(), kFirstOctaveNote + kNotes * scale + k);
    SynchronizeControlWithParam(field, true);
  }
}

void GlobalUserScaleLayer::OnAllNotesOctaveChanged(int octave) {
  CHfcControl* selector = GetControlById(kOctaveSelectorId, 0);
  if (!selector) return;
  selector->SetIntValue(octave, true);
  for (int k = 0; k < kNotes; ++k) {
    // Octave 10 starts at key 120, so k = 7 is key 127, the last one, and k = 8 would already be
    // key 128.
    const bool hidden = octave == kOctaveCount - 1 && k >= kTopOctaveKeys;
    if (CHfcControl* label = GetControlById(kAllNotesLabelId + k, 0)) {
      if (hidden) {
        label->Hide(true);
      } else {
        label->SetPtrValue(const_cast<char*>(XEUtils::GetKeyNoteString(kNotes * octave + k)), true);
        label->Show(true);
      }
    }
    CHfcControl* field = GetControlById(kFirstAllNotesKey + k, 0);
    if (!field) continue;
    // This comes before both branches, so a field about to be unlinked still delivers its text to
    // the old key.
    EndTypedEdit(field);
    if (hidden) {
      // Past G9 the ids name other settings of the global data.
      UnlinkControlWithParam(field);
      field->Hide(true);
    } else {
      // One parameter per key: octave 5, k = 0 is key 60, which gives 0x8100013C.
      LinkControlWithParam(field, GetTargetMode(), kFirstAllNotesKey + kNotes * octave + k);
      SynchronizeControlWithParam(field, true);
    }
  }
  // The picture is changed by plain assignment to the container, so the page has to be flagged for
  // a refresh afterwards.
  if (mAllNotesKeyboard) mAllNotesKeyboard->mBackBmp = octave == kOctaveCount - 1 ? mOctave10Bmp : mOctaveBmp;
  mNeedRefresh = true;
}

void GlobalUserScaleLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The selector and the scale list choose what is edited and are no parameters themselves, so
  // their values end here; other controls go on to the base class. The clamps keep the computed
  // parameter ids inside the scales: an octave of 11 becomes 10.
  if (control && control->mId == kOctaveSelectorId) {
    OnAllNotesOctaveChanged(std::clamp(value, 0, kOctaveCount - 1));
  } else if (control && control->mId == kScaleListId) {
    OnUserOctaveChanged(std::clamp(value, 0, kScaleCount - 1));
  } else {
    GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
  }
}

void GlobalUserScaleLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
  if (control && control->mId == kScaleListId && text) {
    // The limits are those given to the list at creation, 0 and 3, so a text of "7" selects scale
    // 3. Unlike the integer path, the base class is called afterwards for the list too.
    OnUserOctaveChanged(std::clamp(std::atoi(static_cast<const char*>(text)), control->GetMinIntValue(),
                                   control->GetMaxIntValue()));
  }
  GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, text);
}

void GlobalUserScaleLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteGlobalSetting, MenuItemInfo::kMenuItemInfo_CopyScale,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Load,
                             MenuItemInfo::kMenuItemInfo_Save, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Import, MenuItemInfo::kMenuItemInfo_Export,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_ReceiveAll,
                             MenuItemInfo::kMenuItemInfo_TransmitAll, MenuItemInfo::kMenuItemInfo_ReceiveGlobal,
                             MenuItemInfo::kMenuItemInfo_TransmitGlobal});
}
