/*
 * Lays out the play page shared by two modes and turns clicks on its boxes into page changes. The
 * three builders for rows and boxes load a picture, add tagged groups over it and place controls
 * whose parameter ids come from the caller. Those groups are also the hit areas: OnPageClick asks
 * BoxTarget, which walks the page's groups and reads their tags. The row offsets used to build the
 * effect box and the limits tested in BoxTarget therefore have to change together.
 */
#include "editor/pages/modes/PlayPageLayout.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/modes/CombiMultiLayerBase.h"
#include "editor/pages/modes/PageGroups.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XECommand.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "sections/IRemoteSynth.h"

#include <memory>
#include <string>

namespace PlayPageLayout {

using namespace PageGroups;

namespace {

constexpr int kRowX = 9, kColumnStride = 270, kRowY = 6, kRowStride = 15, kNumberSize = 13;
constexpr int kArpX = 550, kArpY = 6, kArpStride = 60;
constexpr int kFxX = 677, kFxY = 6, kFxRowStride = 14;
// The effects' check boxes a column in from the box's frame, which leaves
// their names a space on either side.
constexpr int kFxSwitchX = 2;
constexpr int kIFXCount = 5, kMFXCount = 2;
constexpr int kFxFirstMFXRow = 74, kFxTFXRow = 106;
constexpr int kNameBoxStyle = 10;  // "SoundSelector_Box_Tiny"
constexpr uint32_t kTextColour = 0xFF000000;
constexpr const char* kTextFont = "FontGeneva9";

}  // namespace

bool CreateTrackRows(CombiMultiLayerBase* page, const ParamIdOf& id) {
  CHfcBmp* base = Image("Container_Base");
  if (!base) return false;
  const bool seq = page->GetTargetMode() == eModeMulti;
  bool made = true;
  for (int t = 0; t < CombiMultiLayerBase::kNumTracks; ++t) {
    // The quotient picks the column and the remainder the row: row 3 of the first column sits at x
    // 9, y 6 + 15 * 3 = 51, and the second column starts at x 9 + 270 = 279.
    const int half = t / CombiMultiLayerBase::kTracksPerHalf, row = t % CombiMultiLayerBase::kTracksPerHalf;
    XEControlContainer* group =
        AddGroup(page, base, kRowX + kColumnStride * half, kRowY + kRowStride * row, kNumberSize, kNumberSize,
                 kTrackRowTag);
    // Only the SEQ has a current track to mark, so only there is the group framed and entered in
    // its half's list.
    if (seq) {
      group->mFrame = true;
      page->AddTrackShiftList(half, group);
    }
    XEControlCreater creater = CreaterOf(group);
    // The &= does not short-circuit, so a control that fails does not stop the later ones from
    // being made; it only turns the result false.
    made &= page->CreateTrackNumbers(&creater, group, t, 1, 1);
    // The selector and bars get a null group: they lie outside the 13 x 13 group, which covers
    // just the number, but take their origin from it through the creater.
    made &= Place(page, creater.CreateSoundSelector(16, 0, 4, 0, id(kProgram, t), 0), true, nullptr, id(kProgram, t));
    made &= Place(page, creater.CreateHorizontalValueBar(127, 0, 67, 0, 100, 0, id(kPan, t), true), true, nullptr,
                  id(kPan, t));
    made &= Place(page, creater.CreateHorizontalValueBar(196, 0, 67, 0, 100, 0, id(kVolume, t), false), true,
                  nullptr, id(kVolume, t));
  }
  return made;
}

bool CreateArpBoxes(CombiMultiLayerBase* page, int arpBase) {
  CHfcBmp* box = Image("Container_ProgPlay_Overview_ARP");
  if (!box) return false;
  static constexpr const char* kRowNames[] = {"Pat", "Res", "Oct"};
  static constexpr unsigned kRowKinds[] = {6, 9, 9};  // pattern name, value text
  bool made = true;
  for (int a = 0; a < 2; ++a) {
    // Size 0, 0 takes the picture's size, so the clickable area is exactly the drawn box. Box B
    // lies 60 below A, at y 66.
    XEControlContainer* group = AddGroup(page, box, kArpX, kArpY + kArpStride * a, 0, 0, kArpBoxTag);
    XEControlCreater creater = CreaterOf(group);
    const std::string title = std::string("ARP-") + static_cast<char>('A' + a);
    XEStaticText* titleText = creater.CreateStaticText(4, 1, 40, 13, title, kTextFont, kTextColour, 0, 0, -1);
    made &= Place(page, titleText, false, group, -1);
    for (int r = 0; r < 3; ++r) {
      made &= Place(page, creater.CreateStaticText(4, 18 + 13 * r, 22, 13, kRowNames[r], kTextFont, kTextColour, 0, 0,
                                                   -1),
                    false, nullptr, -1);
      // The boxes only show, but for the pattern box: a click on it opens the
      // arpeggio-pattern picker.
      const int paramId = arpBase + 0x100 * a + r;
      // With arpBase 0x200, the octave of arpeggiator B (a = 1, r = 2) is 0x200 + 0x100 + 2 =
      // 0x302. Only row 0 has the page as listener.
      made &= Place(page, creater.CreateSoundSelector(26, 17 + 13 * r, kRowKinds[r], kNameBoxStyle, paramId, 0), r == 0,
                    nullptr, paramId);
    }
  }
  return made;
}

bool CreateFxNameBox(CombiMultiLayerBase* page, const ParamIdOf& id, int labelKind) {
  CHfcBmp* box = Image("Container_CombiPlay_FX");
  if (!box) return false;
  XEControlContainer* group = AddGroup(page, box, kFxX, kFxY, 0, 0, kEffectBoxTag);
  XEControlCreater creater = CreaterOf(group);
  bool made = true;
  // One row: switch, caption, effect name.
  const auto row = [&](int top, int switchId, const std::string& caption, int captionId, int typeId) {
    // The caption's room a space clear of the check box and of the selector,
    // not under it.
    made &= Place(page, creater.CreateSwitch(kFxSwitchX, top + 1, "Switch_CheckBox_Medium", 2, switchId, 0), false, nullptr,
                  switchId);
    // The caption's width is 39 - 2 - 14 = 23, which ends it 2 before the selector at 39. Its id
    // serves only to find it, so Place gets -1 and binds no parameter.
    made &= Place(page, creater.CreateLabel(14, top, caption, 39 - 2 - 14, 0, labelKind, 0, 1, captionId), false, nullptr,
                  -1);
    made &= Place(page, creater.CreateSoundSelector(39, top, 2, kNameBoxStyle, typeId, 0), false, nullptr, typeId);
  };
  for (int i = 0; i < kIFXCount; ++i) {
    row(1 + kFxRowStride * i, id(kIFXSwitch, i), "IFX" + std::to_string(i + 1), id(kIFXLabel, i), id(kIFXType, i));
  }
  for (int j = 0; j < kMFXCount; ++j) {
    // MFX1, like TFX below, has no caption id; among the MFX captions only that of MFX2 can be
    // addressed.
    row(kFxFirstMFXRow + kFxRowStride * j, id(kMFXSwitch, j), "MFX" + std::to_string(j + 1),
        j == 0 ? -1 : id(kMFX2Label, 0), id(kMFXType, j));
  }
  row(kFxTFXRow, id(kTFXSwitch, 0), "TFX", -1, id(kTFXType, 0));
  return made;
}

bool CreateSublevelTab(CombiMultiLayerBase* page, const char* strip, int formId) {
  // The explicit base class calls the page's own strip builder, not this function. The strip is
  // made first, so it stays on the page when a later step returns false.
  if (!page->EditTabPageLayerBase::CreateSublevelTab(strip, 130, 76) || !page->mSublevelTab) return false;
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formId) : nullptr;
  if (!form) return false;
  auto mixer = std::make_unique<CTabPageLayer>(page->GetSynth(), "");
  // The mode is set before Create, because the form's controls are bound while the page is being
  // created.
  mixer->SetTargetMode(page->GetTargetMode());
  if (!mixer->Create(*form, page->GetWindow(), "Background_SubTab")) return false;
  // Until this point the unique_ptr deletes the mixer page on a failed Create; release gives up
  // that ownership as the tab receives the pointer.
  page->mSublevelTab->AddTabPageLayer(page->GetWindow(), mixer.release());
  return true;
}

// The outputs are written only when the result is true. Groups are tried in the order they were
// added, and the first one containing the point decides, so a hit on a track row ends the search
// with false.
bool BoxTarget(CombiMultiLayerBase* page, int x, int y, int* editPage, int* subPage) {
  for (int i = 0;; ++i) {
    const XEControlContainer* group = page->GetContainerByIndex(i);
    // A null group marks the end of the list and is the loop's only exit when no group holds the
    // point.
    if (!group) return false;
    if (x < group->mX || x > group->mX + group->mWidth || y < group->mY || y > group->mY + group->mHeight) continue;
    switch (group->mId) {
      case kArpBoxTag:
        *editPage = 1, *subPage = 1;
        return true;
      case kEffectBoxTag: {
        const int rel = y - group->mY;
        // The limits follow the rows of CreateFxNameBox: IFX from 1 in steps of 14, MFX from 74,
        // TFX at 106. A click at y 50 gives rel 50 - 6 = 44, and 44 / 14 + 2 = 5 is the lower tab
        // of IFX4. The gaps at 69-72 and 99-104 lead to lower tab 0 of the page for the block
        // above them.
        if (rel <= 68) {
          *editPage = 4, *subPage = rel / kFxRowStride + 2;
        } else if (rel <= 72) {
          *editPage = 4, *subPage = 0;
        } else if (rel <= 98) {
          *editPage = 5, *subPage = (rel - 73) / kFxRowStride + 1;
        } else if (rel <= 104) {
          *editPage = 5, *subPage = 0;
        } else {
          *editPage = 5, *subPage = 3;
        }
        return true;
      }
      default:
        return false;
    }
  }
}

void OnPageClick(CombiMultiLayerBase* page, IXECommandSink* mainWindow, eMode playMode, eMode editMode, int x,
                 int y) {
  page->ReleaseFocus(nullptr);
  Z52407::IRemoteSynth* synth = page->GetSynth();
  int editPage = 0, subPage = 0;
  // The mode test comes before the hit test, so in another mode a click does no more than release
  // the focus.
  if (synth && synth->GetMode() == playMode && BoxTarget(page, x, y, &editPage, &subPage) && mainWindow) {
    mainWindow->SelectEditTabPage(editMode, editPage, subPage);
  }
  page->ReleaseFocus(nullptr);
}

}  // namespace PlayPageLayout
