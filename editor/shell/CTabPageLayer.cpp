#include "editor/shell/CTabPageLayer.h"

#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/HfcBmp.h"
#include "sections/IRemoteSynth.h"

#include <typeinfo>
#include <utility>
#include <vector>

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

bool CTabPageLayer::OnDestroy() {
  XESynthLayer::OnDestroy();
  if (mSublevelTab) {
    while (CTabPageLayer* page = mSublevelTab->GetTabPageLayer(0)) {
      mSublevelTab->RemoveTabPageLayer(page);
      page->Destroy();
      delete page;
    }
    mSublevelTab->Destroy();
    delete mSublevelTab;
    mSublevelTab = nullptr;
  }
  if (mHostTabControl) mHostTabControl->RemoveTabPageLayer(this);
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
  XESynthLayer::OnIdle(ms);
}

bool CTabPageLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  if (mSynth && mSynth->GetAuditionState()) mSynth->EndAudition(false);
  return CHfcWindowLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

void CTabPageLayer::DoModal() {
  if (mModal) return;
  if (mHostTabControl) mHostTabControl->Show(true);
  Show(false);
  mModal = true;
}

void CTabPageLayer::EndModal() {
  if (!mModal) return;
  mModal = false;
  if (!mHostTabControl) return;
  if (auto* veil = dynamic_cast<ModalLayer*>(mHostTabControl->GetParent())) veil->mDone = true;
}

bool CTabPageLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  // The browser for the selector is the edit pages' to ask for; a plain page
  // only keeps the press from the selector.
  return control && typeid(*control) == typeid(XESoundSelector);
}
