// The program's own plug-in as the program hosts it: found in its bundle,
// rendered, and its editor shown in the edit window on a display of the
// test's own (PV_EDIT_WINDOW_SHOT=<file.png> keeps what the display shows).
#include "host/EditWindow.h"
#include "platform/RunLoop.h"
#include "platform/VstMusicUnit.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// FindMusicUnitsIn matches a plug-in's type, subtype and manufacturer against these values.
const platform::SMusicUnitDescription kEditorUnit{platform::kMusicDeviceType, platform::FourCharCode("TQF8"),
                                                  platform::FourCharCode("TAVO")};

class UnitBundleTest : public ::testing::Test {
protected:
  void SetUp() override {
    environment.Set("HOME", home.Path());
    // Both variables are set before the plug-in is loaded, so that any code it runs while loading
    // already sees the temporary folder.
    environment.Set("XDG_CONFIG_HOME", home / "config");
    // The plug-in's instance lock gets a name of this test's own.
    bundle = dlopen(PV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, bundle) << dlerror();
    // The name is set through the handle opened above. The dynamic loader keeps one image per
    // file, so a later open of the same path in this process meets the plug-in with this name
    // already in place.
    auto setName = reinterpret_cast<int32_t (*)(const char*)>(dlsym(bundle, "QF8EditorSetInstanceLockName"));
    ASSERT_NE(nullptr, setName);
    ASSERT_EQ(1, setName(lock.name.c_str()));
    platform::SetMainThread();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when an assertion in SetUp failed, so the handle may still be
    // null here.
    if (bundle != nullptr) dlclose(bundle);
  }

  testsupport::CTempFolder home;
  testsupport::CScopedEnvironment environment;
  testsupport::CTestInstanceLock lock;
  void* bundle = nullptr;
};

TEST_F(UnitBundleTest, TheProgramsPluginIsFoundInItsBundleAndRendersBothChannels) {
  namespace fs = std::filesystem;
  testsupport::CTempFolder folder;
  // Three steps up from the shared object lead past its architecture folder and Contents to the
  // bundle folder itself, which is what the search expects to find under this name.
  fs::create_directory_symlink(fs::path(PV_PLUGIN_PATH).parent_path().parent_path().parent_path(),
                               folder / "pocketVERSAL.vst");
  const auto found = platform::FindMusicUnitsIn(kEditorUnit, {folder.Path()});
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("pocketVERSAL Plug-In Editor", found[0].name);

  std::string error;
  auto unit = platform::OpenMusicUnit(found[0], &error);
  ASSERT_TRUE(unit) << error;
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetOutputFormat(platform::RenderFormat(44100.0)));
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(256));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0x90, 60, 100, 10));
  // 9.0 lies far outside the normal range of a sample, so a 9.0 still present after rendering
  // marks a frame that was not written.
  std::vector<float> left(256, 9.0f), right(256, 9.0f);
  float* channels[2] = {left.data(), right.data()};
  uint32_t flags = 0;
  for (int block = 0; block < 3; ++block) {
    ASSERT_EQ(platform::kMusicUnitOk, unit->Render(&flags, {}, 0, 256, channels));
  }
  EXPECT_EQ(0, std::count(left.begin(), left.end(), 9.0f));
  EXPECT_EQ(0, std::count(right.begin(), right.end(), 9.0f));
  int32_t width = 0, height = 0;
  EXPECT_EQ(platform::kMusicUnitOk, unit->GetViewSize(&width, &height));
  EXPECT_GT(width, 100);
  EXPECT_GT(height, 100);
  EXPECT_EQ(platform::kMusicUnitOk, unit->Uninitialize());
}

TEST_F(UnitBundleTest, ThePluginsEditorShowsInTheEditWindowBelowTheMenus) {
  testsupport::CHostDisplay display(1024, 768);
  // The display has to be up before DISPLAY names it, and both come before the edit window is
  // created.
  ASSERT_TRUE(display.Ok()) << display.Why();
  environment.Set("DISPLAY", display.Name());
  std::string error;
  // The unit is opened straight from its path, without a search. Declared after the display, it is
  // also destroyed before it.
  auto unit = platform::OpenMusicUnit({"pocketVERSAL Plug-In Editor", PV_PLUGIN_PATH, {}}, &error);
  ASSERT_TRUE(unit) << error;
  createEditWindow({{"File", {{"Open Bank...", false, true, 1}}}, {"Audio", {{"Play", false, true, 2}}}});
  setEditUnit(unit.get());
  editSynth();
  platform::CX11TopLevelWindow* window = getEditWindow();
  // The condition never becomes true, so the loop runs for its whole time limit and the editor
  // gets time to draw.
  platform::RunUntil([] { return false; }, 1'500'000);
  const testsupport::SRgbImage shot = display.Shown(window->WindowId(), window->ContentWidth(),
                                                    window->ContentHeight() + window->MenuStripHeight());
  if (const char* out = std::getenv("PV_EDIT_WINDOW_SHOT")) testsupport::WritePngRgb(out, shot);
  EXPECT_EQ(1, display.ChildCount(window->ContentWindowId())) << "the editor's window lives in the content";
  // The editor paints its panel: the content is not the window's own grey.
  const testsupport::SRgbImage content =
      display.Shown(window->ContentWindowId(), window->ContentWidth(), window->ContentHeight());
  const auto grey = std::count(content.pixels.begin(), content.pixels.end(), 0x303030u);
  EXPECT_LT(static_cast<size_t>(grey), content.pixels.size() / 2);
  // The window goes first, while the unit whose editor it holds still exists; the unit itself ends
  // with the test body.
  destroyEditWindow();
  setEditUnit(nullptr);
}

}  // namespace
