#pragma once
// A headless window with the mouse and key services, for layers the tests
// create on it themselves, and a control that counts its draws.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/gui/BmpFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

// A created, enabled control at the rect that fills it with its colour.
class CDrawnControl : public CHfcControl {
public:
  CDrawnControl(int id, int subId, int x = 0, int y = 0, int w = 10, int h = 10, uint32_t colour = 0xFF102030)
      : mColour(colour) {
    Create(x, y, w, h, id);
    mSubId = subId;
    Enable(false);
  }
  void Draw(CHfcDrawContext* ctx) override {
    ++draws;
    ctx->SetBrushColor(mColour);
    ctx->FillRect(&mRect);
  }
  void Erase(CHfcDrawContext*) override {}
  int draws = 0;

private:
  uint32_t mColour;
};

class CShellWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    window.SetNativeWindow(&host);
  }
  void TearDown() override {
    window.OnDestroy();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  void Down(int x, int y, int mods = 0) { window.OnHfcMouseLButtonDownGlobal(Mouse(), x, y, mods); }
  // The release reaches the capture holder through the mouse service, as the
  // application's events do.
  void Up(int x, int y) {
    if (!Mouse()->GetCapture()) {
      window.OnHfcMouseLButtonUpGlobal(Mouse(), x, y, 0);
      return;
    }
    Raw(CHfcMouse::kEventUp, x, y, 0);
  }
  // An event as the mouse service gets it from the window (a drag, a
  // release), with shift as the only modifier.
  void Raw(int kind, int x, int y, int mods) {
    SHfcRawMouseEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    if (mods & kHfcModShift) e.modifiers |= platform::kHostModShift;
    Mouse()->HandleEvent(e);
  }
  static uint32_t Pixel(CHfcWindowLayer& layer, int x, int y) { return layer.GetBuffer()->GetBmp()->GetPixel(x, y); }

  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
  platform::COffscreenWindowHost host{kWidth, kHeight, 0, 0};
  CHfcWindow window;
};

// The window with the build's art: the bitmap cache and the font registry
// started over it, and a control factory over a background of the test's own.
class CSkinnedShellTest : public CShellWindowTest {
protected:
  void SetUp() override {
    CShellWindowTest::SetUp();
    arttest::UseBuildBundle();
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    factory.mBackBmp = background.get();
  }
  void TearDown() override {
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    CShellWindowTest::TearDown();
  }
  static tagHfcBmpFontInfo* Font(const char* name) { return FontManager::mInstance->GetBmpFontInfo(name); }

  std::unique_ptr<CHfcBmp> background = guitest::Filled(kWidth, kHeight, 0xFF9AA4B4);
  XEControlCreater factory;
};

}  // namespace shelltest
