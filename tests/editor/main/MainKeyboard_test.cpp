// The panel's bottom row and logo: the keyboard plays into the plug-in's
// MIDI path, the wheel and joystick go to the instrument and to the pages
// that listen, MIDI from the instrument moves them, and the logo's menu
// silences everything or asks for the About box.

#include "tests/editor/main/MainLCDFixture.h"

#include "editor/main/AboutLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/IMIDIReceiver.h"
#include "gui/controls/HfcCtrlKeyboard.h"
#include "gui/controls/HfcCtrlWheel.h"
#include "model/ISoundSection.h"

#include <array>
#include <cstdint>
#include <vector>

namespace paneltest {
namespace {

using Main = Z52407BackgroundLayer;
using Message = std::array<uint8_t, 3>;
using Bytes = std::vector<uint8_t>;

// A page that wants the note-ons the panel shows.
class CListeningPage : public CTabPageLayer, public IMIDIReceiver {
public:
  explicit CListeningPage(Z52407::IRemoteSynth* synth) : CTabPageLayer(synth, "listening") {}
  // Stores each message as it arrives, in order and unmasked, so a test can check how often the
  // page was called as well as with what bytes.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override {
    heard.push_back({status, data1, data2});
  }
  std::vector<Message> heard;
};

// Two routes lead into the panel here. PlayKey and the host's clicks go through the window as a
// mouse would, while other tests call the main layer's handlers directly, for values that no click
// can produce or that must be exact.
class KeyboardTest : public FrontPanelTest {
protected:
  // Gives null both for a missing control and for one of another type. SubId 0 sends pitch bend
  // (0xE0), subId 1 is the joystick that sends controllers 1 and 2.
  CHfcCtrlWheel* Wheel(int subId) { return dynamic_cast<CHfcCtrlWheel*>(Control(Main::kWheelId, subId)); }
  CHfcCtrlKeyboard* Keyboard() { return dynamic_cast<CHfcCtrlKeyboard*>(Control(Main::kKeyboardId)); }
  // Where in the window the keyboard has the note's key, low on the key so
  // that a white key is hit beside its black neighbours.
  bool KeyPoint(int note, int* x, int* y) {
    CHfcCtrlKeyboard* keyboard = Keyboard();
    const int row = keyboard->GetHeight() - 3;
    for (int column = 0; column < keyboard->GetWidth(); ++column) {
      // The control counts its keys from 0 at the lowest one, MIDI note 21, so note 60 is found as
      // 39.
      if (keyboard->GetNoteByPosition(column, row) == note - 21) {
        *x = keyboard->mRect.left + column + 1;
        *y = keyboard->mRect.top + row;
        return true;
      }
    }
    // No column matched: x and y keep the caller's values, so the result has to be checked before
    // they are used.
    return false;
  }
  void PlayKey(int note) {
    int x = 0, y = 0;
    // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
    // without a key press, and its comparison of the played notes fails as well.
    ASSERT_TRUE(KeyPoint(note, &x, &y));
    host.Press(x, y);
    host.Release(x, y);
  }
};

TEST_F(KeyboardTest, TheBottomRowStandsAtItsPlaces) {
  ASSERT_NE(nullptr, Keyboard());
  EXPECT_EQ(131, Keyboard()->mRect.left);
  EXPECT_EQ(528, Keyboard()->mRect.top);
  // The range 0 to 1270 is ten units per MIDI step. Wheel 0 rests at 640, which is exactly 64 *
  // 10, and the joystick at 635, the middle of the range.
  const struct {
    int subId, x, value;
  } wheels[] = {{0, 77, 640}, {1, 101, 635}};
  for (const auto& w : wheels) {
    CHfcCtrlWheel* wheel = Wheel(w.subId);
    ASSERT_NE(nullptr, wheel) << w.subId;
    EXPECT_EQ(w.x, wheel->mRect.left);
    EXPECT_EQ(529, wheel->mRect.top);
    EXPECT_EQ(0, wheel->GetMinIntValue());
    EXPECT_EQ(1270, wheel->GetMaxIntValue());
    EXPECT_EQ(w.value, wheel->GetIntValue()) << w.subId;
  }
  CHfcControl* logo = Control(Main::kLogoId);
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ(10, logo->mRect.left);
  EXPECT_EQ(550, logo->mRect.top);
}

TEST_F(KeyboardTest, AKeyPlaysIntoThePlugInsPathOnTheGlobalChannel) {
  PlayKey(60);
  EXPECT_EQ((std::vector<Message>{{0x90, 60, 64}, {0x80, 60, 64}}), effect.played);
  effect.played.clear();
  // The lowest and highest keys.
  PlayKey(21);
  PlayKey(108);
  EXPECT_EQ((std::vector<Message>{{0x90, 21, 64}, {0x80, 21, 64}, {0x90, 108, 64}, {0x80, 108, 64}}),
            effect.played);
}

TEST_F(KeyboardTest, NotesBeyondTheKeysAreNotPlayed) {
  // 20 and 109 lie just outside the keys 21 to 108; 0 and 127 are the ends of the MIDI range.
  for (int note : {20, 109, 127, 0}) {
    // The value carries the note with kKeyDown added for a press; the bare note is the release.
    // The handler is called directly because no point on the keyboard yields these notes.
    main.OnHfcCtrlIntValueChanged(Keyboard(), note | CHfcCtrlKeyboard::kKeyDown);
    main.OnHfcCtrlIntValueChanged(Keyboard(), note);
  }
  EXPECT_TRUE(effect.played.empty());
}

TEST_F(KeyboardTest, InMultiModeTheKeyboardPlaysOnTheCurrentTracksChannel) {
  f.synth->PutMode(eModeMulti);
  ASSERT_TRUE(TickUntil([&] { return f.synth->GetSoundMode() == eModeMulti; }));
  Z52407::ISoundSection* multi = f.synth->GetEditBuffer(eModeMulti);
  ASSERT_NE(nullptr, multi);
  multi->PutParamIEx(0x1F00, 3, kPutOverride, eChgSourceEditor);
  ASSERT_EQ(3, multi->GetParamI(0x1F00));
  Z52407::ISection* track = nullptr;
  ASSERT_TRUE(multi->FindSectionByPID(0x704, &track));
  // The channel counts from 0 and fills the low four bits of the status: 0x90 | 9 is 0x99, 0x80 |
  // 9 is 0x89. It differs from the 3 put above, so mistaking one value for the other would show as
  // 0x93.
  track->PutParamIEx(0x704, 9, kPutOverride, eChgSourceEditor);
  ASSERT_EQ(9, track->GetParamI(0x704));
  PlayKey(64);
  EXPECT_EQ((std::vector<Message>{{0x99, 64, 64}, {0x89, 64, 64}}), effect.played);
}

TEST_F(KeyboardTest, TheJoystickAndTheWheelSendTheirControllers) {
  CListeningPage page(f.synth.get());
  main.RegistLayerAsMIDIReceiver(&page, false);
  // Wheel 0 sends value * 127 / 1270 in both data bytes, so 640 gives 0x40 twice. The joystick
  // sends controller 1 above 635 and controller 2 from 635 down, scaled by the distance from the
  // middle: 953 gives (1906 - 1270) * 127 / 1270 = 63.6, cut to 63.
  const struct {
    int subId, value;
    Message sent;
  } cases[] = {
      {1, 635, {0xB0, 2, 0}},    {1, 636, {0xB0, 1, 0}},     {1, 1270, {0xB0, 1, 127}}, {1, 0, {0xB0, 2, 127}},
      {1, 953, {0xB0, 1, 63}},   {0, 1270, {0xE0, 127, 127}}, {0, 0, {0xE0, 0, 0}},     {0, 640, {0xE0, 0x40, 0x40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.subId << " " << c.value);
    page.heard.clear();
    const size_t first = f.Mark();
    main.OnHfcCtrlIntValueChanged(Wheel(c.subId), c.value);
    // The wheel was not moved beforehand, so the handler itself has to store the value in the
    // control.
    EXPECT_EQ(c.value, Wheel(c.subId)->GetIntValue());
    EXPECT_EQ((std::vector<Bytes>{{c.sent[0], c.sent[1], c.sent[2]}}), ReceivedSince(first));
    EXPECT_EQ((std::vector<Message>{c.sent}), page.heard);
  }
  EXPECT_TRUE(effect.played.empty()) << "the wheels go to the instrument directly";
}

TEST_F(KeyboardTest, DraggingTheJoystickUpSendsModulation) {
  CHfcCtrlWheel* joystick = Wheel(1);
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(joystick, 4, 20, &x, &y);
  const size_t first = f.Mark();
  host.Press(x, y);
  // Window y grows downwards, so y - 10 is ten pixels up.
  host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y - 10, 0, 1, 1u});
  host.Release(x, y - 10);
  // Above the middle, in steps of ten units per pixel.
  const int value = joystick->GetIntValue();
  EXPECT_GT(value, 635);
  EXPECT_EQ(0, value % 10);
  EXPECT_EQ((std::vector<Bytes>{{0xB0, 1, static_cast<uint8_t>((2 * value - 1270) * 127 / 1270)}}),
            ReceivedSince(first));
}

TEST_F(KeyboardTest, MIDIFromTheInstrumentMovesTheWheels) {
  // Bend bytes 0 and 64 make 64 * 128 = 8192, the middle of 0 to 16383, hence 635. Controllers 1
  // and 2 move the joystick five units per step up or down from 635, so controller 2 at 1 gives
  // 630. The channel in the status does not matter.
  const struct {
    Message in;
    int subId, value;
  } cases[] = {
      {{0xE0, 0, 64}, 0, 635},    {{0xE0, 127, 127}, 0, 1270}, {{0xE0, 0, 0}, 0, 0},
      {{0xE3, 0x80, 0xC0}, 0, 635},  // data bytes carry 7 bits
      {{0xB0, 1, 127}, 1, 1270},  {{0xB0, 1, 0}, 1, 635},       {{0xB0, 2, 127}, 1, 0},
      {{0xB0, 2, 1}, 1, 630},     {{0xB5, 0x81, 0xFF}, 1, 1270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.in[0]} << " " << int{c.in[1]} << " " << int{c.in[2]});
    main.OnMidiIn(c.in[0], c.in[1], c.in[2]);
    EXPECT_EQ(c.value, Wheel(c.subId)->GetIntValue());
  }
  // Other controllers leave the joystick where it is.
  main.OnMidiIn(0xB0, 7, 0);
  // Relies on the last case above having left the joystick at 1270; a controller 7 wrongly taken
  // for 1 or 2 would have put it at 635.
  EXPECT_EQ(1270, Wheel(1)->GetIntValue());
}

TEST_F(KeyboardTest, NoteOnsFromTheInstrumentShowAndReachThePagesOnce) {
  CTabControl lower;
  CListeningPage page(f.synth.get());
  CListeningPage subPage(f.synth.get());
  lower.AddTabPageLayer(nullptr, &subPage);
  page.mSublevelTab = &lower;
  // The page and its lower page, and the lower page again on its own.
  main.RegistLayerAsMIDIReceiver(&page, false);
  main.RegistLayerAsMIDIReceiver(&subPage, false);
  main.RegistLayerAsMIDIReceiver(&page, false);
  main.RegistLayerAsMIDIReceiver(nullptr, false);
  // With the link cut, only what was registered above can bring notes to the lower page.
  page.mSublevelTab = nullptr;

  main.OnMidiIn(0x93, 60, 100);
  EXPECT_EQ((std::vector<Message>{{0x93, 60, 100}}), page.heard);
  EXPECT_EQ((std::vector<Message>{{0x93, 60, 100}}), subPage.heard);
  // A note-on of velocity 0 is a release: shown, not passed on.
  main.OnMidiIn(0x93, 60, 0);
  main.OnMidiIn(0x83, 60, 40);
  EXPECT_EQ(1u, page.heard.size());
  EXPECT_EQ(1u, subPage.heard.size());
  // Data bytes carry 7 bits.
  main.OnMidiIn(0x90, 0xBC, 0xE4);
  // 0xBC & 0x7F is 60 and 0xE4 & 0x7F is 100. The size is asserted first because the next line
  // indexes the second message.
  ASSERT_EQ(2u, page.heard.size());
  EXPECT_EQ((Message{0x90, 60, 100}), page.heard[1]);
}

TEST_F(KeyboardTest, IncomingNotesShowOnlyOnTheKeysThereAre) {
  CHfcCtrlKeyboard* keyboard = Keyboard();
  // Snapshots the low three state bits of all 52 images, so a change on a wrong key is caught too.
  auto states = [&] {
    std::vector<uint32_t> out;
    for (int image = 0; image < 52; ++image) out.push_back(keyboard->GetImageState(image) & 7u);
    return out;
  };
  const std::vector<uint32_t> rest = states();
  for (int note : {0, 20, 109, 127}) {
    main.OnMidiIn(0x90, static_cast<unsigned char>(note), 100);
    EXPECT_EQ(rest, states()) << note;
  }
  for (int note : {21, 108}) {
    // Both forms of release must restore the resting picture: a note-off, and a note-on with
    // velocity 0.
    for (uint8_t release : {0x80, 0x90}) {
      main.OnMidiIn(0x90, static_cast<unsigned char>(note), 100);
      EXPECT_NE(rest, states()) << note;
      main.OnMidiIn(release, static_cast<unsigned char>(note), 0);
      EXPECT_EQ(rest, states()) << note << " released by " << int{release};
    }
  }
}

TEST_F(KeyboardTest, TheLogosMenuSilencesEverything) {
  // The choice has to be set before the click, since the menu runs while the click is handled. 0
  // and 1 pick an item, -1 dismisses the menu.
  host.ChooseInMenus(0);
  const size_t first = f.Mark();
  host.ClickControl(Control(Main::kLogoId));
  ASSERT_EQ(2u, host.menuItems.size());
  EXPECT_EQ("All Sound Off", host.menuItems[0].text);
  EXPECT_EQ("About Test Editor", host.menuItems[1].text);
  // The order counts: for each channel in turn controller 120, then 123, 32 messages in all. These
  // go to the instrument, while the 128 note-offs below go into the plug-in's path on channel 0
  // only.
  std::vector<Bytes> controllers;
  for (uint8_t channel = 0; channel < 16; ++channel) {
    controllers.push_back({static_cast<uint8_t>(0xB0 | channel), 120, 0});
    controllers.push_back({static_cast<uint8_t>(0xB0 | channel), 123, 0});
  }
  EXPECT_EQ(controllers, ReceivedSince(first));
  std::vector<Message> noteOffs;
  for (uint8_t note = 0; note < 128; ++note) noteOffs.push_back({0x80, note, 0});
  EXPECT_EQ(noteOffs, effect.played);
}

TEST_F(KeyboardTest, AboutFromTheLogoOpensOnTheNextTick) {
  host.ChooseInMenus(1);
  host.ClickControl(Control(Main::kLogoId));
  EXPECT_EQ(nullptr, main.GetAboutLayer()) << "not while the click is handled";
  Tick();
  ASSERT_NE(nullptr, main.GetAboutLayer());
  // While it is open the menu asks for nothing.
  XECommand command{-1, 0, 0, 0};
  host.ChooseInMenus(1);
  // Calling the handler directly keeps the check independent of whether the open layer lets a
  // click through to the logo.
  main.OnHfcCtrlMouseLButtonDown(Control(Main::kLogoId), 4, 4, 0);
  EXPECT_FALSE(main.PeekCommand(command));
  const size_t first = f.Mark();
  host.ChooseInMenus(0);
  main.OnHfcCtrlMouseLButtonDown(Control(Main::kLogoId), 4, 4, 0);
  EXPECT_TRUE(ReceivedSince(first).empty());
}

TEST_F(KeyboardTest, DismissingTheLogosMenuDoesNothing) {
  host.ChooseInMenus(-1);
  const size_t first = f.Mark();
  host.ClickControl(Control(Main::kLogoId));
  XECommand command{-1, 0, 0, 0};
  // Neither item may have run: About would leave a command waiting, and All Sound Off would show
  // in both message paths checked below.
  EXPECT_FALSE(main.PeekCommand(command));
  EXPECT_TRUE(ReceivedSince(first).empty());
  EXPECT_TRUE(effect.played.empty());
}

TEST_F(KeyboardTest, TheLogoLightsWhileTheInstrumentIsConnected) {
  main.UpdateLogoSwitches();
  EXPECT_EQ(1, Control(Main::kLogoId)->GetIntValue());
  f.synth->Disconnect();
  main.UpdateLogoSwitches();
  EXPECT_EQ(0, Control(Main::kLogoId)->GetIntValue());
}

}  // namespace
}  // namespace paneltest
