// A small window of a few layers and controls rendered into a snapshot and
// compared with the reference image beside this test. Framework blits must
// match exactly; where the 2D library draws (anti-aliased shapes) small
// differences between its versions are allowed. Set PV_UPDATE_GUI_SNAPSHOTS=1
// to write the reference anew on purpose.

#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 100;

// A round control drawn with vector shapes: a disc, an arc and a pointer line.
class CDial : public CHfcControl {
public:
  void Draw(CHfcDrawContext* ctx) override {
    const float cx = static_cast<float>(mRect.left) + 15.0f, cy = static_cast<float>(mRect.top) + 15.0f;
    ctx->SetBrushColor(0xFF303848);
    ctx->FillCircle(cx, cy, 13.0f);
    ctx->SetPenColor(0xFFFFC040);
    ctx->SetPenWidth(2.0f);
    ctx->FrameArc(cx, cy, 11.0f, -std::numbers::pi_v<float> * 1.25f, -std::numbers::pi_v<float> * 1.5f);
    ctx->SetPenWidth(1.0f);
    ctx->SetPenColor(0xFFFFFFFF);
    ctx->MoveTo(static_cast<int>(cx), static_cast<int>(cy));
    ctx->LineTo(static_cast<int>(cx) + 8, static_cast<int>(cy) - 8);
    DrawFocus(ctx);
  }
};

// A switch drawn from a two-frame strip, frame k at y = k x frame height.
class CStripSwitch : public CHfcControl {
public:
  explicit CStripSwitch(CHfcBmp* strip) : mStrip(strip) {}
  void Draw(CHfcDrawContext* ctx) override {
    ctx->CopyBmp(&mRect, mStrip, 0, GetIntValue() * GetHeight());
  }

private:
  CHfcBmp* mStrip;
};

// A label in a proportional bitmap font.
class CLabel : public CHfcControl {
public:
  CLabel(const tagHfcBmpFontInfo* font, const char* text) : mFont(font), mText(text) {}
  void Draw(CHfcDrawContext* ctx) override {
    ctx->ClearRect(&mRect);
    ctx->DrawBmpTextProportional(mRect.left, mRect.top, mText, GetWidth(), mFont, 0xFFFFFF80, false);
  }

private:
  const tagHfcBmpFontInfo* mFont;
  const char* mText;
};

// A bitmap font of our own: the glyph of code c has 6 columns whose pixels are
// white where bit (column + row) % 7 of c is set; advances vary with the code.
struct SSnapshotFont {
  SSnapshotFont() {
    strip = guitest::MakeBmp(6, 128 * 8, [](int x, int y) {
      const int c = y / 8, row = y % 8;
      return row < 7 && (c >> ((x + row) % 7)) & 1 ? 0xFFFFFFFFu : 0u;
    });
    info.bmp = strip.get();
    for (int c = 0; c < 128; ++c) {
      info.width[c] = 6;
      info.advance[c] = 5 + c % 3;
    }
    info.cellHeight = 8;
    info.textHeight = 7;
  }
  std::unique_ptr<CHfcBmp> strip;
  tagHfcBmpFontInfo info{};
};

struct SSnapshotScene {
  SSnapshotScene() {
    window.SetNativeWindow(&host);
    window.SetUpdateMethod(1);

    // Background: an opaque gradient copied in by the framework.
    auto gradient = guitest::MakeBmp(kWidth, kHeight, [](int x, int y) {
      return 0xFF000040u | static_cast<uint32_t>(x * 255 / (kWidth - 1)) << 16 |
             static_cast<uint32_t>(y * 255 / (kHeight - 1)) << 8;
    });
    background.Create(0, 0, kWidth, kHeight, &window);
    background.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, gradient.get(), 0, 0);
    background.Show(false);

    // A hidden layer on top of it all must not show.
    hidden.Create(0, 0, 40, 40, nullptr);
    guitest::Fill(hidden.GetBuffer()->GetBmp(), 0xFFFF0000);

    // A half-transparent panel with three controls.
    panel.Create(20, 15, 120, 70, &window);
    auto glass = guitest::Filled(120, 70, 0x80FFFFFF);
    panel.GetBuffer()->CopyBmp(0, 0, 120, 70, glass.get(), 0, 0);
    panel.Show(false);
    dial.Create(10, 10, 30, 30, 1);
    dial.SetFocusMergin(0);
    dial.mFocusColor = 0xFF40FF40;
    strip = guitest::MakeBmp(40, 40, [](int x, int y) {
      const bool on = y >= 20;
      const bool edge = x == 0 || x == 39 || y % 20 == 0 || y % 20 == 19;
      return edge ? 0xFF202020u : on ? 0xFF20C020u : 0xC0602020u;
    });
    sw = std::make_unique<CStripSwitch>(strip.get());
    sw->Create(60, 10, 40, 20, 2);
    sw->SetMaxIntValue(1, false);
    sw->SetIntValue(1, false);
    label = std::make_unique<CLabel>(&font.info, "pocketVERSAL \x81\xC2");
    label->Create(10, 50, 100, 8, 3);
    for (CHfcControl* c : {static_cast<CHfcControl*>(&dial), static_cast<CHfcControl*>(sw.get()),
                           static_cast<CHfcControl*>(label.get())}) {
      c->Enable(false);
      c->Show(false);
      panel.AddControl(c, false);
    }

    // A top layer with a bitmap weighed by half.
    overlay.Create(110, 55, 40, 40, &window);
    auto blue = guitest::Filled(40, 40, 0xFF2040FF);
    overlay.GetBuffer()->CopyBmpAlpha(0, 0, 40, 40, blue.get(), 0.5f, 0, 0);
    overlay.Show(false);
    window.AddLayer(&hidden, false);
  }
  ~SSnapshotScene() { window.OnDestroy(); }

  std::vector<uint32_t> Render() {
    for (CHfcControl* c : panel.GetControls()) c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return host.Snapshot();
  }

  platform::COffscreenWindowHost host{kWidth, kHeight, 300, 200};
  CHfcWindow window;
  CHfcWindowLayer background, hidden, panel, overlay;
  CDial dial;
  std::unique_ptr<CHfcBmp> strip;
  std::unique_ptr<CStripSwitch> sw;
  SSnapshotFont font;
  std::unique_ptr<CLabel> label;
};

// Where vector shapes are drawn: the dial with a pixel around it.
bool DrawnByShapes(int x, int y) { return x >= 29 && x < 61 && y >= 24 && y < 56; }

TEST(WindowSnapshot, LayersAndControlsMatchTheReference) {
  SSnapshotScene scene;
  const std::vector<uint32_t> actual = scene.Render();
  guitest::ExpectMatchesReference(actual, kWidth, kHeight, std::string(PV_GUI_REFERENCE_DIR) + "/window_snapshot.png",
                                  DrawnByShapes);
}

TEST(WindowSnapshot, TheSceneShowsWhatItShould) {
  SSnapshotScene scene;
  const std::vector<uint32_t> s = scene.Render();
  const auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * kWidth + x]; };
  EXPECT_EQ(at(0, 0), 0xFF000040u) << "the gradient, not the hidden red layer";
  EXPECT_EQ(at(159, 99), 0xFFFFFF40u);
  EXPECT_EQ(at(81, 26) & 0x00FFFFFF, 0x20C020u) << "the switch shows frame 1";
  EXPECT_EQ(at(33, 28) >> 24, 0xFFu) << "the dial's focus mark";
  EXPECT_NE(at(125, 70), at(125, 96)) << "the overlay tints what lies under it";
}

}  // namespace
