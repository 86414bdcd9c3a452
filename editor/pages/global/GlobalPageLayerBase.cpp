/*
 * Gives the Global pages their background, panels, captions and bound controls, and handles the
 * dump button. A page calls AddPanel for a box and a factory set to its corner, makes controls
 * with that factory, and hands them to Place or PlaceBound to join the page. Pictures come from
 * ResourceManager and are not released here.
 */
#include "editor/pages/global/GlobalPageLayerBase.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

// Without a dump switch the id is -1, which captions also carry by default, so the handler tests
// mHasDumpSwitch before comparing ids.
GlobalPageLayerBase::GlobalPageLayerBase(Z52407::IRemoteSynth* synth, bool hasDumpSwitch)
    : EditTabPageLayerBase(synth, eModeGlobal),
      mHasDumpSwitch(hasDumpSwitch),
      mDumpSwitchId(hasDumpSwitch ? kDumpSwitchId : -1) {}

bool GlobalPageLayerBase::Create(CHfcWindow* window) {
  CHfcBmp* background = Picture(kBackgroundName);
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

bool GlobalPageLayerBase::OnCreate() {
  if (mHasDumpSwitch) CreateDumpSwitch();
  return CTabPageLayer::OnCreate();
}

bool GlobalPageLayerBase::CreateDumpSwitch() {
  XEControlCreater creater;
  creater.mBackBmp = mBackBmp;
  Place(creater.CreateSwitch(kDumpSwitchX, kDumpSwitchY, "Switch_GlobalDump", 1, mDumpSwitchId, 0));
  return true;
}

void GlobalPageLayerBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (mHasDumpSwitch && control && control->mId == mDumpSwitchId) {
    // The press reports a negative value. The release stops here, or the question would be asked a
    // second time.
    if (value >= 0) return;  // the release
    const std::string question = "Dump Global Setting";
    const int answer = HfcMessageBoxForWindow(question.c_str(), XEUtils::mProductName.c_str(), GetWindow(),
                                              kHfcMBTypeOKCancel, kHfcMBIconInformation);
    uint32_t status = 0;
    // The tests run left to right: nothing is sent on Cancel or without an instrument, and the box
    // below appears only when the command itself failed, worded from the status it was given to
    // fill.
    if (answer == 1 && mSynth &&
        !mSynth->ExecCommand(kTransmitGlobalCommand, 0, 0, 0, 0, &status)) {
      // The instrument did not take its settings: saying nothing would look
      // like success.
      HfcMessageBoxForWindow(XEUtils::CommandErrorText(question, status).c_str(), XEUtils::mProductName.c_str(),
                             GetWindow(), kHfcMBTypeOK, kHfcMBIconStop);
    }
  }
  EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

XEControlCreater GlobalPageLayerBase::AddPanel(int x, int y, int width, int height, const char* image) {
  auto* panel = new XEControlContainer();
  panel->mLayer = this;
  panel->mX = x;
  panel->mY = y;
  panel->mWidth = width;
  panel->mHeight = height;
  panel->mBackBmp = Picture(image);
  AddContainer(panel);
  XEControlCreater creater;
  creater.mBackBmp = panel->mBackBmp;
  creater.mOriginX = x;
  creater.mOriginY = y;
  return creater;
}

CHfcControl* GlobalPageLayerBase::Place(CHfcControl* control) {
  if (!control) return nullptr;
  AddControl(control, false);
  control->mListener = this;
  // The false means no redraw, not hidden.
  control->Show(false);
  return control;
}

CHfcControl* GlobalPageLayerBase::Label(XEControlCreater& creater, int x, int y, const std::string& text, int width,
                                        int kind, int id) {
  XEStaticText* label = creater.CreateLabel(x, y, text, width, 13, kind, 0, 1, id);
  // The page's own labels are given the room their words need.
  if (label && label->ShownText() != text) {
    label->mRect.right = label->mRect.left + HfcGetBmpTextWidth(label->GetFont(), text.c_str());
    label->SetPtrValue(const_cast<char*>(text.c_str()), false);
  }
  return Place(label);
}

// Reads the target mode at the time of the call, so a page has to set its mode before it builds
// its controls.
CHfcControl* GlobalPageLayerBase::PlaceBound(CHfcControl* control, int paramId) {
  return PlaceBound(control, GetTargetMode(), paramId);
}

CHfcControl* GlobalPageLayerBase::PlaceBound(CHfcControl* control, eMode mode, int paramId) {
  if (!Place(control)) return nullptr;
  // Linked first, because synchronising takes its value from the linked parameter.
  LinkControlWithParam(control, mode, paramId);
  SynchronizeControlWithParam(control, true);
  return control;
}

CHfcBmp* GlobalPageLayerBase::Picture(const char* name) {
  ResourceManager* resources = ResourceManager::GetInstance();
  return resources ? resources->LoadImage(name) : nullptr;
}

int GlobalPageLayerBase::ImageWidth(const char* image) {
  CHfcBmp* picture = Picture(image);
  return picture ? picture->GetWidth() : 0;
}

int GlobalPageLayerBase::ImageHeight(const char* image) {
  CHfcBmp* picture = Picture(image);
  return picture ? picture->GetHeight() : 0;
}
