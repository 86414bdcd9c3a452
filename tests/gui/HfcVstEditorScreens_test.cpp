// The editor base opened as a VST host opens it, on a 16-bit screen: the
// host hands its window to the effect's dispatcher and the editor's view
// shows the offscreen composition as near as the screen's colours can.

#include <gtest/gtest.h>

#include "gui/HfcVstEditor.h"
#include "platform/RunLoop.h"
#include "tests/gui/VstEditorFixtures.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

namespace vst2 = platform::vst2;

namespace {

using guitest::CTestEffect;
using guitest::kEditorH;
using guitest::kEditorW;

// The 5-6-5 pixel as 0x00RRGGBB.
uint32_t FromRgb565(unsigned long p) {
  const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return (r * 255 / 31) << 16 | (g * 255 / 63) << 8 | (b * 255 / 31);
}

TEST(HfcVstEditorScreens, A16BitScreenShowsTheComposition) {
  xtest::CXvfbServer server(400, 300, 16);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  platform::SetMainThread();
  testsupport::CScopedEnvironment environment;
  environment.Set("DISPLAY", server.Name());
  Display* d = server.Dpy();
  const Window parent = xtest::MakeHostWindow(d, 20, 20, kEditorW + 30, kEditorH + 30);

  std::vector<uint32_t> want;
  {
    CTestEffect reference;
    reference.testEditor->offscreen = true;
    reference.Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{1}));
    const platform::SPixelBuffer s = reference.testEditor->lastOffscreen->Surface();
    for (int i = 0; i < s.width * s.height; ++i) want.push_back(s.pixels[i] & 0xFFFFFF);
    reference.Dispatch(vst2::kEffEditClose);
  }

  CTestEffect effect;
  ASSERT_EQ(effect.Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
  XSync(d, False);
  ASSERT_EQ(xtest::ChildCount(d, parent), 1) << "the view is made on the 16-bit screen";
  // Every pixel within half a step of the screen's coarsest channel (5 bits).
  const auto shown = [&] {
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, parent, &root, &up, &children, &n);
    const Window view = n == 1 ? children[0] : 0;
    if (children) XFree(children);
    XImage* img = view ? XGetImage(d, view, 0, 0, kEditorW, kEditorH, AllPlanes, ZPixmap) : nullptr;
    bool all = img != nullptr;
    for (int i = 0; all && i < kEditorW * kEditorH; ++i) {
      const uint32_t got = FromRgb565(XGetPixel(img, i % kEditorW, i / kEditorW));
      for (int shift = 0; shift < 24; shift += 8) {
        all = all && std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want[i] >> shift) & 0xFF)) <= 5;
      }
    }
    if (img) XDestroyImage(img);
    return all;
  };
  EXPECT_TRUE(platform::RunUntil(shown, xtest::kWait));
  effect.Dispatch(vst2::kEffEditClose);
  XSync(d, False);
  EXPECT_EQ(xtest::ChildCount(d, parent), 0);
}

}  // namespace
