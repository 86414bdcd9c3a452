#pragma once
// A headless window with one shown layer, a listener that records what
// controls report, and glyph strips made by the tests themselves.

#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ctltest {

using Log = std::vector<std::string>;

// Records every report as one line; answers default-value requests with
// `defaultValue` when `hasDefault`, and takes mouse hooks when `takeMouse`.
class CRecorder : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override {
    Add("value " + Hex(v));
    if (apply) c->SetIntValue(v, true);
  }
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    Add(std::string("ptr ") + (p ? static_cast<const char*>(p) : "(null)"));
    lastPtr = p;
  }
  void OnHfcCtrlBeginEdit(CHfcControl*) override { Add("begin"); }
  void OnHfcCtrlEndEdit(CHfcControl*) override { Add("end"); }
  bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* v) override {
    Add("default?");
    if (hasDefault) *v = defaultValue;
    return hasDefault;
  }
  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) override { return takeMouse; }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) override {
    Add("hook up");
    return false;
  }
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) override {
    Add("hook dbl");
    return false;
  }
  bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) override {
    Add("hook rdown");
    return false;
  }
  bool OnHfcCtrlMouseLostCapture(CHfcControl*) override {
    Add("hook lost");
    return false;
  }
  bool OnHfcCtrlEvent(CHfcControl*, int event, int argument, void*) override {
    Add("event " + std::to_string(event) + " " + std::to_string(argument));
    return false;
  }

  static std::string Hex(int v) {
    if (v >= 0) return std::to_string(v);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
    return text;
  }
  void Add(const std::string& s) { log.push_back(s); }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  Log log;
  bool hasDefault = false;
  int defaultValue = 0;
  bool takeMouse = false;
  bool apply = false;  // set reported values back, as owners do
  void* lastPtr = nullptr;
};

// A 400 x 300 headless window with one layer at (0, 0) of its whole size,
// the mouse and key services, and helpers that deliver events in the
// layer's coordinates through the window's routing.
class CWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    window.SetNativeWindow(&host);
    ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
    window.AddLayer(&layer, false);
    layer.Show(false);
  }
  void TearDown() override {
    for (CHfcControl* c : std::vector<CHfcControl*>(layer.GetControls())) c->Destroy();
    window.OnDestroy();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
  }

  // Adds a created control, shown and with the recorder as listener.
  void Place(CHfcControl* c) {
    c->mListener = &rec;
    layer.AddControl(c, false);
    c->Show(false);
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  // Presses go through the window; moves and releases reach the capture
  // holder through the mouse service, as the application's events do.
  void Down(int x, int y, int mods = 0) { window.OnHfcMouseLButtonDownGlobal(Mouse(), x, y, mods); }
  void Double(int x, int y, int mods = 0) { window.OnHfcMouseLButtonDoubleClickGlobal(Mouse(), x, y, mods); }
  void Up(int x, int y, int mods = 0) {
    if (!Mouse()->GetCapture()) {
      window.OnHfcMouseLButtonUpGlobal(Mouse(), x, y, mods);
      return;
    }
    Raw(CHfcMouse::kEventUp, x, y, mods);
  }
  void Move(int x, int y, int mods = 0) {
    if (!Mouse()->GetCapture()) {
      window.OnHfcMouseMoveGlobal(Mouse(), x, y, mods);
      return;
    }
    Raw(CHfcMouse::kEventDragged, x, y, mods);
  }
  void RDown(int x, int y, int mods = 0) { window.OnHfcMouseRButtonDownGlobal(Mouse(), x, y, mods); }
  void RUp(int x, int y, int mods = 0) { window.OnHfcMouseRButtonUpGlobal(Mouse(), x, y, mods); }
  void Raw(int kind, int x, int y, int mods) {
    SHfcRawMouseEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    if (mods & kHfcModShift) e.modifiers |= platform::kHostModShift;
    if (mods & kHfcModCommand) e.modifiers |= platform::kHostModCommand;
    if (mods & kHfcModOption) e.modifiers |= platform::kHostModOption;
    Mouse()->HandleEvent(e);
  }
  // Draws the control into the layer buffer and reads one pixel of it.
  uint32_t Pixel(CHfcControl* c, int x, int y) {
    c->Update(true, false);
    return layer.GetBuffer()->GetBmp()->GetPixel(x, y);
  }

  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
  platform::COffscreenWindowHost host{kWidth, kHeight, 0, 0};
  CHfcWindow window;
  CHfcWindowLayer layer;
  CRecorder rec;
};

// A strip of `frames` frames of w x h; every pixel of frame k is Coded(k, row).
inline std::unique_ptr<CHfcBmp> FrameStrip(int w, int h, int frames) {
  return guitest::MakeBmp(w, h * frames, [h](int, int y) { return guitest::Coded(y / h, y % h); });
}

// A fixed-cell glyph strip of 128 cells of w x h whose cell c is filled with
// Coded(c, 0), so that a pixel tells which glyph was drawn.
inline std::unique_ptr<CHfcBmp> GlyphStrip(int w, int h) {
  return guitest::MakeBmp(w, h * 128, [h](int, int y) { return guitest::Coded(y / h, 0); });
}

}  // namespace ctltest
