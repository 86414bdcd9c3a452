/*
 * Gives the Program pages their shared construction steps and keeps their controls in line with
 * the oscillator mode. Showing the page, a change of the mode parameter, a reinitialised section
 * and changes of audition or current sound all lead to the virtual UpdateControlStatus, where a
 * page does its own enabling. While a page is built, AddGroup prepares both a container and the
 * factory, and AddPageControl then registers, shows and binds what the factory makes. Lower
 * sub-pages are built from forms by CreateFormSublevelTab.
 */
#include "editor/pages/program/ProgEditLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/GraphManagers.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"

#include <memory>

ProgEditLayer::ProgEditLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgEdit) {}

bool ProgEditLayer::Create(CHfcWindow* window) {
  CHfcBmp* background = ResourceManager::LoadImageIfRunning(kBackgroundName);
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

bool ProgEditLayer::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  UpdateControlStatus();
  return shown;
}

void ProgEditLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  // The other parameters do not decide which controls apply, so they cost no new evaluation.
  if (id == kOSCModeId) UpdateControlStatus();
}

// A whole section may change here without the mode's id being reported, so the status is worked
// out again unconditionally.
void ProgEditLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, audition);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {
  UpdateControlStatus();
}

int ProgEditLayer::GetOSCMode() const { return GetParamValue(GetTargetMode(), kOSCModeId); }

// The list begins with a separator, so a page adds its own items first and calls this last.
void ProgEditLayer::AppendMenuTail(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Load,
                             MenuItemInfo::kMenuItemInfo_Save, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Import, MenuItemInfo::kMenuItemInfo_Export,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_ReceiveAll,
                             MenuItemInfo::kMenuItemInfo_TransmitAll, MenuItemInfo::kMenuItemInfo_ReceiveProg,
                             MenuItemInfo::kMenuItemInfo_TransmitProg, MenuItemInfo::kMenuItemInfo_ReceiveBankProg,
                             MenuItemInfo::kMenuItemInfo_TransmitBankProg, MenuItemInfo::kMenuItemInfo_Receive1Prog,
                             MenuItemInfo::kMenuItemInfo_Transmit1Prog});
}

int ProgEditLayer::ImageWidth(const char* image) {
  const CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(image);
  return bmp ? bmp->GetWidth() : 0;
}

int ProgEditLayer::ImageHeight(const char* image) {
  const CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(image);
  return bmp ? bmp->GetHeight() : 0;
}

int ProgEditLayer::HeaderHeight() { return ImageHeight(kHeaderImage); }

XEControlContainer* ProgEditLayer::AddGroup(int x, int y, int w, int h, const char* image, XEControlCreater* creater) {
  auto* group = new XEControlContainer();
  group->mLayer = this;
  group->mX = x;
  group->mY = y;
  group->mWidth = w;
  group->mHeight = h;
  group->mBackBmp = ResourceManager::LoadImageIfRunning(image);
  AddContainer(group);
  // The factory keeps one origin and one back picture, those of the latest AddGroup. When a
  // creater serves several groups, the controls of one group must be made before the next group is
  // added, or they land at the wrong corner.
  creater->mBackBmp = group->mBackBmp;
  creater->mOriginX = x;
  creater->mOriginY = y;
  return group;
}

void ProgEditLayer::AddHeader(int x, int y, int w, const char* caption, int labelWidth, int vAlign) {
  // A factory of its own leaves the origin of the caller's factory untouched.
  XEControlCreater creater;
  XEControlContainer* header = AddGroup(x, y, w, HeaderHeight(), kHeaderImage, &creater);
  AddPageControl(creater.CreateLabel(5, 5, caption, labelWidth, 13, 1, 0, vAlign, -1), header, -1);
}

CHfcControl* ProgEditLayer::AddShownControl(CHfcControl* control, XEControlContainer* group) {
  if (!control) return nullptr;
  AddControl(control, false);
  if (group) group->AddControl(control);
  control->Show(false);
  return control;
}

CHfcControl* ProgEditLayer::AddPageControl(CHfcControl* control, XEControlContainer* group, int paramId,
                                           bool hidden) {
  if (!control) return nullptr;
  AddControl(control, false);
  if (group) group->AddControl(control);
  control->mListener = this;
  if (!hidden) control->Show(false);
  // The mark for "no parameter" is -1 because 0 is a real id, that of the oscillator mode. The
  // value is fetched only when the link succeeds; labels and graphs pass -1 and skip both steps.
  if (paramId != -1 && LinkControlWithParam(control, GetTargetMode(), paramId)) {
    SynchronizeControlWithParam(control, true);
  }
  return control;
}

void ProgEditLayer::AddEnvelopeGraph(CXBCtrlEnvelopeGraph* graph, XEControlContainer* group, const int (&levels)[6],
                                     const int (&times)[6], int shift) {
  // A null graph ends here, before a manager could be made for it.
  if (!AddPageControl(graph, group, -1)) return;
  int levelIds[6], timeIds[6];
  for (int i = 0; i < 6; ++i) {
    // The -1 marks must not be shifted: with 0x1000 added they would become 0xFFF and pass for a
    // parameter. A real id such as 0xA02 becomes 0x1A02.
    levelIds[i] = levels[i] == -1 ? -1 : levels[i] + shift;
    timeIds[i] = times[i] == -1 ? -1 : times[i] + shift;
  }
  mEnvelopeGraphManagers.push_back(new EnvelopeGraphManager(this, graph, levelIds, timeIds));
}

void ProgEditLayer::EnableIfPresent(int id, bool enable) {
  CHfcControl* control = GetControlById(id, 0);
  if (!control) return;
  if (enable) {
    control->Enable(true);
  } else {
    control->Disable(true);
  }
}

bool ProgEditLayer::CreateFormSublevelTab(const char* strip, std::span<const SFormPage> pages) {
  if (!EditTabPageLayerBase::CreateSublevelTab(strip, 130, 76)) return false;
  UIFormManager* forms = UIFormManager::GetInstance();
  for (const SFormPage& entry : pages) {
    // Without a form manager every entry is skipped, but the strip stays and the result is still
    // true.
    const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(entry.formId) : nullptr;
    if (!form) continue;
    // The pointer owns the page until the strip takes it over, so a page whose Create fails is
    // deleted by the continue below.
    std::unique_ptr<CTabPageLayer> page(entry.make ? entry.make(mSynth) : new CTabPageLayer(mSynth, ""));
    // Set before Create, which builds the form's controls, because they are bound in this mode.
    page->SetTargetMode(entry.mode);
    if (!page->Create(*form, GetWindow(), "")) continue;
    mSublevelTab->AddTabPageLayer(GetWindow(), page.release());
  }
  return true;
}
