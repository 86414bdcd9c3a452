// A page of value bars, a zone and slope bar, and a list with its scroll
// bar, each made by the factory over a container picture, drawn with the
// generated art and compared with the reference image beside this test. The
// art is antialiased by the 2D library at build time, so pixels may differ
// a little between its versions. Set PV_UPDATE_GUI_SNAPSHOTS=1 to write the
// reference anew, on purpose only.

#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEArpLengthBar.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "tests/editor/controls/EditorControlFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SetUp lays out the whole page, so each test starts with the same controls in their first state
// and only has to call Render. The picture stays in background, which serves the factory and is
// read again as the undrawn ground.
class BarsPageTest : public edtest::CEditorWindowTest {
protected:
  void SetUp() override {
    edtest::CEditorWindowTest::SetUp();
    auto page = guitest::Filled(kWidth, kHeight, 0xFF3A4254);
    layer.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, page.get(), 0, 0);
    // A one-pixel dark frame around bands of 30 rows, each 3 darker per channel than the band
    // above: rows 1 to 29 are 0xFFB4BCC8, rows 30 to 59 are 0xFFB1B9C5. The assignment frees the
    // base fixture's picture, which factory.mBackBmp still points at until it is set again below,
    // so no control may be made in between.
    background = guitest::MakeBmp(kWidth, kHeight, [](int x, int y) {
      const bool frame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
      return frame ? 0xFF202630u : 0xFFB4BCC8u - static_cast<uint32_t>(y / 30) * 0x00030303u;
    });
    layer.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, background.get(), 0, 0);
    factory.mBackBmp = background.get();
    Build();
  }

  // The value and its text are set separately and nothing here derives one from the other, which
  // is how a bar at 0 can read "Rnd". A null from the factory is recorded as a failure and
  // returned before the bar is used.
  CXBCtrlHorizontalValueBar* Bar(int x, int y, int width, int minimum, int maximum, int value, const char* text,
                                 bool minImage = false) {
    CXBCtrlHorizontalValueBar* bar = Own(factory.CreateHorizontalValueBar(x, y, width, minimum, maximum, 0, 1, minImage));
    EXPECT_NE(bar, nullptr);
    if (!bar) return nullptr;
    bar->SetIntValue(value, true);
    bar->SetPtrValue(const_cast<char*>(text), true);
    return bar;
  }

  void Build() {
    // The ranges differ in where zero lies: at the lower end of 0..127, inside -64..63 and
    // -12..12, at the upper end of -99..0. Two bars stand on a limit, 127 of 0..127 and 0 of
    // 0..99.
    Bar(8, 8, 96, 0, 127, 90, "90");
    Bar(8, 24, 96, -64, 63, -20, "-20");
    Bar(8, 40, 96, -64, 63, 30, "+30");
    Bar(8, 56, 88, -99, 0, -40, "-40");
    Bar(8, 72, 103, 0, 127, 127, "127");
    Bar(120, 8, 154, -12, 12, 5, "+5");
    Bar(120, 24, 146, 0, 99, 0, "Rnd", true);
    Bar(120, 40, 67, 0, 127, 64, "");
    Bar(120, 56, 30, 0, 127, 100, "");
    Bar(160, 56, 39, 0, 127, 40, "");
    Bar(120, 72, 96, 0, 127, 64, "64")->Disable(true);

    Z63ZoneSlopeBar* zone = Own(factory.CreateZoneSlopeBar(8, 96, 2, 380));
    zone->SetParamZoneMin(20, true);
    zone->SetParamZoneMax(100, true);
    zone->SetParamSlopeMin(40, true);
    zone->SetParamSlopeMax(80, true);
    // With the zone at 20..100 and the slope at 40..80, keys 10 and 110 lie outside the zone, 36
    // lies in the zone but below the slope's minimum, and 60 and 64 lie inside both.
    for (int key : {10, 36, 60, 64, 110}) zone->SetParamNeedleOn(key, true);

    list = Own(factory.CreateListControl(8, 116, 240, 96, 0, 2, 8, true, 3));
    static const char* const kNames[] = {"000 Grand Piano", "001 Bright Keys", "002 Warm Pad", "003 Strings\rSlow",
                                         "004 Brass Hit",   "005 Lead Saw",    "006 Bass Pluck", "007 Choir",
                                         "008 Bells",       "009 Organ",       "010 Guitar",     "011 Flute"};
    for (const char* name : kNames) list->AddItem()->SetCaption(name);
    list->GetItem(2)->SetSelected(true);
    list->SetItemEnabled(5, false);
    CPVQCtrlScrollBar* scroll = Own(factory.CreateScrollBar(250, 116, 96, 1, 0, 4));
    scroll->SetMaxIntValue(4, true);
    scroll->SetPageSize(2, true);
    scroll->SetIntValue(1, true);
    CPVQCtrlList* red = Own(factory.CreateListControl(270, 116, 110, 48, 1, 1, 4, false, 5));
    for (const char* name : {"Reverb", "Delay", "Chorus", "Phaser"}) red->AddItem()->SetCaption(name);
    red->GetItem(1)->SetSelected(true);
    CPVQCtrlScrollBar* redScroll = Own(factory.CreateScrollBar(270, 166, 64, 1, 1, 6));
    // A maximum of 0 is the case of a list with nothing to scroll.
    redScroll->SetMaxIntValue(0, true);
    CPVQCtrlScrollBar* across = Own(factory.CreateScrollBar(8, 220, 240, 0, 0, 7));
    across->SetMaxIntValue(20, true);
    across->SetPageSize(5, true);
    across->SetIntValue(20, true);

    auto* length = new XEArpLengthBar;
    // This bar is made without the factory. A failed Create ends Build here, before the bar is
    // placed in the layer.
    ASSERT_TRUE(length->Create(8, 250, 8));
    Own(length);
    length->SetIntValue(64, true);
  }

  std::vector<uint32_t> Render() {
    for (CHfcControl* c : layer.GetControls()) c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return host.Snapshot();
  }

  CPVQCtrlList* list = nullptr;
};

TEST_F(BarsPageTest, EveryFactoryCallMadeItsControl) {
  // Eleven value bars, the zone bar, two lists, three scroll bars and the length bar. Own keeps no
  // null, so a control that was not made lowers the count; a control added to Build must raise it.
  EXPECT_EQ(owned.size(), 18u);
  const std::vector<uint32_t> s = Render();
  for (const CHfcControl* c : layer.GetControls()) {
    int differs = 0;
    for (int y = c->mRect.top; y < c->mRect.bottom; ++y) {
      for (int x = c->mRect.left; x < c->mRect.right; ++x) {
        // The picture covers the layer from 0,0, so both sides take the same coordinates. Right
        // and bottom are exclusive, and one changed pixel is enough to pass.
        differs += s[static_cast<size_t>(y) * kWidth + x] != background->GetPixel(x, y);
      }
    }
    EXPECT_GT(differs, 0) << "control " << c->mId << " left its rectangle untouched";
  }
}

// Everything on the page is generated art or glyphs over it.
TEST_F(BarsPageTest, PageMatchesTheReference) {
  const std::vector<uint32_t> actual = Render();
  guitest::ExpectMatchesReference(actual, kWidth, kHeight, std::string(PV_EDITORCONTROLS_REFERENCE_DIR) + "/bars_page.png",
                                  [](int, int) { return true; });
}

}  // namespace
