/*
 * Checks how a CHfcCtrlKeyboard turns mouse positions into note reports and shown notes into key
 * images. SKeyboardTables builds a small set of linked tables: the pixel map leads from a position
 * to a note, the note table from a note to its images and state bits, and the strip holds one
 * frame per combination of bits. Reports carry the base note of 36 added to the index, with the
 * top bit set for a key going down. Notes set from outside follow the same tables to mark images
 * for redrawing.
 */
#include "gui/controls/HfcCtrlKeyboard.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ctltest::Log;

// A keyboard of 30 x 10: note 0 under x 0-9, no key at 10-14, note 1 under
// 15-29; three key images of 10 pixels; note 1 changes images 1 and 2,
// note 2 (no pixels) image 2. The strip's image k holds Coded(k, row).
struct SKeyboardTables {
  // Eight frames cover the states 0 to 7 that three note bits can form. The record points into the
  // arrays of its own object, so a set of tables must stay where it was built.
  SKeyboardTables() : keys(ctltest::FrameStrip(30, 10, 8)) {
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 30; ++x) map.push_back(x < 10 ? 0 : (x < 15 ? 255 : 1));
    }
    param.x = 100, param.y = 100, param.keys = keys.get(), param.noteCount = 3, param.imageCount = 3;
    // The map's address is taken after the loop, because push_back may move the data while the map
    // grows.
    param.imageRects = rects, param.notes = notes, param.pixelMap = map.data(), param.baseNote = 36;
  }
  std::unique_ptr<CHfcBmp> keys;
  std::vector<unsigned char> map;
  tagHfcRect rects[3] = {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}};
  // Each row gives a first image, a second image or -1 for none, and the bit that the note adds to
  // their state.
  tagHfcCtrlKeyboardNote notes[3] = {{0, -1, 1, 0}, {1, 2, 2, 0}, {2, -1, 4, 0}};
  tagHfcCtrlKeyboardParam param{};
};

class CKeyboardTest : public ctltest::CWindowTest {
protected:
  void Make() {
    ASSERT_TRUE(keyboard.Create(&tables.param, 1, 0));
    Place(&keyboard);
  }
  SKeyboardTables tables;
  CHfcCtrlKeyboard keyboard;
};

TEST_F(CKeyboardTest, CreateChecksTheTables) {
  EXPECT_FALSE(keyboard.Create(nullptr, 1, 0));
  struct SCase {
    const char* name;
    void (*change)(SKeyboardTables&);
    bool ok;
  };
  const SCase cases[] = {
      {"as made", [](SKeyboardTables&) {}, true},
      {"no strip", [](SKeyboardTables& t) { t.param.keys = nullptr; }, false},
      {"no pixel map", [](SKeyboardTables& t) { t.param.pixelMap = nullptr; }, false},
      {"no note table", [](SKeyboardTables& t) { t.param.notes = nullptr; }, false},
      {"image past the count", [](SKeyboardTables& t) { t.notes[1].image2 = 3; }, false},
      {"image below -1", [](SKeyboardTables& t) { t.notes[0].image2 = -2; }, false},
      {"state bits 8", [](SKeyboardTables& t) { t.notes[0].bits = 8; }, false},
      {"state bits 7", [](SKeyboardTables& t) { t.notes[0].bits = 7; }, true},
      {"pixel past the notes", [](SKeyboardTables& t) { t.map[5] = 3; }, false},
      {"last note", [](SKeyboardTables& t) { t.map[5] = 2; }, true},
      {"image wider than the keyboard", [](SKeyboardTables& t) { t.rects[2].right = 31; }, false},
  };
  for (const SCase& c : cases) {
    // Each case needs fresh tables: a copied record would still point at the shared arrays, and
    // one case's change would reach the next.
    SKeyboardTables t;
    c.change(t);
    CHfcCtrlKeyboard k;
    EXPECT_EQ(k.Create(&t.param, 1, 0), c.ok) << c.name;
  }
}

TEST_F(CKeyboardTest, LegatoFromKeyToKey) {
  Make();
  Down(105, 105);
  // The new key goes down before the old one is released. The next move stays on the same key and
  // reports nothing.
  Move(120, 105);
  Move(125, 106);
  Up(125, 106);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x80000024", "value 0x80000025", "value 36", "value 37", "end"}));
  // The result is an index from 0 without the base note, and -1 both between keys and past the
  // right edge.
  EXPECT_EQ(keyboard.GetNoteByPosition(12, 0), -1);
  EXPECT_EQ(keyboard.GetNoteByPosition(30, 0), -1);
  EXPECT_EQ(keyboard.GetNoteByPosition(29, 9), 1);
}

TEST_F(CKeyboardTest, FromBetweenTheKeys) {
  Make();
  Down(112, 105);
  Move(120, 105);
  Up(120, 105);
  EXPECT_EQ(rec.Take(), (Log{"value 0x80000025", "value 37", "end"})) << "no begin without a key at the press";
}

TEST_F(CKeyboardTest, ShownNotesRedrawOnlyTheirImages) {
  Make();
  // A full draw first, so that the later dirty ranges hold just what the notes changed.
  keyboard.Update(true, false);
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 38, true);  // note 2: image 2, bit 4
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 37, true);  // note 1: images 1 and 2, bit 2
  keyboard.Update(false, false);
  EXPECT_EQ(keyboard.GetDirtyRange().left, 10);
  EXPECT_EQ(keyboard.GetDirtyRange().right, 30);
  // Bit 2 of note 1 and bit 4 of note 2 add up to 6, which picks frame 6 of the strip for image 2.
  EXPECT_EQ(keyboard.GetImageState(2), 6u);
  EXPECT_EQ(Pixel(&keyboard, 125, 100), guitest::Coded(6, 0));
  keyboard.SetIntValue(37, true);
  EXPECT_EQ(keyboard.GetImageState(1), CHfcCtrlKeyboard::kRedrawMark);
  EXPECT_EQ(keyboard.GetImageState(2), CHfcCtrlKeyboard::kRedrawMark | 4u) << "the other held note keeps its bit";
  keyboard.Update(false, false);
  EXPECT_EQ(keyboard.GetDirtyRange().left, 10);
  // The three notes are 36 to 38, so 35 and 39 are the nearest numbers outside.
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 35, true);
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 39, true);
  EXPECT_EQ(keyboard.GetImageState(0), 0u) << "notes outside the keyboard are ignored";
}

}  // namespace
