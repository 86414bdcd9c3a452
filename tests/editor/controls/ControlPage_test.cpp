// A page of the editor's controls, each placed by one factory call over a
// container picture at an origin, drawn with the generated art and compared
// with the reference image beside this test. The art is antialiased by the 2D
// library at build time, so pixels may differ slightly between its versions.
// Set PV_UPDATE_GUI_SNAPSHOTS=1 to write the reference anew, on purpose only.

#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/EditorControlFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture differs from a plain page in that the container picture is smaller than the layer
// and set in from its corner, so positions inside the picture and positions in the layer are not
// the same numbers. Build fills the page once per test; cutoff, balance and lights only point at
// controls that owned keeps alive.
class ControlPageTest : public edtest::CEditorWindowTest {
protected:
  void SetUp() override {
    edtest::CEditorWindowTest::SetUp();
    // The page's grey, and a container picture at the factory's origin: a
    // light panel with a darker frame.
    auto page = guitest::Filled(kWidth, kHeight, 0xFF3A4254);
    // The grey goes down first over the whole layer and the picture second; the other way round
    // the grey would cover the picture.
    layer.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, page.get(), 0, 0);
    background = guitest::MakeBmp(kBoxWidth, kBoxHeight, [](int x, int y) {
      const bool frame = x == 0 || y == 0 || x == kBoxWidth - 1 || y == kBoxHeight - 1;
      return frame ? 0xFF202630u : 0xFFB4BCC8u - static_cast<uint32_t>(y / 30) * 0x00030303u;
    });
    layer.GetBuffer()->CopyBmp(kOriginX, kOriginY, kBoxWidth, kBoxHeight, background.get(), 0, 0);
    // The assignment above freed the picture the base fixture gave the factory, so the pointer
    // must be renewed, and the origin set, before Build makes its first control.
    factory.mBackBmp = background.get();
    factory.mOriginX = kOriginX, factory.mOriginY = kOriginY;
    Build();
  }

  void Build() {
    Own(factory.CreateLabel(5, 5, "Filter", 120, 0, 1, 0, 0, 1));
    Own(factory.CreateLabel(5, 26, "Cutoff", 60, 0, 2, 0, 0, 2));
    Own(factory.CreateLabel(75, 26, "Resonance", 80, 0, 3, 0, 0, 3));
    Own(factory.CreateLabel(165, 26, "-99 Key", 80, 0, 7, 0, 0, 4));
    cutoff = Own(factory.CreateKnob(10, 40, 0, 127, 0, false, 3, 10, false));
    cutoff->SetIntValue(90, true);
    cutoff->SetPtrValue(const_cast<char*>("90"), true);
    balance = Own(factory.CreateKnob(60, 40, -64, 63, 0, false, 3, 11, false));
    balance->SetIntValue(-20, true);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x0420"
    // would be read as one character code. Code 4 is the engine's own minus sign, so the text
    // stands for -20.
    balance->SetPtrValue(const_cast<char*>("\x04" "20"), true);
    XEKnob* off = Own(factory.CreateKnob(110, 40, 0, 99, 0, false, 4, 12, true));
    // This knob keeps the value it was made with and gets only a text, a word in place of a
    // number.
    off->SetPtrValue(const_cast<char*>("Off"), true);
    XEKnob* disabled = Own(factory.CreateKnob(160, 40, 0, 127, 0, false, 3, 13, false));
    disabled->SetIntValue(64, true);
    disabled->SetPtrValue(const_cast<char*>("64"), true);
    disabled->Disable(true);

    CHfcCtrlCharEditText* name = Own(factory.CreateTextEdit(5, 90, 114, 13, 20, false));
    name->SetPtrValue(const_cast<char*>("Warm Pad 2"), true);
    CHfcCtrlCharEditText* number = Own(factory.CreateTextEdit(125, 90, 40, 13, 21, false));
    number->SetPtrValue(const_cast<char*>("127"), true);
    CHfcCtrlSwitch* on = Own(factory.CreateCheckBox(175, 90, 22, 0));
    on->SetIntValue(1, true);
    Own(factory.CreateCheckBox(195, 90, 23, 0));

    XEDropdownList* type = Own(factory.CreateDropdownList(5, 112, 4, 30));
    for (const char* t : {"Low Pass", "High Pass", "Band Pass", "Band Reject"}) type->AddItem(t, false);
    type->SetIntValue(1, true);
    XEDropdownList* transpose = Own(factory.CreateDropdownList(110, 112, 7, 31));
    for (int v = -12; v <= 12; ++v) transpose->AddItem(std::to_string(v).c_str(), false);
    // The limits match the items just added: -12 to 12 is 25 values for 25 items. The value -3
    // lies nine above the minimum, and "-3" is likewise nine items after the first. The range is
    // in place before the value is set.
    transpose->SetMinIntValue(-12, false);
    transpose->SetMaxIntValue(12, false);
    transpose->SetIntValue(-3, true);
    XEDropdownList* head = Own(factory.CreateDropdownList(5, 130, 11, 32));
    head->AddItem("All Banks", false);
    head->SetIntValue(0, true);

    XESoundSelector* sound = Own(factory.CreateSoundSelector(5, 152, 0, 0, 40, 0));
    sound->SetPtrValue(const_cast<char*>("A012: Grand Piano"), true);
    XESoundSelector* nameOnly = Own(factory.CreateSoundSelector(120, 152, 0, 3, 41, 0));
    // The name itself holds a colon, so this text has two, and only the first one ends the "B045"
    // part.
    nameOnly->SetPtrValue(const_cast<char*>("B045: Strings: Slow"), true);
    XESoundSelector* big = Own(factory.CreateSoundSelector(5, 170, 0, 9, 42, 0));
    big->SetPtrValue(const_cast<char*>("C127: Big Lead"), true);

    Own(factory.CreateStaticBmp(200, 150, 0, 0, "Knob_MeterBack", 50));

    // The lights stand 17 pixels apart, from x 5 to x 260, with ids 60 to 75, which leaves 80 and
    // 81 free for the two below. The values run 0 to 5 and start over, so each is shown at least
    // twice; channel 15 gets 15 % 6 = 3.
    for (int ch = 0; ch < 16; ++ch) {
      CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(5 + 17 * ch, 205, ch, 60 + ch, true));
      lights.push_back(light);
      light->SetIntValue(ch % 6, true);
      light->Idle(0);
    }
    CPVQCtrlFlash* large = Own(factory.CreateMIDIIndicator(5, 225, 9, 80, false));
    large->SetIntValue(5, true);
    large->Idle(0);
    CPVQCtrlFlash* off16 = Own(factory.CreateMIDIIndicator(30, 225, 15, 81, false));
    off16->Disable(true);
  }

  // Each control is updated before the window's update is flushed, and the snapshot is taken last,
  // so it holds what the controls show at the time of the call.
  std::vector<uint32_t> Render() {
    for (CHfcControl* c : layer.GetControls()) c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return host.Snapshot();
  }

  // The box leaves a margin of 9 pixels left and right and 5 above and below. The size follows
  // from the origin as twice its value, so changing one means changing the other.
  static constexpr int kOriginX = 9, kOriginY = 5;
  static constexpr int kBoxWidth = kWidth - 18, kBoxHeight = kHeight - 10;
  // What lies under a point of the layer before any control is drawn.
  uint32_t Underneath(int x, int y) const {
    // Layer point 9,5 is the picture's 0,0 and gives the frame colour, while 8,5 is still the
    // page's grey. That grey must stay the same as the one SetUp fills the layer with.
    const bool inBox = x >= kOriginX && y >= kOriginY && x < kOriginX + kBoxWidth && y < kOriginY + kBoxHeight;
    return inBox ? background->GetPixel(x - kOriginX, y - kOriginY) : 0xFF3A4254u;
  }

  XEKnob* cutoff = nullptr;
  XEKnob* balance = nullptr;
  std::vector<CPVQCtrlFlash*> lights;
};

TEST_F(ControlPageTest, EveryFactoryCallMadeItsControl) {
  // Four labels, four knobs, two text edits, two check boxes, three dropdown lists, three sound
  // selectors, one static picture and 16 + 2 lights. Own drops a null, so a failed factory call
  // shows up here as a lower count.
  EXPECT_EQ(owned.size(), 37u);
  const std::vector<uint32_t> s = Render();
  for (const CHfcControl* c : layer.GetControls()) {
    int differs = 0;
    for (int y = c->mRect.top; y < c->mRect.bottom; ++y) {
      for (int x = c->mRect.left; x < c->mRect.right; ++x) {
        // Underneath gives the ground for the picture and the margin alike, so a control may reach
        // over the picture's edge and still be compared rightly.
        differs += s[static_cast<size_t>(y) * kWidth + x] != Underneath(x, y);
      }
    }
    EXPECT_GT(differs, 0) << "control " << c->mId << " left its rectangle untouched";
  }
}

// Everything on the page is generated art or glyphs over it.
TEST_F(ControlPageTest, PageMatchesTheReference) {
  guitest::ExpectMatchesReference(Render(), kWidth, kHeight,
                                  std::string(PV_EDITORCONTROLS_REFERENCE_DIR) + "/control_page.png",
                                  [](int, int) { return true; });
}

// A drag step on the page redraws only the knob.
TEST_F(ControlPageTest, DraggedKnobRedrawsItself) {
  // The page is drawn once before the drag, so that the redraw flags read below tell of the drag
  // and not of the values set in Build.
  Render();
  rec.apply = true;
  const int x = cutoff->mRect.left + 18, y = cutoff->mRect.top + 20;
  Down(x, y);
  Move(x, y - 5);
  // Five pixels up add five to the 90 set in Build, well inside 0..127, so no limit plays a part.
  // The flags are read before the button is released and before anything is drawn again.
  EXPECT_EQ(cutoff->GetIntValue(), 95);
  EXPECT_TRUE(cutoff->mNeedsRedraw);
  EXPECT_FALSE(balance->mNeedsRedraw);
  Up(x, y - 5);
}

}  // namespace
