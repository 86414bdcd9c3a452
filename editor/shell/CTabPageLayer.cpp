#include "editor/shell/CTabPageLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormInfo.h"
#include "editor/controls/UIFormUtils.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/GraphManagers.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/SoundSelectorBrowsers.h"
#include "foundation/HfcGeometry.h"
#include "gui/HfcBmp.h"
#include "gui/HfcKeyFocus.h"
#include "gui/HfcWindow.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr int kClassKeyTrk = UI_FORM_Utils::kClassKeyTrk;
constexpr int kClassVeloZone = UI_FORM_Utils::kClassVeloZone;
constexpr int kClassBmp = UI_FORM_Utils::kClassBmp;
// Kind codes: container bases and headers become the picture of the items
// after them; a control of the last kind hears nobody.
constexpr int kKindContainerBase = 1032;
constexpr int kKindContainerHeader = 1033;
constexpr int kKindNoListener = 1034;

bool IsContainerKind(int kind) { return kind == kKindContainerBase || kind == kKindContainerHeader; }

CHfcBmp* NamedImage(const std::string& name) {
  ResourceManager* images = ResourceManager::GetInstance();
  return images ? images->LoadImage(name) : nullptr;
}

// The rows between a header and the table it heads.
constexpr int kHeaderToTable = 2;

// The width a header picture of the form takes: the forms size headers by
// their pictures, and a picture of four columns over a narrower table would
// stand out over the page's dark ground. It ends where its table ends: the
// bases that begin right under it, or that it lies on, across its span.
// Cut to a width of its own in the form, or over no table, it stays so.
int HeaderWidth(const UI_FORMINFO& form, const UI_FORMINFO& header) {
  CHfcBmp* picture = header.id == kKindContainerHeader && header.w == 0 ? NamedImage(header.resource) : nullptr;
  if (!picture) return header.w;
  const int w = picture->GetWidth(), h = picture->GetHeight();
  int right = 0;
  for (int i = 0; i < form.itemCount; ++i) {
    const UI_FORMINFO& base = form.items[i];
    const bool across = base.x < header.x + w && header.x < base.x + base.w;
    const bool under = base.y >= header.y && base.y <= header.y + h + kHeaderToTable;
    const bool on = base.y < header.y && base.y + base.h > header.y;
    if (base.id == kKindContainerBase && across && (under || on)) right = std::max(right, base.x + base.w);
  }
  return right > header.x && right < header.x + w ? right - header.x : header.w;
}

// The key-track graphs' items and the first of the seven parameters each
// shows: three break keys, then four intensities.
struct SKeyTrkItem {
  int paramId;
  int base;
};
constexpr SKeyTrkItem kKeyTrkItems[] = {
    {75008, 0x1200}, {75009, 0x2200}, {75010, 0x0B00}, {75011, 0x1B00}, {75012, 0x0E00}, {75013, 0x1E00},
};

// A graph item whose id names no known graph gets no manager: its lists
// would be made of ids nobody meant.
void AttachKeyTrkManager(CTabPageLayer* page, CHfcControl* control, int paramId) {
  auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(control);
  if (!graph) return;
  for (const SKeyTrkItem& item : kKeyTrkItems) {
    if (item.paramId != paramId) continue;
    const int m = item.base;
    const int keyIds[3] = {m, m + 1, m + 2};
    const int intensityIds[4] = {m + 3, m + 4, m + 5, m + 6};
    // The odd items' graphs follow the oscillator mode; the even ones have none.
    const int switchId[1] = {paramId % 2 != 0 ? 0 : -1};
    page->mKeyTrkGraphManagers.push_back(new KeyTrkGraphManager(page, graph, keyIds, intensityIds, switchId));
    return;
  }
}

void AttachVeloZoneManager(CTabPageLayer* page, CHfcControl* control, int paramId) {
  auto* graph = dynamic_cast<CXBCtrlVeloZoneGraph*>(control);
  if (!graph) return;
  if (paramId == 75264 || paramId == 75265) {
    // The two oscillators' layers: the same offsets from each one's base.
    const int m = paramId == 75264 ? 0x300 : 0x1300;
    const int a1[4] = {m, m + 6, m + 12, m + 18};
    const int a2[3] = {m + 24, m + 27, m + 30};
    const int a3[3] = {m + 25, m + 28, m + 31};
    const int a4[3] = {m + 26, m + 29, m + 32};
    const int a5[1] = {m + 36};
    const int a6[1] = {m + 35};
    const int a7[1] = {0};
    page->mVeloZoneGraphManagers.push_back(new VeloZoneGraphManager(page, graph, a1, a2, a3, a4, a5, a6, a7));
  } else if (paramId == 75266) {
    // A drum-kit key's sample layers, with no graph range or mode of their own.
    const int a1[4] = {13, 28, 43, 58};
    const int a2[3] = {25, 40, 55};
    const int a3[3] = {27, 42, 57};
    const int a4[3] = {26, 41, 56};
    const int none[1] = {-1};
    page->mVeloZoneGraphManagers.push_back(new VeloZoneGraphManager(page, graph, a1, a2, a3, a4, none, none, none));
  }
}

}  // namespace

CTabPageLayer::CTabPageLayer(Z52407::IRemoteSynth* synth, std::string caption)
    : XESynthLayer(synth), mCaption(std::move(caption)) {}

bool CTabPageLayer::Create(const CTabPageLayerCreateParam& param, CHfcWindow* window) {
  mBackBmp = param.backBmp;
  int width = param.width;
  int height = param.height;
  if (width == 0 && mBackBmp) width = mBackBmp->GetWidth();
  if (height == 0 && mBackBmp) height = mBackBmp->GetHeight();
  return CHfcWindowLayer::Create(0, 0, width, height, window);
}

bool CTabPageLayer::Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName) {
  mBackBmp = NamedImage(backName.empty() ? "Background_SubTab" : backName);
  const int width = mBackBmp ? mBackBmp->GetWidth() : form.w;
  const int height = mBackBmp ? mBackBmp->GetHeight() : form.h;
  if (!CHfcWindowLayer::Create(0, 0, width, height, window)) return false;

  // Each control erases itself from the part under it of the last picture
  // before it in the form that holds its corner (a timbre's number stands on
  // its own picture), else of the last container before it: the control's
  // place is taken relative to the picture's. The containers' pictures are
  // drawn beneath every other control, in their order, also beneath those
  // the page made before the form's: a form may list a control before the
  // picture of its box.
  struct SPicture {
    std::string name;
    tagHfcRect place;
  };
  std::vector<SPicture> laid;
  SPicture container{"Container_SubTab_Base", {}};
  size_t pictures = 0;
  for (int i = 0; i < form.itemCount; ++i) {
    const UI_FORMINFO& item = form.items[i];
    const int cls = UI_FORM_Utils::GetItemClassInt(item);
    const SPicture* under = &container;
    for (auto it = laid.rbegin(); it != laid.rend(); ++it) {
      if (HfcRectHolds(it->place, item.x, item.y)) {
        under = &*it;
        break;
      }
    }
    XEControlCreater creater;
    creater.mBackBmp = NamedImage(under->name);
    creater.mOriginX = under->place.left, creater.mOriginY = under->place.top;
    UI_FORMINFO onPicture = item;
    onPicture.x -= under->place.left, onPicture.y -= under->place.top;
    onPicture.w = HeaderWidth(form, item);
    CHfcControl* control = UI_FORM_Utils::CreateControl(&creater, onPicture, mBackBmp);
    if (!control) continue;
    AddControl(control, false);
    if (cls == kClassBmp) {
      laid.push_back({item.resource, control->mRect});
      if (IsContainerKind(item.id)) container = laid.back();
    }
    if (cls == kClassBmp && IsContainerKind(item.id)) MoveControlTo(control, pictures++);
    if (item.id != kKindNoListener) control->mListener = this;
    control->Show(false);
    if (item.paramId != -1 && cls != kClassKeyTrk && cls != kClassVeloZone) {
      LinkControlWithParam(control, FormItemMode(item.paramId), item.paramId);
      SynchronizeControlWithParam(control, true);
    }
    if (cls == kClassKeyTrk) AttachKeyTrkManager(this, control, item.paramId);
    if (cls == kClassVeloZone) AttachVeloZoneManager(this, control, item.paramId);
  }
  return true;
}

bool CTabPageLayer::OnDestroy() {
  XESynthLayer::OnDestroy();
  if (mSublevelTab) {
    mSublevelTab->DeleteTabPageLayers();
    mSublevelTab->Destroy();
    delete mSublevelTab;
    mSublevelTab = nullptr;
  }
  if (mHostTabControl) mHostTabControl->RemoveTabPageLayer(this);
  mAnswerOK = mAnswerCancel = nullptr;
  RemoveAllControls(true);
  return true;
}

bool CTabPageLayer::Show(bool redraw) {
  XESynthLayer::Show(redraw);
  if (mSublevelTab) mSublevelTab->ShowTabPageLayer();
  return true;
}

bool CTabPageLayer::Hide(bool redraw) {
  CHfcWindowLayer::Hide(redraw);
  if (mSublevelTab) mSublevelTab->HideTabPageLayer();
  return true;
}

void CTabPageLayer::OnMoved(int, int) {
  if (mSublevelTab) mSublevelTab->RepositionTabPageLayer();
}

void CTabPageLayer::OnIdle(unsigned long ms) {
  // An idle step may switch pages or remove controls: walk a copy.
  for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) {
    if (control->GetParent()) control->Idle(static_cast<int>(ms));
  }
  // A modal page keeps the keys: a control of it that let go of them (a
  // field that ended its edit) hands them back.
  CHfcWindow* window = GetWindow();
  if (mModal && window && !window->GetKeyFocus()->GetListener()) SetFocus(this);
  XESynthLayer::OnIdle(ms);
}

bool CTabPageLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  if (mSynth && mSynth->GetAuditionState()) mSynth->EndAudition(false);
  const CHfcControl* ok = mAnswerOK;
  if (mModal && ok && ok->mVisible && ok->mEnabled && HfcRectHolds(ok->mRect, x, y)) {
    // A field's listener may change the page's controls: walk a copy.
    for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) {
      if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control)) field->CommitEdit();
    }
  }
  return CHfcWindowLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

void CTabPageLayer::DoModal() {
  if (mModal) return;
  if (mHostTabControl) mHostTabControl->Show(true);
  Show(false);
  mModal = true;
  SetFocus(this);
}

void CTabPageLayer::EndModal() {
  if (!mModal) return;
  mModal = false;
  if (!mHostTabControl) return;
  if (auto* veil = dynamic_cast<ModalLayer*>(mHostTabControl->GetParent())) veil->mDone = true;
}

bool CTabPageLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (!control || typeid(*control) != typeid(XESoundSelector)) return false;
  // The browser opens at the main window's next tick, out of this press.
  const SParamIdInfo bound = GetParameterIdByControl(control);
  if (bound.paramId == -1) return true;
  XECommand command;
  IXECommandSink* mainWindow = GetCommandSink();
  if (mainWindow && SoundSelectorCommand(static_cast<XESoundSelector*>(control)->GetKind(),
                                         static_cast<int32_t>(GetTargetMode()), bound.paramId, command)) {
    mainWindow->PostCommand(command);
  }
  return true;
}

IXECommandSink* CTabPageLayer::GetCommandSink() const {
  // A mode page lies on the main window, a sub-page on a mode page.
  CHfcWindowLayer* layer = mHostTabControl ? mHostTabControl->GetParent() : nullptr;
  if (auto* sink = dynamic_cast<IXECommandSink*>(layer)) return sink;
  const auto* page = dynamic_cast<CTabPageLayer*>(layer);
  if (!page || !page->mHostTabControl) return nullptr;
  return dynamic_cast<IXECommandSink*>(page->mHostTabControl->GetParent());
}

bool CTabPageLayer::OnHfcKeyDown(CHfcKeyFocus*, int ch, int, int) { return AnswerKey(ch); }

bool CTabPageLayer::OnHfcCtrlKeyDown(CHfcControl* control, int ch, int, int) {
  const auto* field = dynamic_cast<const CHfcCtrlCharEditText*>(control);
  return !(field && field->IsEditing()) && AnswerKey(ch);
}

bool CTabPageLayer::AnswerKey(int ch) {
  constexpr int kReturn = 13, kEscape = 27;
  CHfcControl* answer = ch == kReturn ? mAnswerOK : ch == kEscape ? mAnswerCancel : nullptr;
  if (!mModal || !answer) return false;
  if (answer->mEnabled && answer->mListener) {
    answer->mListener->OnHfcCtrlMouseLButtonDown(answer, answer->GetWidth() / 2, answer->GetHeight() / 2, 0);
  }
  return true;
}
