#pragma once
// The main window over a connected simulated instrument, for the utility
// menu: a test page, shown as the active page of a mode tab, offers the
// items a case asks for. In CUtilityMenuWindow the dialogs and browsers the
// menu opens are noted by name instead of opened (their own tests open
// them), and so are the commands the window queues for its next tick;
// CMenuPageWindow opens them as the main window does.

#include "tests/editor/main/PanelFixture.h"

#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"

#include <list>
#include <string>
#include <vector>

namespace paneltest {

class CMenuTestPage : public EditTabPageLayerBase {
public:
  explicit CMenuTestPage(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgEdit) {}
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override {
    items.insert(items.end(), offer.begin(), offer.end());
  }
  std::list<MenuItemInfo> offer;
};

// The main window whose mode tab can show a test page.
class CMenuPageWindow : public Z52407BackgroundLayer {
public:
  using Z52407BackgroundLayer::Z52407BackgroundLayer;

  // Makes the page the active page of the mode tab of guiIndex (a tab of the
  // test's own, so the window's tabs stay as they are); the window owns the
  // page until Restore.
  void ShowPage(int guiIndex, CMenuTestPage* page) {
    mGUIMode = guiIndex;
    if (!mSaved[guiIndex]) mSaved[guiIndex] = mModeTabs[guiIndex] ? mModeTabs[guiIndex] : &mNone;
    mModeTabs[guiIndex] = &mTabs[guiIndex];
    mTabs[guiIndex].AddTabPageLayer(nullptr, page);
    mTabs[guiIndex].SetActivePage(page, false);
  }
  // Puts the window's own tabs back and deletes the test pages.
  void Restore() {
    for (int i = 0; i < kGUICount; ++i) {
      if (mSaved[i]) mModeTabs[i] = mSaved[i] == &mNone ? nullptr : mSaved[i];
      mSaved[i] = nullptr;
      mTabs[i].DeleteTabPageLayers();
    }
  }
  int GetGUIMode() override { return mGUIMode; }

private:
  int mGUIMode = kGUIProg;
  CTabControl mTabs[kGUICount];
  CTabControl* mSaved[kGUICount] = {};
  CTabControl mNone;  // marks a tab the window did not have
};

// The window noting the dialogs and browsers its menu opens.
class CUtilityMenuWindow : public CMenuPageWindow {
public:
  using CMenuPageWindow::CMenuPageWindow;

  void OpenCopyOSCBrowser() override { opened.push_back("CopyOSC"); }
  void OpenCopyLFOBrowser() override { opened.push_back("CopyLFO"); }
  void OpenCopyEGBrowser() override { opened.push_back("CopyEG"); }
  void OpenCopyIFXBrowser() override { opened.push_back("CopyIFX"); }
  void OpenSwapIFXBrowser() override { opened.push_back("SwapIFX"); }
  void OpenCopyMFXBrowser() override { opened.push_back("CopyMFX"); }
  void OpenCopyARPBrowser() override { opened.push_back("CopyARP"); }
  void OpenCopyArpPatternBrowser() override { opened.push_back("CopyArpPattern"); }
  void OpenCopyDKITBrowser() override { opened.push_back("CopyDKIT"); }
  void OpenCopyScaleBrowser() override { opened.push_back("CopyScale"); }
  void OpenResetCCAsgnBrowser() override { opened.push_back("ResetCCAsgn"); }
  void OpenCopyFromSongBrowser() override { opened.push_back("CopyFromSong"); }
  void OpenCopyFromCombiBrowser() override { opened.push_back("CopyFromCombi"); }
  void OpenCopyFromProgramBrowser() override { opened.push_back("CopyFromProgram"); }
  void OpenInitializeStepsBrowser() override { opened.push_back("InitializeSteps"); }
  void OpenCopyStepBrowser() override { opened.push_back("CopyStep"); }
  void OpenRotateStepBrowser() override { opened.push_back("RotateStep"); }
  void OpenDKitCopyKeySetupBrowser() override { opened.push_back("DKitCopyKeySetup"); }
  void OpenDKitSwapKeySetupBrowser() override { opened.push_back("DKitSwapKeySetup"); }
  void OpenRenameBrowser(int kind) override { opened.push_back("Rename" + std::to_string(kind)); }
  void PostCommand(const XECommand& command) override { opened.push_back("Command" + std::to_string(command.type)); }

  std::vector<std::string> opened;
};

// The utility bracket's notices from notice `first` on, "begin" and "end".
inline std::vector<std::string> UtilityBracket(const RemoteSynthFixture& f, size_t first) {
  std::vector<std::string> out;
  for (size_t i = first; i < f.recorder.notices.size(); ++i) {
    const std::string& kind = f.recorder.notices[i].kind;
    if (kind == "begin" || kind == "end") out.push_back(kind);
  }
  return out;
}

class UtilityMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(main.Create(&host.window));
    main.Show(false);
    ASSERT_TRUE(f.synth->Connect(false, false));
    platform::RunPending();
  }
  void TearDown() override {
    main.Restore();
    main.Destroy();
  }

  // A page offering these items becomes the shown page of the mode tab.
  CMenuTestPage* Offer(const std::list<MenuItemInfo>& items, int guiIndex = Z52407BackgroundLayer::kGUIProg) {
    auto* page = new CMenuTestPage(f.synth.get());
    page->offer = items;
    main.ShowPage(guiIndex, page);
    return page;
  }
  // Opens the menu with the utility switch's operation; the user chooses
  // the item at that position of the menu (-1 dismisses it).
  void OpenMenuAndChoose(int position) {
    host.ChooseInMenus(position);
    main.OnUtilitySwitch();
    platform::RunPending();
  }
  // The texts the last menu showed; a separator as "-", a greyed item in brackets.
  std::vector<std::string> MenuShown() const {
    std::vector<std::string> out;
    for (const platform::SPopupItem& item : host.menuItems) {
      out.push_back(item.separator ? "-" : item.enabled ? item.text : "[" + item.text + "]");
    }
    return out;
  }
  // The message boxes shown since the last call: the text, then the buttons
  // of a question or "stop" for an error.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    const auto& requests = f.alerts.Requests();
    for (size_t i = mBoxesSeen; i < requests.size(); ++i) {
      const bool stop = requests[i].kind == platform::EAlertKind::kStop && requests[i].buttons.size() == 1;
      const char* kind = requests[i].buttons.size() == 2 ? " [OK/Cancel]" : stop ? " [stop]" : " [OK]";
      out.push_back(requests[i].message + kind);
    }
    mBoxesSeen = requests.size();
    return out;
  }
  // The utility bracket's notices since the last call, "begin" and "end".
  std::vector<std::string> Bracket() {
    std::vector<std::string> out = UtilityBracket(f, mNoticesSeen);
    mNoticesSeen = f.recorder.notices.size();
    return out;
  }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  CPanelTestEffect effect;
  CUtilityMenuWindow main{&effect, f.synth.get()};

private:
  size_t mBoxesSeen = 0;
  size_t mNoticesSeen = 0;
};

}  // namespace paneltest
