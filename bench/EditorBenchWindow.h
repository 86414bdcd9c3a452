// What the editor's benchmarks stand on: the skin services over the build's
// art, and a window of the editor's size on an offscreen host. Declare the
// window first and end it with `window.OnDestroy()` once its layers are done;
// the services stop after everything drawn with them is gone.

#pragma once

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"

#include <memory>

namespace editorbench {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

class CSkinServices {
public:
  CSkinServices() {
    HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR));
    ResourceManager::Initialize();
    FontManager::Initialize();
    CHfcMouse::Initialize(true);
  }
  ~CSkinServices() {
    CHfcMouse::Uninitialize();
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
  }
  CSkinServices(const CSkinServices&) = delete;
  CSkinServices& operator=(const CSkinServices&) = delete;
};

struct CWindow {
  CWindow() {
    window.SetNativeWindow(&host);
    window.SetUpdateMethod(1);
  }
  CSkinServices services;
  platform::COffscreenWindowHost host{kWidth, kHeight};
  CHfcWindow window;
};

// A shown page of the window's size over a flat picture, and the factory
// over that picture.
struct CFlatPage {
  explicit CFlatPage(CHfcWindow& window) {
    page.Create(0, 0, kWidth, kHeight, &window);
    page.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, back.get(), 0, 0);
    page.Show(false);
    factory.mBackBmp = back.get();
  }
  std::unique_ptr<CHfcBmp> back = guitest::Filled(kWidth, kHeight, 0xFFB4BCC8);
  CHfcWindowLayer page;
  XEControlCreater factory;
};

}  // namespace editorbench
