/*
 * Builds, opens and closes the main window's browsers, one at a time. An Open method picks a page
 * and title for what was asked, then hands the page to OpenModalBrowser, which wraps it in a veil
 * and a one-tab header styled by StyleOf and starts its modal run. TakeDownModalBrowser undoes
 * that construction, both after a failed opening and for CloseModalBrowser. The sound browser also
 * uses a BlueBrowserData object that outlives its pages, and a panel switch that shows whether it
 * is open.
 */
#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/CategoryBrowsers.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/ValueListBrowsers.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcWindow.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/SpecialConverters.h"
#include "sections/IRemoteSynth.h"

#include <memory>
#include <string>

namespace {

// The value pickers leave the window's lowest strip, the on-screen keyboard,
// uncovered, so that it stays playable while a value is picked.
constexpr int kKeyboardStrip = 72;

// The browsers' one-tab header; the page lies right under its tab row.
constexpr int kHeaderX = 4;
constexpr int kHeaderY = 83;
constexpr int kHeaderTabHeight = 31;
constexpr int kHeaderTabSpacing = 2;
constexpr int kHeaderFirstTabOffset = 2;
constexpr int kHeaderLastTabExtra = 5;
constexpr int kHeaderTabWidth = 154;
constexpr int kSoundBrowserTabWidth = 76;

constexpr int kSoundBrowserSwitchX = 365;
constexpr int kSoundBrowserSwitchY = 67;
constexpr int kSoundBrowserSwitchStates = 2;

// Parameter 0 of a program is its oscillator mode.
constexpr int kOscModeParam = 0;

// Kinds 0 to 7 belong to MakeRedBrowser, 8 and 9 to MakeParamBrowser; each function returns null
// for the other's numbers.
constexpr int kParamBrowserKind = 8;
constexpr int kAMSSourceBrowserKind = 9;

// The Global tab's pages that have something to rename.
constexpr int kGlobalMIDIPage = 2;
constexpr int kGlobalDrumKitPage = 5;
constexpr int kGlobalArpPatternPage = 6;

// What sets one kind of browser apart from another; OpenModalBrowser applies these values and
// treats the styles alike otherwise.
struct SModalStyle {
  bool keyboardFree;       // the veil leaves the keyboard strip uncovered
  bool showAtOnce;         // the veil is painted at once rather than queued
  const char* strip;       // the header's tab strip
  const char* background;  // the page's picture, which gives it its size
  int tabId;
  int tabWidth;
  bool fullStripHeight;  // the header is as high as its strip, else half of it
};

// The tables are static, so the returned reference stays valid after the call. The sound browser's
// case breaks out to the last return, which also gives a value outside the switch a usable style.
const SModalStyle& StyleOf(Z52407BackgroundLayer::EModalStyle style) {
  using E = Z52407BackgroundLayer::EModalStyle;
  static constexpr SModalStyle kRed{true, false, "Tab_RedBrowser", "Background_RedBrowser",
                                    Z52407BackgroundLayer::kModalTabId, kHeaderTabWidth, true};
  static constexpr SModalStyle kParam{true, false, "Tab_ParamBrowser", "Background_ParamBrowser",
                                      Z52407BackgroundLayer::kModalParamTabId, kHeaderTabWidth, true};
  // The write browser and the dialog differ only in showAtOnce; pictures, tab id and width are the
  // same.
  static constexpr SModalStyle kWrite{false, false, "Tab_BlueBrowser", "Background_BlueBrowser_Small",
                                      Z52407BackgroundLayer::kModalTabId, kHeaderTabWidth, true};
  static constexpr SModalStyle kDialog{false, true, "Tab_BlueBrowser", "Background_BlueBrowser_Small",
                                       Z52407BackgroundLayer::kModalTabId, kHeaderTabWidth, true};
  static constexpr SModalStyle kSound{false, false, "Tab_BlueBrowser_Browser", "Background_BlueBrowser_Large",
                                      Z52407BackgroundLayer::kSoundBrowserTabId, kSoundBrowserTabWidth, false};
  switch (style) {
    case E::kRedBrowser:
      return kRed;
    case E::kParamBrowser:
      return kParam;
    case E::kWriteBrowser:
      return kWrite;
    case E::kDialog:
      return kDialog;
    case E::kSoundBrowser:
      break;
  }
  return kSound;
}

// Null when there is no resource manager or the picture can't be loaded; OpenModalBrowser then
// declines to open.
CHfcBmp* Image(const char* name) {
  ResourceManager* resources = ResourceManager::GetInstance();
  return resources ? resources->LoadImage(name) : nullptr;
}

// The value picker of a red-browser kind; null for a kind without one.
CTabPageLayer* MakeRedBrowser(Z52407::IRemoteSynth* synth, int kind, eMode mode, int paramId, bool drums) {
  // The caller owns the new page and passes it straight to OpenModalBrowser, which also accepts
  // the null of an unknown kind.
  switch (kind) {
    case 0:
      return new LoadProgramBrowser(synth, mode, paramId, "Select Program", true, true);
    case 1:
      return new EffectBrowser(synth, mode, paramId, "Select Effect");
    case 2:
      // The drums flag sets the title and is also passed to the browser, so the two must come from
      // the same value.
      return new MultisampleBrowser(synth, mode, paramId, drums ? "Select Drumkit" : "Select Multisample", drums);
    case 3:
      return new DrumSampleBrowser(synth, mode, paramId, "Select DrumSample");
    case 4:
      return new DrumKitBrowser(synth, mode, paramId, "Select Drum Kit");
    case 5:
      return new ArpeggioPatternBrowser(synth, mode, paramId, "Load ArpeggioPattern");
    case 6:
      return new AuditionRiffBrowser(synth, mode, paramId, "Select Audition Riff");
    case 7:
      // The external-control sets have a mode of their own, whatever page asked.
      return new ExtCtrlBrowser(synth, eModeExtControl, paramId, "Select External Controllers");
    default:
      return nullptr;
  }
}

// The parameter picker of a parameter-browser kind; null for a kind without
// one. Its title names what is picked where the parameter says it: an
// arpeggio pattern.
CTabPageLayer* MakeParamBrowser(Z52407::IRemoteSynth* synth, int kind, eMode mode, int paramId,
                                const SParamDesc& desc) {
  // This kind is settled before the mode is looked at, so its picker is the same class in every
  // mode.
  if (kind == kAMSSourceBrowserKind) return new ParamBrowserForAMSSource(synth, mode, paramId, "Select AMS Source");
  if (kind != kParamBrowserKind) return nullptr;
  switch (mode) {
    case eModeArpPattern:
      return new GlobalArpParamBrowser(synth, paramId, "User Arpeggio Parameter");
    case eModeExtControl:
      return new ExtCtrlParamBrowser(synth, paramId, "ExtCtrl Parameter");
    case eModeGlobal:
      return new GlobalParamBrowser(synth, paramId, "Global Parameter");
    default:
      // With a null converter the cast yields null, and the plain title below is used.
      if (dynamic_cast<const CStringConverterEnumArppat*>(desc.converter)) {
        return new ParamBrowser(synth, mode, paramId, "Select Arpeggio Pattern");
      }
      return new ParamBrowser(synth, mode, paramId, "Select Parameter");
  }
}

// Null means the mode has nothing to write, and OpenWriteBrowser then opens nothing.
const char* WriteTitle(eMode soundMode) {
  switch (soundMode) {
    case eModeCombiPlay:
      return "Write Combination";
    case eModeProgPlay:
      return "Write Program";
    case eModeMulti:
      return "Write Seq";
    default:
      return nullptr;
  }
}

// The title names what the Global tab's page shows; on another page (or
// without the tab) it names what the kind renames.
const char* RenameTitle(int globalPage, int kind) {
  // The page is tried first and the kind only when the page decides nothing. With page 5 active
  // the title is "Rename Drum Kit" whatever the kind; with page 0, or -1 for no tab, the kind
  // chooses.
  switch (globalPage) {
    case kGlobalMIDIPage:
      return "Rename External Setup";
    case kGlobalDrumKitPage:
      return "Rename Drum Kit";
    case kGlobalArpPatternPage:
      return "Rename Arpeggio Pattern";
    default:
      break;
  }
  switch (kind) {
    case RenameBrowser::kKindDrumKit:
      return "Rename Drum Kit";
    case RenameBrowser::kKindExtControl:
      return "Rename External Setup";
    case RenameBrowser::kKindArpPattern:
      return "Rename Arpeggio Pattern";
    default:
      return nullptr;
  }
}

}  // namespace

// A switch that can't be created doesn't fail the call: the later users look it up by id and cope
// with null.
bool Z52407BackgroundLayer::CreateBlueBrowsers() {
  XEControlCreater creater;
  creater.mBackBmp = GetBaseImage();
  if (CHfcCtrlSwitch* browserSwitch = creater.CreateSwitch(kSoundBrowserSwitchX, kSoundBrowserSwitchY,
                                                           "Switch_ModeSelect", kSoundBrowserSwitchStates,
                                                           kSoundBrowserSwitchId, 0)) {
    browserSwitch->mListener = this;
    AddControl(browserSwitch, false);
    browserSwitch->Show(false);
  }
  // The shared state hears the instrument for the window's whole life, so
  // that every sound browser opened later follows mode, bank-list, audition
  // and connection changes.
  if (!mBlueBrowserData) mBlueBrowserData = new BlueBrowserData(mSynth);
  if (mSynth) mSynth->AdviseSink(mBlueBrowserData);
  return true;
}

void Z52407BackgroundLayer::OnSoundBrowserSwitch() {
  // The comparison relies on the order of the GUI mode values: the modes after kGUIProg have no
  // sound browser here.
  if (GetGUIMode() > kGUIProg || IsSongLocked()) return;
  CHfcControl* browserSwitch = GetControlById(kSoundBrowserSwitchId, 0);
  if (browserSwitch) browserSwitch->SetIntValue(1, true);
  // The switch was turned on before the attempt, so a refused opening has to turn it off again.
  if (!OpenBlueBrowser(-1) && browserSwitch) browserSwitch->SetIntValue(0, true);
}

bool Z52407BackgroundLayer::OpenBlueBrowser(int category) {
  // Checked before anything is stored, so a refused call leaves the category of the open browser
  // alone.
  if (IsModalBrowserOpen() || !mBlueBrowserData) return false;
  // Stored before the page is made, so that the shared state already holds the request while the
  // page is constructed and opened.
  mBlueBrowserData->mRequestedCategory = category;
  auto* page = new BigBlueBrowserLayer(mSynth, mBlueBrowserData, "");
  // On false the page has already been deleted, so it must not be touched or listed afterwards.
  if (!OpenModalBrowser(page, EModalStyle::kSoundBrowser)) return false;
  // The list only refers to the page; the header's tab control has it by now. CloseModalBrowser
  // empties the list.
  mBlueBrowserData->mBrowsers.push_back(page);
  mNeedRefresh = true;
  return true;
}

void Z52407BackgroundLayer::OpenRedBrowser(int kind, eMode mode, int paramId) {
  if (IsModalBrowserOpen()) return;
  // The oscillator mode is read for kind 2 alone, where it decides between drum kits and
  // multisamples.
  const bool drums = kind == 2 && GetParamValue(mode, kOscModeParam) == kOscModeDrums;
  OpenModalBrowser(MakeRedBrowser(mSynth, kind, mode, paramId, drums), EModalStyle::kRedBrowser);
}

void Z52407BackgroundLayer::OpenParamBrowser(int kind, eMode mode, int paramId) {
  if (IsModalBrowserOpen()) return;
  SParamDesc desc{};
  // A failed lookup may have left the description partly filled; clearing it gives
  // MakeParamBrowser a null converter.
  if (!GetParamDesc(&desc, mode, paramId)) desc = {};
  OpenModalBrowser(MakeParamBrowser(mSynth, kind, mode, paramId, desc), EModalStyle::kParamBrowser);
}

void Z52407BackgroundLayer::OpenWriteBrowser() {
  if (IsModalBrowserOpen() || !mSynth) return;
  const char* title = WriteTitle(mSynth->GetSoundMode());
  if (!title) return;
  if (OpenModalBrowser(new WriteBrowser(mSynth, 0, title), EModalStyle::kWriteBrowser)) mNeedRefresh = true;
}

void Z52407BackgroundLayer::OpenRenameBrowser(int kind) {
  if (IsModalBrowserOpen()) return;
  const CTabControl* global = GetModeTab(kGUIGlobal);
  // Without a Global tab the index is -1, which matches no page, so the kind supplies the title.
  const char* title = RenameTitle(global ? global->GetActiveIndex() : -1, kind);
  if (!title) return;
  OpenModalBrowser(new RenameBrowser(mSynth, kind, title), EModalStyle::kDialog);
}

bool Z52407BackgroundLayer::OpenModalBrowser(CTabPageLayer* page, EModalStyle which) {
  // Takes ownership at once, so each early return below frees the page and callers never delete
  // it, whether or not the opening succeeds.
  std::unique_ptr<CTabPageLayer> owned(page);
  CHfcWindow* window = GetWindow();
  if (IsModalBrowserOpen() || !page || !window) return false;
  const SModalStyle& style = StyleOf(which);
  CHfcBmp* strip = Image(style.strip);
  CHfcBmp* background = Image(style.background);
  // Both pictures are fetched before any layer exists, so there is nothing to take down if one is
  // missing.
  if (!strip || !background) return false;

  mModalBrowser = new ModalLayer();
  mModalTabControl = new CTabControl();
  // With the keyboard left free, a window layer 600 pixels high gets a veil of 600 - 72 = 528.
  const int veilHeight = GetHeight() - (style.keyboardFree ? kKeyboardStrip : 0);
  // Each later step runs only if the one before it succeeded, and a single branch below cleans up
  // after whichever failed.
  bool built = mModalBrowser->Create(0, 0, GetWidth(), veilHeight, window);
  if (built) {
    // The argument chooses between painting now and queueing; it doesn't hide the veil when false.
    mModalBrowser->Show(style.showAtOnce);
    stTabControlCreateParam header{};
    header.x = kHeaderX;
    header.y = kHeaderY;
    header.height = style.fullStripHeight ? strip->GetHeight() : 0;
    header.tabWidth = style.tabWidth;
    header.tabHeight = kHeaderTabHeight;
    header.tabSpacing = kHeaderTabSpacing;
    header.firstTabOffset = kHeaderFirstTabOffset;
    header.lastTabExtra = kHeaderLastTabExtra;
    header.tabBmp = strip;
    header.backX = kHeaderX;
    header.backY = kHeaderY;
    built = mModalTabControl->Create(header, style.tabId, 0);
  }
  if (built) {
    mModalTabControl->mListener = this;
    mModalTabControl->Enable(false);
    mModalTabControl->Show(false);
    // The page ends its modal run through the veil that holds its header.
    mModalBrowser->AddControl(mModalTabControl, false);
    built = page->Create({0, 0, background}, window);
  }
  if (!built) {
    // The page isn't in the tab control yet, so the take-down below doesn't reach it. It is
    // destroyed here and deleted by the owner pointer on return.
    page->Destroy();
    TakeDownModalBrowser();
    return false;
  }
  // Ownership moves to the tab control; the plain page pointer stays usable for the lines below.
  mModalTabControl->AddTabPageLayer(window, owned.release());
  page->mNeedRefresh = true;
  mModalBrowser->mNeedRefresh = true;
  // Comes last, when the page is in its header and the header in its veil, since ending the run
  // depends on that chain.
  page->DoModal();
  return true;
}

void Z52407BackgroundLayer::CloseModalBrowser() {
  // With no browser open this does nothing, so a repeated call neither repaints nor touches the
  // switch.
  if (!IsModalBrowserOpen()) return;
  TakeDownModalBrowser();
  if (mBlueBrowserData) {
    // The shared state stays registered with the instrument: only the
    // window's tear-down withdraws it.
    mBlueBrowserData->mBrowsers.clear();
    // The switch goes back to 0 whichever browser was closed.
    if (CHfcControl* browserSwitch = GetControlById(kSoundBrowserSwitchId, 0)) browserSwitch->SetIntValue(0, true);
  }
  mNeedRefresh = true;
}

// Copes with a half-built browser, because OpenModalBrowser calls it when a step fails: each part
// is checked before use, and each pointer is cleared after deletion so that a second call finds
// nothing.
void Z52407BackgroundLayer::TakeDownModalBrowser() {
  if (mModalTabControl) {
    // The header leaves the veil before it is deleted, so the veil, taken down afterwards, no
    // longer refers to it. The parent is null if building stopped before the header was added.
    if (CHfcWindowLayer* holder = mModalTabControl->GetParent()) holder->RemoveControl(mModalTabControl, false);
    mModalTabControl->DeleteTabPageLayers();
    mModalTabControl->Destroy();
    delete mModalTabControl;
    mModalTabControl = nullptr;
  }
  if (mModalBrowser) {
    // The window likewise lets go of the veil before the veil is destroyed and deleted.
    if (CHfcWindow* window = mModalBrowser->GetWindow()) window->RemoveLayer(mModalBrowser, false);
    mModalBrowser->Destroy();
    delete mModalBrowser;
    mModalBrowser = nullptr;
  }
}

CTabPageLayer* Z52407BackgroundLayer::GetModalPage() const {
  // Index 0 is enough, because OpenModalBrowser adds a single page to each header.
  return mModalTabControl ? mModalTabControl->GetTabPageLayer(0) : nullptr;
}
