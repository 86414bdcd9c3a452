// Three pages built from layout forms, one of each mode family, shown in an
// editor window that is a child of a host's window on a virtual X display of
// the test's own, read back from the display and compared with the reference
// images beside this test. The pages show the values of a fresh memory
// image. The art is drawn by the 2D library at build time, whose versions may
// differ a little. Set PV_UPDATE_GUI_SNAPSHOTS=1 to write the references
// anew, on purpose only.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/editor/shell/FormModes.h"
#include "tests/gui/SnapshotCheck.h"
#include "tests/support/SectionOwner.h"

#include <memory>
#include <string>
#include <vector>

// Last, with Xlib's event type renamed: the framework has an XEvent of its own.
#define XEvent XlibEvent
#include "tests/platform/XvfbServer.h"
#include <X11/Xutil.h>
#undef XEvent

namespace {

// The sub-pages' background.
constexpr int kW = 800, kH = 236;

class FormPageSnapshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    d = server.Dpy();
    const Window parent = xtest::MakeHostWindow(d, 0, 0, kW, kH);
    host = platform::CX11WindowHost::Create(parent, kW, kH, server.Name());
    ASSERT_TRUE(host);
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    window.SetNativeWindow(host.get());
    arttest::UseBuildBundle();
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
  }
  void TearDown() override {
    if (!host) return;
    if (page) page->Destroy();
    page.reset();
    window.OnDestroy();
    UIFormManager::Uninitialize();
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
  }

  // What the display shows of the editor window, opaque.
  std::vector<uint32_t> Screen() {
    XImage* img = XGetImage(d, host->WindowId(), 0, 0, kW, kH, AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    for (int y = 0; img && y < kH; ++y) {
      for (int x = 0; x < kW; ++x) out.push_back(0xFF000000u | (static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF));
    }
    if (img) XDestroyImage(img);
    return out;
  }
  // What the window composed and presented, opaque.
  std::vector<uint32_t> Presented() {
    const platform::SPixelBuffer s = host->Surface();
    std::vector<uint32_t> out;
    for (int y = 0; y < kH; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.pixels) + y * s.rowBytes);
      for (int x = 0; x < kW; ++x) out.push_back(0xFF000000u | (row[x] & 0xFFFFFF));
    }
    return out;
  }

  // The form's page, shown and drawn whole; what the display then shows.
  std::vector<uint32_t> Show(int formId) {
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(formId);
    EXPECT_NE(nullptr, form);
    if (!form) return {};
    if (page) page->Destroy();
    page = std::make_unique<CTabPageLayer>(&synth, "");
    eMode mode = eModeProgEdit;
    EXPECT_TRUE(shelltest::FormMode(formId, &mode));
    page->SetTargetMode(mode);
    EXPECT_TRUE(page->Create(*form, &window, ""));
    page->Show(false);
    page->mNeedRefresh = true;
    page->Idle(16);
    window.FlushUpdateRect();
    std::vector<uint32_t> want = Presented();
    std::vector<uint32_t> shown;
    EXPECT_TRUE(platform::RunUntil(
        [&] {
          XSync(d, False);
          shown = Screen();
          return shown == want;
        },
        10'000'000))
        << "the display shows what the window presented";
    return shown;
  }

  xtest::CXvfbServer server{kW, kH};
  Display* d = nullptr;
  CSectionOwner synth;
  std::unique_ptr<platform::CX11WindowHost> host;
  CHfcWindow window;
  std::unique_ptr<CTabPageLayer> page;
};

TEST_F(FormPageSnapshotTest, OnePageOfEachModeFamilyMatchesItsReference) {
  struct SCase {
    int form;
    const char* reference;
  };
  const SCase cases[] = {
      {0x41C, "form_page_program_filter1_eg.png"},
      {0x430, "form_page_combination_mixer.png"},
      {0x454, "form_page_global_drumkit_voicemixer.png"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::vector<uint32_t> shown = Show(c.form);
    ASSERT_EQ(static_cast<size_t>(kW * kH), shown.size());
    guitest::ExpectMatchesReference(shown, kW, kH, std::string(PV_EDITORSHELL_REFERENCE_DIR) + "/" + c.reference,
                                    [](int, int) { return true; });
  }
}

}  // namespace
