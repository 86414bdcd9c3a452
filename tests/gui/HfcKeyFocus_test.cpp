/*
 * Sends simulated host keys through a window to two controls and compares the order of the
 * resulting calls as text. The fixture puts a and b in one layer of a CHfcWindow bound to an
 * offscreen host; a key reaches the control that holds the focus, and for a its listener first.
 * Controls and listener append to one shared log, which tests clear between steps so that an
 * expected list covers only what followed. Two tests without the fixture check the static key
 * translation and the older CHfcKey service with its counted starts.
 */
#include "gui/HfcKeyFocus.h"

#include "gui/HfcKey.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

namespace {

using guitest::CLogListener;
using guitest::Log;
using platform::EHostKeyEvent;

// A control that logs its own key handling and answers `takes`.
class CKeyControl : public CHfcControl {
public:
  CKeyControl(Log* log, std::string name) : mLog(log), mName(std::move(name)) {}
  bool OnKeyDown(int ch, int key, int mods) override { return Note("down", ch, key, mods); }
  bool OnKeyRepeat(int ch, int key, int mods) override { return Note("repeat", ch, key, mods); }
  bool OnKeyUp(int ch, int key, int mods) override { return Note("up", ch, key, mods); }
  bool OnKeyChar(int ch) override { return Note("char", ch, 0, 0); }
  void OnKeySetFocus() override { mLog->push_back(mName + " got focus"); }
  void OnKeyLostFocus() override { mLog->push_back(mName + " lost focus"); }
  bool takes = true;
  bool takesChar = true;

private:
  // An entry is name, event, character, key and modifiers, so Enter on b reads "b down 13 13 0".
  // OnKeyChar passes zeros for the last two, which is why character entries end in "0 0". Down,
  // repeat and up share the answer in takes; characters have their own.
  bool Note(const std::string& what, int ch, int key, int mods) {
    mLog->push_back(mName + " " + what + " " + std::to_string(ch) + " " + std::to_string(key) + " " +
                    std::to_string(mods));
    return what == "char" ? takesChar : takes;
  }
  Log* mLog;
  std::string mName;
};

class CKeyFocusTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.SetNativeWindow(&host);
    ASSERT_TRUE(layer.Create(0, 0, 100, 100, &window));
    for (CKeyControl* c : {&a, &b}) {
      c->Create(0, 0, 10, 10, 0);
      layer.AddControl(c, false);
    }
    // Only a gets the listener, so tests that focus b see the control's own calls alone.
    a.mListener = &listener;
  }
  // Runs while controls, layer and host still exist. The members go afterwards in reverse order of
  // declaration, controls first and host last.
  void TearDown() override { window.OnDestroy(); }

  bool Key(EHostKeyEvent e, uint8_t ch, int32_t code = 0, uint32_t mods = 0) { return host.Key(e, ch, code, mods); }

  platform::COffscreenWindowHost host{100, 100};
  CHfcWindow window;
  CHfcWindowLayer layer;
  // Declared before the listener and the controls that keep its address, so it outlives them.
  Log log;
  CLogListener listener{&log};
  CKeyControl a{&log, "a"};
  CKeyControl b{&log, "b"};
};

TEST_F(CKeyFocusTest, FocusMovesBetweenControls) {
  EXPECT_FALSE(Key(EHostKeyEvent::kDown, 'x')) << "nobody holds the focus";
  a.SetFocus(0);
  EXPECT_TRUE(a.IsFocused());
  EXPECT_EQ(a.mFocusIndex, 0);
  // Host code 7 has no translation and shows up as key 0 in the log; 120 is the character 'x'.
  EXPECT_TRUE(Key(EHostKeyEvent::kDown, 'x', 7));
  b.SetFocus(2);
  EXPECT_FALSE(a.IsFocused());
  EXPECT_TRUE(b.IsFocused());
  EXPECT_EQ(a.mFocusIndex, -1);
  EXPECT_TRUE(Key(EHostKeyEvent::kDown, 'y', 7));
  // An index of -1 gives the focus up instead of taking it.
  b.SetFocus(-1);
  EXPECT_FALSE(b.IsFocused());
  EXPECT_FALSE(Key(EHostKeyEvent::kDown, 'z')) << "no key after the release";
  // Entries without a control's name come from the listener on a, which is told before the control
  // at each step. When the focus moves, the old holder hears of its loss before the new one hears
  // of its gain. The first 'x' and the final 'z' leave no entry.
  EXPECT_EQ(log, (Log{"focus", "a got focus", "listener key 120 0", "a down 120 0 0", "listener char 120",
                      "a char 120 0 0", "unfocus", "a lost focus", "b got focus", "b down 121 0 0",
                      "b char 121 0 0", "b lost focus"}));
}

TEST_F(CKeyFocusTest, TheSameListenerAgainOnlyTakesTheSystemFocusBack) {
  a.SetFocus(0);
  host.SystemFocus(false);
  EXPECT_FALSE(a.IsFocused()) << "the window lost the system focus";
  host.SystemFocus(true);
  log.clear();
  // The focus service already has a as its listener, yet the control is told again because it had
  // lost the system focus. The same call repeated below finds nothing to do.
  a.SetFocus(0);
  EXPECT_TRUE(a.IsFocused());
  EXPECT_EQ(log, (Log{"focus", "a got focus"}));
  log.clear();
  a.SetFocus(0);
  EXPECT_TRUE(log.empty()) << "it still has it";
  CHfcKeyFocus* focus = window.GetKeyFocus();
  // A null listener or a null host is refused and leaves the present listener in place.
  EXPECT_FALSE(focus->SetFocus(nullptr, &host));
  EXPECT_FALSE(focus->SetFocus(&a, nullptr));
  EXPECT_EQ(focus->GetListener(), &a);
}

TEST_F(CKeyFocusTest, KeysAndCharacters) {
  b.SetFocus(0);
  log.clear();
  // Byte 3 with the Enter code becomes character 13 with key 13, while Return gives 13 with key 0,
  // so the key tells them apart. Bytes are read as signed: 0xE9 is 233 - 256 = -23. A character
  // follows a down or repeat from 0x20 to 0x7E, but not 0x1F, 0x7F, 0xE9 or a key-up.
  const struct {
    EHostKeyEvent event;
    uint8_t ch;
    int32_t code;
    uint32_t mods;
    Log expected;
  } cases[] = {
      {EHostKeyEvent::kDown, 3, platform::kHostKeyEnter, 0, {"b down 13 13 0"}},
      {EHostKeyEvent::kDown, 13, platform::kHostKeyReturn, 0, {"b down 13 0 0"}},
      {EHostKeyEvent::kDown, 0x1F, platform::kHostKeyUp, 0, {"b down 31 38 0"}},
      {EHostKeyEvent::kDown, 0x20, 49, platform::kHostModShift, {"b down 32 0 1", "b char 32 0 0"}},
      {EHostKeyEvent::kDown, 0x7E, 0, 0, {"b down 126 0 0", "b char 126 0 0"}},
      {EHostKeyEvent::kDown, 0x7F, platform::kHostKeyForwardDelete, 0, {"b down 127 46 0"}},
      {EHostKeyEvent::kDown, 0xE9, 0, platform::kHostModOption, {"b down -23 0 4"}},
      {EHostKeyEvent::kRepeat, 'q', 0, platform::kHostModCommand, {"b repeat 113 0 2", "b char 113 0 0"}},
      {EHostKeyEvent::kUp, 'q', 0, 0, {"b up 113 0 0"}},
  };
  for (const auto& c : cases) {
    log.clear();
    Key(c.event, c.ch, c.code, c.mods);
    EXPECT_EQ(log, c.expected) << int(c.ch);
  }
  // Handled when either the key-down or the character is taken.
  for (const bool down : {false, true}) {
    for (const bool ch : {false, true}) {
      b.takes = down;
      b.takesChar = ch;
      EXPECT_EQ(Key(EHostKeyEvent::kDown, 'k'), down || ch);
      EXPECT_EQ(Key(EHostKeyEvent::kDown, 0x08, platform::kHostKeyBackspace), down) << "no character";
    }
  }
}

TEST_F(CKeyFocusTest, TheListenerIsOfferedKeysFirst) {
  a.SetFocus(0);
  log.clear();
  // The listener's answer keeps both events from the control, although a.takes is true. The
  // character is still offered after the key-down was taken.
  listener.takeKeys = true;
  EXPECT_TRUE(Key(EHostKeyEvent::kDown, 'm'));
  EXPECT_EQ(log, (Log{"listener key 109 0", "listener char 109"}));
}

TEST(HfcKeyFocusTranslation, Tables) {
  const struct {
    int32_t code;
    int key;
  } keys[] = {{platform::kHostKeyBackspace, 8}, {platform::kHostKeyEscape, 27}, {platform::kHostKeyEnter, 13},
              {platform::kHostKeyForwardDelete, 46}, {platform::kHostKeyLeft, 37}, {platform::kHostKeyRight, 39},
              {platform::kHostKeyDown, 40}, {platform::kHostKeyUp, 38}, {platform::kHostKeyReturn, 0}, {0, 0},
              {127, 0}};
  // A code without an entry gives 0, and Return counts as one of these.
  for (const auto& k : keys) EXPECT_EQ(CHfcKeyFocus::MacConvertKeyCode(k.code), k.key) << k.code;
  EXPECT_EQ(CHfcKeyFocus::MacConvertCharCode(2), 2);
  EXPECT_EQ(CHfcKeyFocus::MacConvertCharCode(3), 13);
  EXPECT_EQ(CHfcKeyFocus::MacConvertCharCode(4), 4);
  EXPECT_EQ(CHfcKeyFocus::MacConvertCharCode(0x7F), 127);
  EXPECT_EQ(CHfcKeyFocus::MacConvertCharCode(0x80), -128);
}

TEST(HfcKey, OlderKeyboardPath) {
  // Both starts share one instance, so it takes two calls of Uninitialize to clear the pointer,
  // and a third answers false.
  EXPECT_TRUE(CHfcKey::Initialize());
  EXPECT_TRUE(CHfcKey::Initialize());
  CHfcKey* key = CHfcKey::sm_pInstance;
  EXPECT_FALSE(key->OnKeyDown('a', 0)) << "no listener";
  struct CListener : CHfcKeyListener {
    bool OnHfcKeyDown(CHfcKey*, int, int) override { return true; }
    bool OnHfcKeyGetFocus(CHfcKey*) override { return ++got > 0; }
    bool OnHfcKeyLostFocus(CHfcKey*) override { return ++lost > 0; }
    int got = 0, lost = 0;
  } l;
  int target = 0;
  key->SetFocus(&l, &target);
  // Setting the present holder again changes nothing, the target included: the null passed here
  // does not replace &target.
  key->SetFocus(&l, nullptr);
  EXPECT_EQ(l.got, 1) << "the holder is not told again";
  EXPECT_EQ(key->GetTarget(), &target);
  key->ReleaseFocus();
  EXPECT_EQ(key->GetListener(), &l) << "never changes anything";
  EXPECT_TRUE(key->OnKeyDown('a', 0));
  EXPECT_FALSE(key->OnKeyUp('a', 0));
  // This call, unlike ReleaseFocus, ends the holding: the listener is told once and then
  // forgotten.
  key->OnKeyLostFocus();
  EXPECT_EQ(l.lost, 1);
  EXPECT_EQ(key->GetListener(), nullptr);
  EXPECT_TRUE(CHfcKey::Uninitialize());
  EXPECT_NE(CHfcKey::sm_pInstance, nullptr);
  EXPECT_TRUE(CHfcKey::Uninitialize());
  EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
  EXPECT_FALSE(CHfcKey::Uninitialize());
}

}  // namespace
