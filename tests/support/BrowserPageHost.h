#pragma once
// Hosts a modal browser or dialog page as the editor's main window does: a
// half-dark veil (ModalLayer) over the whole window, a tab control with the
// page as its only tab, Create over the page's background, DoModal; on the
// first tick after the page (or a press on the veil) ended the modal run,
// the page, the tab control and the veil are destroyed and deleted. It also
// keeps the sound browsers' shared state as the main window does: made once,
// registered for the instrument's notices, drained every tick, each sound
// browser page listed while it is open.
//
// The window is an offscreen one of the main window's size; the test plays
// the user through it (pointer, keys, pop-up menus), as the platform
// delivers input, and the tick is the editor's idle tick.

#include "editor/browsers/BlueBrowserBase.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/ModalLayer.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "platform/MenuTracker.h"
#include "platform/OffscreenWindowHost.h"
#include "platform/PopupMenu.h"
#include "platform/RunLoop.h"
#include "sections/IRemoteSynth.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What the opener gives a page: its background and tab strip, the tab
// control's id, whether the veil leaves the window's lowest 72 pixels (the
// keyboard) free, as it does under the value pickers, and the tab's width.
struct SBrowserPageLayout {
  const char* background = "Background_BlueBrowser_Small";
  const char* tabStrip = "Tab_BlueBrowser";
  int tabId = 80170;
  bool keyboardFree = false;
  int tabWidth = 154;
};

class CBrowserPageHost {
public:
  static constexpr int kWidth = 812;
  static constexpr int kHeight = 600;
  static constexpr int kKeyboardHeight = 72;
  static constexpr int kTabTop = 52;  // the page starts under the 31-pixel tab row, at 83
  static constexpr int kTabHeight = 31;

  // The bitmap cache, the font registry and the layout forms are started
  // over the bundle, as the plug-in starts them.
  CBrowserPageHost(Z52407::IRemoteSynth* synth, const std::string& bundleDir) : data(synth), mSynth(synth) {
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    window.SetNativeWindow(&screen);
    platform::SetMenuPresenter(&menus);
    HfcMacSetBundle(std::make_shared<CHfcBundle>(bundleDir));
    mServices = ResourceManager::Initialize() && FontManager::Initialize() && UIFormManager::Initialize();
    mAdvised = synth->AdviseSink(&data);
  }
  ~CBrowserPageHost() {
    Close();
    if (mAdvised) mSynth->UnadviseSink(&data);
    UIFormManager::Uninitialize();
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    platform::SetMenuPresenter(nullptr);
    window.OnDestroy();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
  }
  CBrowserPageHost(const CBrowserPageHost&) = delete;
  CBrowserPageHost& operator=(const CBrowserPageHost&) = delete;

  bool ServicesStarted() const { return mServices; }
  // The window shows on that window host instead of the offscreen one; the
  // user plays it through the platform then.
  void UseNativeWindow(platform::IWindowHost* native) { window.SetNativeWindow(native ? native : &screen); }

  // Takes the page; false (the page deleted) when it cannot be hosted.
  bool Open(CTabPageLayer* page, const SBrowserPageLayout& layout) {
    std::unique_ptr<CTabPageLayer> owned(page);
    if (mVeil || !page) return false;
    CHfcBmp* background = ResourceManager::GetInstance()->LoadImage(layout.background);
    CHfcBmp* strip = ResourceManager::GetInstance()->LoadImage(layout.tabStrip);
    if (!background || !strip) return false;
    mVeil = std::make_unique<ModalLayer>();
    if (!mVeil->Create(0, 0, kWidth, layout.keyboardFree ? kHeight - kKeyboardHeight : kHeight, &window)) return false;
    mVeil->Show(false);
    mTabs = std::make_unique<CTabControl>();
    stTabControlCreateParam param{};
    param.x = (kWidth - background->GetWidth()) / 2;
    param.y = kTabTop;
    param.tabWidth = layout.tabWidth;
    param.tabHeight = kTabHeight;
    param.firstTabOffset = 2;
    param.tabBmp = strip;
    if (!mTabs->Create(param, layout.tabId, 0)) return false;
    mTabs->Enable(false);
    mVeil->AddControl(mTabs.get(), false);
    if (!page->Create({0, 0, background}, &window)) return false;
    mTabs->AddTabPageLayer(&window, owned.release());
    page->mNeedRefresh = true;
    mVeil->mNeedRefresh = true;
    page->DoModal();
    return true;
  }

  // The sound browser under its own tab, which names it, as the main window
  // opens it: the requested category -1, the page listed in the shared state
  // once it is open.
  bool OpenSoundBrowser(BlueBrowserBase* page, const char* background = "Background_BlueBrowser_Large") {
    data.mRequestedCategory = -1;
    SBrowserPageLayout layout;
    layout.background = background;
    layout.tabStrip = "Tab_BlueBrowser_Browser";
    layout.tabId = 80169;
    layout.tabWidth = 76;
    if (!Open(page, layout)) return false;
    data.mBrowsers.push_back(page);
    return true;
  }

  CTabPageLayer* Page() const { return mTabs ? mTabs->GetTabPageLayer(0) : nullptr; }
  bool IsOpen() const { return mVeil != nullptr; }
  ModalLayer* Veil() const { return mVeil.get(); }

  // The editor's idle tick: posted work, the shared state's notices, every
  // shown layer, then the page closed when its modal run has ended.
  void Tick(int ms = 16) {
    platform::RunPending();
    data.OnIdle(ms);
    if (mVeil) mVeil->Idle(static_cast<unsigned long>(ms));
    if (CTabPageLayer* page = Page(); page && page->IsVisible()) page->Idle(static_cast<unsigned long>(ms));
    if (mTabs) mTabs->OnIdle(ms);
    if (mVeil && mVeil->mDone) Close();
  }

  // The page, its tab control and the veil go, as the main window closes them.
  void Close() {
    if (!mVeil) return;
    if (mTabs) {
      mTabs->DeleteTabPageLayers();
      mTabs->Destroy();
      mTabs.reset();
    }
    window.RemoveLayer(mVeil.get(), false);
    mVeil->Destroy();
    mVeil.reset();
    data.mBrowsers.clear();
  }

  // --- The user ---
  void Press(int x, int y, int clickCount = 1) {
    screen.Pointer({platform::EHostPointerEvent::kMoved, x, y});
    screen.Pointer({platform::EHostPointerEvent::kDown, x, y, 1, clickCount, 1u});
  }
  void Release(int x, int y) { screen.Pointer({platform::EHostPointerEvent::kUp, x, y, 1, 1, 0u}); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // Two clicks, the second one counted as a double click.
  void DoubleClick(int x, int y) {
    Click(x, y);
    Press(x, y, 2);
    Release(x, y);
  }
  // Where a control lies in the window, plus (dx, dy).
  static void WindowPoint(const CHfcControl* control, int dx, int dy, int* x, int* y) {
    const CHfcWindowLayer* layer = control->GetParent();
    *x = control->mRect.left + dx + (layer ? layer->GetRect().left : 0);
    *y = control->mRect.top + dy + (layer ? layer->GetRect().top : 0);
  }
  void ClickControl(const CHfcControl* control, int dx = 4, int dy = 4) {
    int x = 0, y = 0;
    WindowPoint(control, dx, dy, &x, &y);
    Click(x, y);
  }
  // Plays the user in the next pop-up menus: chooses the item (-1 dismisses
  // the menu) and notes what the menu showed and where.
  void ChooseInMenus(int item) {
    menus.Play = [this, item](platform::CMenuTracker& t) {
      menuItems.clear();
      for (const auto& i : t.Panels()[0].menu->items) menuItems.push_back(i);
      menuLeft = t.Panels()[0].left;
      menuTop = t.Panels()[0].top;
      int x = 0, y = 0;
      if (item < 0 || !t.ItemCentre(0, item, &x, &y)) return;
      t.Pointer({platform::EHostPointerEvent::kMoved, x, y});
      t.Pointer({platform::EHostPointerEvent::kDown, x, y});
      t.Pointer({platform::EHostPointerEvent::kUp, x, y});
    };
  }
  bool Key(uint8_t ch, int32_t keyCode = 0) { return screen.Key(platform::EHostKeyEvent::kDown, ch, keyCode, 0); }
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<uint8_t>(c));
  }

  // The whole window as it is shown, every layer drawn anew.
  std::vector<uint32_t> Snapshot() {
    if (mVeil) {
      mVeil->mNeedRefresh = true;
      mVeil->Idle(0);
    }
    if (CTabPageLayer* page = Page()) {
      page->mNeedRefresh = true;
      page->Idle(0);
    }
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return screen.Snapshot();
  }

  platform::COffscreenWindowHost screen{kWidth, kHeight, 0, 0};
  CHfcWindow window;
  platform::COffscreenMenuPresenter menus{1024, 768};
  std::vector<platform::SPopupItem> menuItems;  // of the last menu
  int32_t menuLeft = 0, menuTop = 0;             // its top-left corner on the screen
  BlueBrowserData data;

private:
  Z52407::IRemoteSynth* mSynth;
  bool mServices = false;
  bool mAdvised = false;
  std::unique_ptr<ModalLayer> mVeil;
  std::unique_ptr<CTabControl> mTabs;
};

}  // namespace testsupport
