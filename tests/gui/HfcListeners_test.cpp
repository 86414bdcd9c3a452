/*
 * Pins down what the listener base classes answer when nothing is overridden: events count as
 * unhandled and output values stay as the caller set them. A key repeat is special, since its
 * default passes the event on to the key-down handler.
 */
#include "gui/HfcListeners.h"

#include <gtest/gtest.h>

namespace {

TEST(HfcListeners, EventsAreUnhandledByDefault) {
  CHfcMouseListener mouse;
  CHfcKeyListener key;
  CHfcDragListener drag;
  CHfcControlListener control;
  int effect = 0;
  EXPECT_FALSE(mouse.OnHfcMouseLButtonDown(nullptr, 1, 2, 0));
  EXPECT_FALSE(mouse.OnHfcMouseLButtonDownGlobal(nullptr));
  EXPECT_FALSE(mouse.OnHfcMouseWheelMoved(nullptr, 1, 2, 0, 1, 0));
  EXPECT_FALSE(mouse.OnHfcMouseLostCapture(nullptr));
  EXPECT_FALSE(key.OnHfcKeyDown(nullptr, 'a', 0));
  EXPECT_FALSE(drag.OnHfcDragReceiveGlobal(nullptr, nullptr, 0, 0, 0, &effect));
  EXPECT_EQ(effect, 0);
  EXPECT_FALSE(control.OnHfcCtrlMouseLButtonDown(nullptr, 0, 0, 0));
  EXPECT_FALSE(control.OnHfcCtrlKeyDown(nullptr, 'a', 0, 0));
  // Starts away from 0, so that a default which wrote 0 would be noticed.
  int value = 7;
  EXPECT_FALSE(control.OnHfcCtrlDefaultIntValueRequired(nullptr, &value));
  EXPECT_EQ(value, 7);
}

TEST(HfcListeners, ARepeatIsAKeyDownUnlessToldApart) {
  struct CDownOnly : CHfcKeyFocusListener {
    bool OnHfcKeyDown(CHfcKeyFocus*, int ch, int key, int mods) override {
      // Packs the arguments into one number for a single comparison: key 37 and mods 3 add 3703 to
      // 'a' * 10000.
      seen = ch * 10000 + key * 100 + mods;
      return true;
    }
    int seen = 0;
  } down;
  EXPECT_TRUE(down.OnHfcKeyRepeat(nullptr, 'a', 37, 3));
  EXPECT_EQ(down.seen, 'a' * 10000 + 3703);
  CHfcKeyFocusListener plain;
  EXPECT_FALSE(plain.OnHfcKeyRepeat(nullptr, 'a', 0, 0));
  EXPECT_FALSE(plain.OnHfcKeyChar(nullptr, 'a'));
  EXPECT_FALSE(plain.OnHfcKeyIsPointInside(nullptr, 0, 0));
}

}  // namespace
