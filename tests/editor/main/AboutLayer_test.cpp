// The About box: opened by the About command, over the whole window with the
// picture centred and the product and version on it; closed by any click, on
// the tick after it; never twice at once; gone with the window.

#include "tests/editor/main/MainWindowFixture.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcBmp.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace maintest {
namespace {

// Checks the life of the About box on a live main window, from the posted command to its closing.
// Posting the command only queues it; the next tick opens the layer, which the tests then reach
// through the window. A click only marks the layer as done, and the tick after it removes the
// layer, so a pointer to the box must not be used past that tick. The later tests cover the
// dimming, the text joined without a window, teardown with the box open, and a bundle that lacks
// the picture.
class AboutBoxTest : public MainWindowTest {
protected:
  AboutLayer* OpenByCommand() {
    main.PostCommand({XECommand::kOpenAbout, 0, 0, 0});
    Tick();
    return main.GetAboutLayer();
  }
  // Takes the layer's first control as the version line. An empty layer or a first control of
  // another type gives null, so callers assert on the result before using it.
  static XEStaticText* Text(AboutLayer* about) {
    return about->GetControls().empty() ? nullptr : dynamic_cast<XEStaticText*>(about->GetControls().front());
  }
};

TEST_F(AboutBoxTest, TheCommandOpensItOverTheWholeWindow) {
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  EXPECT_TRUE(about->IsVisible());
  EXPECT_EQ(0, about->GetRect().left);
  EXPECT_EQ(0, about->GetRect().top);
  EXPECT_EQ(main.GetWidth(), about->GetWidth());
  EXPECT_EQ(main.GetHeight(), about->GetHeight());
  EXPECT_EQ("Test Editor Ver. " + main.GetVersionString(), about->Line());
  XEStaticText* text = Text(about);
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ(about->Line().c_str(), static_cast<const char*>(text->GetPtrValue()));
  EXPECT_TRUE(text->mVisible);
  EXPECT_EQ(2, text->GetHAlign());
  EXPECT_EQ(0, text->GetVAlign());
}

TEST_F(AboutBoxTest, ThePictureIsCentredAndTheLineSitsOnIt) {
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  CHfcBmp* image = ResourceManager::GetInstance()->LoadImage("Image_About");
  ASSERT_NE(nullptr, image);
  const int w = image->GetWidth();
  const int h = image->GetHeight();
  // The halving is in whole pixels: a window 801 wide with a picture 400 wide gives 401 / 2 = 200,
  // and the odd pixel stays on the right.
  EXPECT_EQ((main.GetWidth() - w) / 2, about->ImageLeft());
  EXPECT_EQ((main.GetHeight() - h) / 2, about->ImageTop());
  XEStaticText* text = Text(about);
  ASSERT_NE(nullptr, text);
  // From 8 pixels inside the picture's left edge to 8 inside its right.
  EXPECT_EQ(about->ImageLeft() + 8, text->mRect.left);
  EXPECT_EQ(about->ImageLeft() + w - 8, text->mRect.right);
  EXPECT_EQ(about->ImageTop() + 171, text->mRect.top);
  EXPECT_EQ(13, text->mRect.bottom - text->mRect.top);
  // The whole line fits its box: nothing of the version is cut.
  ASSERT_NE(nullptr, FontManager::mInstance);
  const tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo("FontHelvB11");
  ASSERT_NE(nullptr, font);
  EXPECT_LE(HfcGetBmpTextWidth(font, about->Line().c_str()), text->mRect.right - text->mRect.left)
      << about->Line();
}

TEST_F(AboutBoxTest, AClickClosesItOnTheNextTick) {
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  Tick();
  host.Click(5, 5);
  EXPECT_TRUE(about->mDone);
  EXPECT_EQ(about, main.GetAboutLayer()) << "closed by the tick, not by the click";
  // Refreshes are noted only from here, on an emptied trace, so the exact comparison below covers
  // the closing tick alone.
  main.mNoteRefresh = true;
  trace.clear();
  Tick();
  EXPECT_EQ(nullptr, main.GetAboutLayer());
  EXPECT_EQ(Trace{"refresh"}, trace) << "the window under the box is redrawn whole";
  trace.clear();
  // A further tick must add nothing: the redraw happens once, not on each tick after the closing.
  Tick();
  EXPECT_TRUE(trace.empty());
}

TEST_F(AboutBoxTest, AClickOnTheVersionLineClosesItLikeAnyOther) {
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  XEStaticText* text = Text(about);
  ASSERT_NE(nullptr, text);
  // The click goes to the text control rather than to bare layer, so this fails if the control
  // keeps the click from closing the box.
  host.ClickControl(text, 100, 6);
  EXPECT_TRUE(about->mDone);
  Tick();
  EXPECT_EQ(nullptr, main.GetAboutLayer());
}

TEST_F(AboutBoxTest, NoSecondBoxWhileOneIsOpen) {
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  main.PostCommand({XECommand::kOpenAbout, 0, 0, 0});
  Tick();
  // Both commands were handled, so the unchanged pointer below means that the second was turned
  // down, not that it never arrived.
  EXPECT_EQ((Trace{"about", "about"}), trace);
  EXPECT_EQ(about, main.GetAboutLayer());
  EXPECT_FALSE(about->mDone);
  host.Click(5, 5);
  Tick();
  EXPECT_EQ(nullptr, main.GetAboutLayer());
  // Closed, it opens again.
  AboutLayer* again = OpenByCommand();
  ASSERT_NE(nullptr, again);
  EXPECT_TRUE(again->IsVisible());
}

// The light that the window shows outside the About picture, summed.
class AboutBoxPictureTest : public AboutBoxTest {
protected:
  // Sums the three low bytes of each pixel outside the rectangle, whose right and bottom edges are
  // exclusive; 0x00102030 adds 16 + 32 + 48 = 96. Pending drawing is flushed first, or the
  // snapshot could show an older window. Rows are indexed by the main window's width, so the
  // window must span the whole screen.
  uint64_t LightOutside(int left, int top, int right, int bottom) {
    host.window.FlushUpdateRect();
    const std::vector<uint32_t> shown = host.screen.Snapshot();
    uint64_t sum = 0;
    for (int y = 0; y < main.GetHeight(); ++y) {
      for (int x = 0; x < main.GetWidth(); ++x) {
        if (x >= left && x < right && y >= top && y < bottom) continue;
        const uint32_t pixel = shown[static_cast<size_t>(y * main.GetWidth() + x)];
        sum += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
      }
    }
    return sum;
  }
};

TEST_F(AboutBoxPictureTest, ItDimsTheWindowAroundThePictureAndTheClosingTickRedrawsItWhole) {
  Tick();  // the window drawn whole
  AboutLayer* about = OpenByCommand();
  ASSERT_NE(nullptr, about);
  CHfcBmp* image = ResourceManager::GetInstance()->LoadImage("Image_About");
  ASSERT_NE(nullptr, image);
  // The picture's place is copied while the box is open, because the second measurement comes
  // after the box has gone and must leave out the same rectangle.
  const int left = about->ImageLeft(), top = about->ImageTop();
  const int right = left + image->GetWidth(), bottom = top + image->GetHeight();
  ASSERT_TRUE(left > 0 || top > 0) << "the picture leaves some of the window around it";
  const uint64_t dimmed = LightOutside(left, top, right, bottom);
  host.Click(5, 5);
  Tick();
  ASSERT_EQ(nullptr, main.GetAboutLayer());
  const uint64_t plain = LightOutside(left, top, right, bottom);
  // With a black window both sums would be 0 and the comparison below would pass without showing
  // any dimming.
  ASSERT_GT(plain, 0u);
  // Black at half opacity over the window: half the light, give or take rounding.
  EXPECT_NEAR(static_cast<double>(plain) / 2, static_cast<double>(dimmed), static_cast<double>(plain) * 0.02);
}

// The line is name, " Ver. " and version joined as they are, so an empty part leaves its space at
// the start or end. No window is needed for this.
TEST(AboutLine, EmptyNameOrVersionKeepTheJoint) {
  EXPECT_EQ(" Ver. 1.0.2", AboutLayer("", "1.0.2").Line());
  EXPECT_EQ("Editor Ver. ", AboutLayer("Editor", "").Line());
}

TEST_F(MainWindowTest, ClosingTheWindowWithTheBoxOpenLeavesNothingBehind) {
  main.PostCommand({XECommand::kOpenAbout, 0, 0, 0});
  Tick();
  // Without this the test would pass even if no box had opened and the teardown had nothing to
  // clear.
  ASSERT_NE(nullptr, main.GetAboutLayer());
  // TearDown destroys the window with the box still open.
}

TEST_F(MainWindowTest, DeletingTheWindowWithTheBoxOpenLeavesNothingBehind) {
  auto* other = new CTestMainWindow(&effect, f.synth.get(), &trace);
  ASSERT_TRUE(other->Create(&host.window));
  other->Show(false);
  other->PostCommand({XECommand::kOpenAbout, 0, 0, 0});
  // This window is idled directly to carry out its own posted command.
  other->Idle(16);
  ASSERT_NE(nullptr, other->GetAboutLayer());
  // The destructor alone has to deal with the layer that is still open.
  delete other;  // without Destroy
}

TEST_F(MainWindowTest, WithoutAWindowNoBoxOpens) {
  CTestMainWindow uncreated(&effect, f.synth.get(), &trace);
  // Called directly, since a window that was never created has no parent to lay a box over; the
  // call must leave the layer null.
  uncreated.OpenAbout();
  EXPECT_EQ(nullptr, uncreated.GetAboutLayer());
}

}  // namespace
}  // namespace maintest

namespace maintest {
namespace {

// A bundle whose resources lack the About picture.
std::string BundleWithoutAboutPicture(const testsupport::CTempFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(PV_BUNDLE_DIR) / "Contents/Resources";
  const fs::path to = fs::path(folder.Path()) / "Contents/Resources";
  fs::create_directories(to);
  // Lists the folder's direct entries and leaves out one exact file name, so every other resource
  // is still there for the window to load.
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() != "Image_About.png") fs::copy(entry.path(), to / entry.path().filename());
  }
  return folder.Path();
}

TEST(AboutBoxWithoutPicture, TheLineSitsAsOnAPictureAsLargeAsTheWindowAndAClickStillCloses) {
  // Declared first and so destroyed last: the host is given this folder's path and must go before
  // it.
  testsupport::CTempFolder folder;
  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), BundleWithoutAboutPicture(folder)};
  ASSERT_TRUE(host.ServicesStarted());
  CTestEffect effect{"Editor"};
  Trace trace;
  CTestMainWindow main{&effect, f.synth.get(), &trace};
  ASSERT_TRUE(main.Create(&host.window));
  main.Show(false);
  main.PostCommand({XECommand::kOpenAbout, 0, 0, 0});
  main.Idle(16);
  AboutLayer* about = main.GetAboutLayer();
  ASSERT_NE(nullptr, about);
  about->Idle(16);
  // With the window's own size standing in for the picture's, centring gives (width - width) / 2 =
  // 0, so the line starts at 0 + 8 and 0 + 171.
  EXPECT_EQ(0, about->ImageLeft());
  EXPECT_EQ(0, about->ImageTop());
  ASSERT_EQ(1u, about->GetControls().size());
  EXPECT_EQ(8, about->GetControls().front()->mRect.left);
  EXPECT_EQ(171, about->GetControls().front()->mRect.top);
  host.Click(5, 5);
  main.Idle(16);
  EXPECT_EQ(nullptr, main.GetAboutLayer());
  // Destroyed while the host's window, its parent, still exists.
  main.Destroy();
}

}  // namespace
}  // namespace maintest
