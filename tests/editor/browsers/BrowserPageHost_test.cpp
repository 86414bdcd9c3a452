// The host of modal pages, as the main window will be: a page runs modally
// over the veil and is closed on the tick after its modal run ended, by the
// page itself or by a press on the veil beside it.

#include <gtest/gtest.h>

#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

namespace {

class BrowserPageHostTest : public ::testing::Test {
protected:
  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
};

TEST_F(BrowserPageHostTest, APageEndingItsModalRunIsClosedOnTheNextTick) {
  ASSERT_TRUE(host.ServicesStarted());
  auto* page = new CTabPageLayer(f.synth.get(), "Page");
  ASSERT_TRUE(host.Open(page, {}));
  EXPECT_TRUE(page->IsModal());
  EXPECT_TRUE(page->IsVisible());
  EXPECT_EQ(320, page->GetWidth());
  EXPECT_EQ(83, page->GetRect().top);
  host.Tick();
  ASSERT_TRUE(host.IsOpen());
  page->EndModal();
  EXPECT_TRUE(host.IsOpen()) << "closed by the tick, not at once";
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(nullptr, host.Page());
}

TEST_F(BrowserPageHostTest, APressOnTheVeilBesideThePageClosesIt) {
  ASSERT_TRUE(host.Open(new CTabPageLayer(f.synth.get(), "Page"), {}));
  host.Click(300, 300);  // inside the page: nothing
  host.Tick();
  ASSERT_TRUE(host.IsOpen());
  host.Click(20, 580);
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(BrowserPageHostTest, UnderTheValuePickersTheKeyboardStaysFree) {
  testsupport::SBrowserPageLayout layout;
  layout.keyboardFree = true;
  ASSERT_TRUE(host.Open(new CTabPageLayer(f.synth.get(), "Page"), layout));
  EXPECT_EQ(600 - 72, host.Veil()->GetHeight());
  host.Click(20, 580);  // on the keyboard, not the veil
  host.Tick();
  EXPECT_TRUE(host.IsOpen());
}

}  // namespace
