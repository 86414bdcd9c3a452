// The LCD of the front panel: the current sound's number, name, category and
// bank, the tempo, and how the arrows, the typed number and tempo, and the
// category and bank switches change them.

#include "tests/editor/main/MainLCDFixture.h"

#include "editor/main/ProgressLayer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "persist/PersistTypes.h"
#include "platform/ProgressWindow.h"
#include "platform/WindowHost.h"
#include "tests/editor/controls/ReadableText.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using Z52407::SSoundIndex;
using Main = Z52407BackgroundLayer;

class LCDTest : public FrontPanelTest {
protected:
  void SetUp() override {
    FrontPanelTest::SetUp();
    ASSERT_EQ(eModeProgPlay, f.synth->GetSoundMode());
  }

  SSoundIndex Current() { return f.synth->GetCurSound(true); }
  void Select(uint8_t bank, uint8_t program) {
    f.synth->PutCurSound({bank, program});
    ASSERT_EQ(bank, Current().bank);
    ASSERT_EQ(program, Current().program);
  }
  // Types into a field of the LCD and commits with Return, as the user does
  // once the field edits.
  void TypeInto(int id, const std::string& text) {
    auto* field = dynamic_cast<CHfcCtrlCharEditText*>(Control(id));
    ASSERT_NE(nullptr, field);
    field->SetFocus(0);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    field->SetSelectionAll();
    // The field shows the current value: it is cleared first, so that an
    // empty entry is one.
    host.Key(8, platform::kHostKeyBackspace);
    host.Type(text);
    host.Key(13, platform::kHostKeyReturn);
  }
  int32_t Tempo() {
    int32_t unused = 0;
    return XEUtils::GetTempo(f.synth.get(), unused);
  }
  void MoveClock(uint32_t ms) { f.testTime->Clock().Advance(uint64_t{ms} * 1000u); }
  // Counts the pop-up menus shown, choosing nothing in them.
  void CountMenus() {
    host.menus.Play = [this](platform::CMenuTracker& t) {
      ++menus;
      host.menuItems.clear();
      for (const auto& i : t.Panels()[0].menu->items) host.menuItems.push_back(i);
    };
  }
  int menus = 0;
};

TEST_F(LCDTest, TheLCDsControlsStandAtTheirPlacesWithTheirRanges) {
  const struct {
    int id, x, y, min, max;
  } cases[] = {{Main::kProgramNumberId, 475, 29, 0, 127}, {Main::kProgramNameId, 500, 29, 0, 127},
               {Main::kProgramUpId, 681, 24, 0, 0},        {Main::kProgramDownId, 681, 37, 0, 0},
               {Main::kCategorySwitchId, 498, 55, 0, 0},   {Main::kBankSwitchId, 465, 55, 0, 0},
               {Main::kTempoId, 661, 57, 4000, 30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CHfcControl* control = Control(c.id);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(c.x, control->mRect.left);
    EXPECT_EQ(c.y, control->mRect.top);
    EXPECT_EQ(c.min, control->GetMinIntValue());
    EXPECT_EQ(c.max, control->GetMaxIntValue());
    EXPECT_TRUE(control->mVisible);
    EXPECT_EQ(static_cast<CHfcControlListener*>(&main), control->mListener);
  }
  EXPECT_EQ(180, Control(Main::kProgramNameId)->GetWidth());
  EXPECT_EQ(32, Control(Main::kTempoId)->GetWidth());
}

TEST_F(LCDTest, AProgramChangeOnTheInstrumentShowsOnTheLCD) {
  NameProgram(0, 5, "Panel Five");
  f.instrument->PanelSend({0xC0, 5});
  ASSERT_TRUE(TickUntil([&] { return Text(Main::kProgramNumberId) == "005"; }));
  EXPECT_EQ(5, Control(Main::kProgramNumberId)->GetIntValue());
  EXPECT_EQ("Panel Five", Text(Main::kProgramNameId).substr(0, 10));
  EXPECT_EQ("A", Text(Main::kBankSwitchId));
  std::string category;
  XEUtils::GetCategoryName(category, f.synth.get(), eModeProgPlay,
                           XEUtils::GetCurSoundCategory(f.synth.get(), eModeProgPlay), true);
  EXPECT_EQ("Category: " + category, Text(Main::kCategorySwitchId));
  EXPECT_TRUE(Control(Main::kCategorySwitchId)->mEnabled);
  EXPECT_TRUE(Control(Main::kBankSwitchId)->mEnabled);

  // A GM bank counts its programs from 1 and shows the first four letters of its name.
  f.instrument->PanelSend({0xB0, 0, 121});
  f.instrument->PanelSend({0xB0, 32, 0});
  f.instrument->PanelSend({0xC0, 9});
  ASSERT_TRUE(TickUntil([&] { return Text(Main::kProgramNumberId) == "010"; }));
  EXPECT_EQ(XEUtils::GetBankName(f.synth.get(), eModeProgPlay, Z52407::eBankGM).substr(0, 4),
            Text(Main::kBankSwitchId));
}

TEST_F(LCDTest, TheTempoShowsInHundredthsOfABeat) {
  Z52407::ISection* section = nullptr;
  const int32_t id = XEUtils::GetTempoParamId(f.synth.get(), &section);
  ASSERT_NE(nullptr, section);
  const struct {
    int32_t tempo;
    const char* text;
  } cases[] = {{12345, "123.45"}, {12000, "120.00"}, {4000, "040.00"}, {4001, "040.01"}, {30000, "300.00"}};
  for (const auto& c : cases) {
    section->PutParamIEx(id, c.tempo, kPutOverride, eChgSourceEditor);
    main.UpdateTempoEdit();
    EXPECT_EQ(c.text, Text(Main::kTempoId)) << c.tempo;
    EXPECT_EQ(c.tempo, Control(Main::kTempoId)->GetIntValue());
  }
}

// The sections keep the tempo in range; what the field shows for a tempo
// below it, or for none, which a sound mode without a tempo gives.
TEST(LCDTempoText, BelowFortyBeatsOrNoneAreDashes) {
  const struct {
    int32_t tempo;
    const char* text;
  } cases[] = {{-1, "---.--"},      {0, "---.--"},       {3999, "---.--"},     {4000, "040.00"},
               {4001, "040.01"},    {9999, "099.99"},    {10000, "100.00"},    {12345, "123.45"},
               {30000, "300.00"},   {30001, "300.01"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, Main::TempoText(c.tempo)) << c.tempo;
}

TEST_F(LCDTest, AnExternalClockShowsEXTAndRefusesTheMouse) {
  for (int clock : {1, 2}) {
    f.synth->SetExtCtlState(clock);
    main.UpdateTempoEdit();
    EXPECT_EQ("EXT", Text(Main::kTempoId)) << clock;
  }
  const int before = Tempo();
  host.DoubleClick(Control(Main::kTempoId)->mRect.left + 4, Control(Main::kTempoId)->mRect.top + 4);
  EXPECT_FALSE(dynamic_cast<CHfcCtrlCharEditText*>(Control(Main::kTempoId))->IsEditing());
  EXPECT_EQ(before, Tempo());
  for (int clock : {0, 3}) {
    f.synth->SetExtCtlState(clock);
    main.UpdateTempoEdit();
    EXPECT_NE("EXT", Text(Main::kTempoId)) << clock;
  }
}

TEST_F(LCDTest, ATypedTempoReadsItsDecimalFraction) {
  const struct {
    const char* typed;
    int32_t tempo;
  } cases[] = {{"120.5", 12050}, {"120.50", 12050}, {"120.05", 12005}, {"120", 12000},  {"120.", 12000},
               {"120.555", 12055}, {"39.99", 4000},  {"40", 4000},       {"40.01", 4001}, {"299.99", 29999},
               {"300", 30000},     {"300.01", 30000}, {".5", 4000},       {"", 4000},      {"99999999999", 30000}};
  for (const auto& c : cases) {
    XEUtils::SetTempo(f.synth.get(), 20000);
    TypeInto(Main::kTempoId, c.typed);
    EXPECT_EQ(c.tempo, Tempo()) << '"' << c.typed << '"';
  }
}

TEST_F(LCDTest, TheArrowsStepToTheNextSoundTheInstrumentTakes) {
  const int lastBank = XEUtils::GetBankCount(f.synth.get(), eModeProgPlay) - 1;
  ASSERT_EQ(14, lastBank);  // A-D and the eleven GM banks
  const struct {
    SSoundIndex from;
    int id;
    SSoundIndex to;
  } cases[] = {
      {{0, 5}, Main::kProgramUpId, {0, 6}},       {{0, 6}, Main::kProgramDownId, {0, 5}},
      {{0, 127}, Main::kProgramUpId, {1, 0}},     {{1, 0}, Main::kProgramDownId, {0, 127}},
      // From the user banks into the first GM bank and back.
      {{3, 127}, Main::kProgramUpId, {4, 0}},     {{4, 0}, Main::kProgramDownId, {3, 127}},
      // From the last bank round to the first, and back.
      {{static_cast<uint8_t>(lastBank), 127}, Main::kProgramUpId, {0, 0}},
      {{0, 0}, Main::kProgramDownId, {static_cast<uint8_t>(lastBank), 127}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.from.bank} << ":" << int{c.from.program} << " " << c.id);
    Select(c.from.bank, c.from.program);
    host.ClickControl(Control(c.id));
    EXPECT_EQ(c.to.bank, Current().bank);
    EXPECT_EQ(c.to.program, Current().program);
  }
}

TEST_F(LCDTest, TheArrowKeysStepFromTheNumberAndTheNameField) {
  for (int id : {Main::kProgramNumberId, Main::kProgramNameId}) {
    Select(0, 10);
    CHfcControl* field = Control(id);
    EXPECT_TRUE(main.OnHfcCtrlKeyDown(field, 30, 0, 0));
    EXPECT_EQ(11, Current().program);
    EXPECT_EQ(11, field->GetIntValue());
    EXPECT_TRUE(main.OnHfcCtrlKeyDown(field, 31, 0, 0));
    EXPECT_EQ(10, Current().program);
    EXPECT_FALSE(main.OnHfcCtrlKeyDown(field, 29, 0, 0));
    EXPECT_EQ(10, Current().program);
  }
}

TEST_F(LCDTest, ATypedProgramNumberIsClampedAndReadAsShown) {
  const struct {
    uint8_t bank;
    const char* typed;
    uint8_t program;
  } cases[] = {{0, "200", 127}, {0, "127", 127}, {0, "128", 127}, {0, "abc", 0}, {0, "7", 7},
               // A GM bank counts from 1: "001" is its first program.
               {4, "001", 0},   {4, "128", 127}, {4, "0", 0}};
  for (const auto& c : cases) {
    Select(c.bank, 50);
    TypeInto(Main::kProgramNumberId, c.typed);
    EXPECT_EQ(c.bank, Current().bank) << c.typed;
    EXPECT_EQ(c.program, Current().program) << c.typed;
  }
}

// Songs are the multi mode's sounds; an empty one takes no program change.
class LCDMultiTest : public LCDTest {
protected:
  void SetUp() override {
    FrontPanelTest::SetUp();
    f.synth->PutMode(eModeMulti);
    ASSERT_TRUE(TickUntil([&] { return f.synth->GetSoundMode() == eModeMulti; }));
  }
  void UseOnly(const std::vector<int>& songs) {
    f.synth->ClearMultiEmptyStat(-1);
    for (int song : songs) f.synth->SetMultiEmptyStat(song);
  }
};

TEST_F(LCDMultiTest, TheArrowsSkipEmptySongsAndWrap) {
  UseOnly({2, 9});
  Select(0, 2);
  EXPECT_EQ(9, main.ProgramNumberInc());
  EXPECT_EQ(9, Current().program);
  EXPECT_EQ(2, main.ProgramNumberInc());
  EXPECT_EQ(2, Current().program);
  EXPECT_EQ(9, main.ProgramNumberDec());
  EXPECT_EQ(9, Current().program);
}

TEST_F(LCDMultiTest, WithNoOtherSongTheArrowsChangeNothing) {
  UseOnly({4});
  Select(0, 4);
  for (auto step : {&Main::ProgramNumberInc, &Main::ProgramNumberDec}) {
    const size_t first = f.Mark();
    EXPECT_EQ(4, (main.*step)());
    EXPECT_EQ(4, Current().program);
    EXPECT_TRUE(ReceivedSince(first).empty()) << "no program change, least of all to 255";
  }
  // No song at all: the search ends after one round.
  UseOnly({});
  for (auto step : {&Main::ProgramNumberInc, &Main::ProgramNumberDec}) {
    const size_t first = f.Mark();
    EXPECT_EQ(4, (main.*step)());
    EXPECT_TRUE(ReceivedSince(first).empty());
  }
}

// An instrument that takes a program change in no bank, or in one bank only.
class CBankGateSynth : public CTestRemoteSynth {
public:
  bool IsEnableProgramChangeBank(eMode, Z52407::eBankID bank) override { return bank == openBank; }
  SSoundIndex PutCurSound(const SSoundIndex& sound) override {
    asked.push_back(sound);
    return sound;
  }
  Z52407::eBankID openBank = Z52407::eBankNone;
  std::vector<SSoundIndex> asked;
};

TEST_F(PanelTest, WithNoBankTakingAProgramChangeTheArrowsEndTheirSearch) {
  CBankGateSynth gated;
  Main window(&effect, &gated);
  const SSoundIndex start = gated.GetCurSound(true);
  ASSERT_EQ(eModeProgPlay, gated.GetSoundMode());
  EXPECT_EQ(start.program, window.ProgramNumberInc());
  EXPECT_EQ(start.program, window.ProgramNumberDec());
  EXPECT_TRUE(gated.asked.empty());
  // One bank open, the first GM bank: both ways lead into it.
  gated.openBank = Z52407::eBankGM;
  window.ProgramNumberInc();
  window.ProgramNumberDec();
  ASSERT_EQ(2u, gated.asked.size());
  EXPECT_EQ(4, gated.asked[0].bank);
  EXPECT_EQ(0, gated.asked[0].program);
  EXPECT_EQ(4, gated.asked[1].bank);
  EXPECT_EQ(127, gated.asked[1].program);
}

TEST_F(LCDMultiTest, CategoryAndBankAreBlankAndDisabled) {
  main.UpdateSoundDisplay();
  for (int id : {Main::kCategorySwitchId, Main::kBankSwitchId}) {
    EXPECT_EQ("", Text(id)) << id;
    EXPECT_FALSE(Control(id)->mEnabled) << id;
  }
  CountMenus();
  host.ClickControl(Control(Main::kCategorySwitchId));
  EXPECT_EQ(0, menus);
}

TEST_F(LCDTest, WhileTheSongRunsTheLCDSaysSo) {
  main.UpdateSoundDisplaySeqRunning();
  EXPECT_EQ("", Text(Main::kProgramNumberId));
  EXPECT_EQ("SEQ Running....", Text(Main::kProgramNameId));
  EXPECT_EQ("", Text(Main::kCategorySwitchId));
  EXPECT_EQ("", Text(Main::kBankSwitchId));
  EXPECT_FALSE(Control(Main::kTempoId)->mEnabled);
  main.UpdateMainLCD();
  EXPECT_TRUE(Control(Main::kTempoId)->mEnabled);
}

// The LCD's texts while no instrument is there, or one is being connected.
class ConnectionLCDTest : public PanelTest {
protected:
  std::string Shown(int id) {
    CHfcControl* control = main.GetControlById(id, 0);
    const char* shown = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    return std::string(shown ? shown : "");
  }
  bool Enabled(int id) { return main.GetControlById(id, 0)->mEnabled; }
  // The name field says why, and nothing could pass for the instrument's.
  void ExpectNoSound(const char* why) {
    EXPECT_EQ(why, Shown(Main::kProgramNameId));
    EXPECT_EQ("---", Shown(Main::kProgramNumberId));
    for (int id : {Main::kCategorySwitchId, Main::kBankSwitchId, Main::kTempoId}) EXPECT_EQ("", Shown(id)) << id;
    for (int id : {Main::kCategorySwitchId, Main::kBankSwitchId, Main::kTempoId}) EXPECT_FALSE(Enabled(id)) << id;
  }
  // The progress box on the panel, or null while none shows.
  ProgressLayer* ShownProgress() {
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      auto* layer = dynamic_cast<ProgressLayer*>(host.window.GetLayerByIndex(i));
      if (layer && layer->IsVisible()) return layer;
    }
    return nullptr;
  }
};

// Started without an instrument, the LCD says so from the window's first
// tick, with no sound, category, bank or tempo that could pass for the
// instrument's; a connection brings the instrument's, its end the message.
TEST_F(ConnectionLCDTest, WithoutAnInstrumentTheLCDSaysSoUntilOneConnects) {
  ASSERT_FALSE(f.synth->GetConnected());
  Tick();
  {
    SCOPED_TRACE("started without");
    ExpectNoSound("No instrument connected");
  }
  ASSERT_TRUE(f.synth->Connect(false, false));
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    Tick();
    return Shown(Main::kProgramNameId) != "No instrument connected";
  }));
  int32_t unused = 0;
  EXPECT_EQ(Main::TempoText(XEUtils::GetTempo(f.synth.get(), unused)), Shown(Main::kTempoId));
  for (int id : {Main::kCategorySwitchId, Main::kBankSwitchId, Main::kTempoId}) EXPECT_TRUE(Enabled(id)) << id;
  f.synth->Disconnect();
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    Tick();
    return Shown(Main::kProgramNameId) == "No instrument connected";
  }));
  SCOPED_TRACE("after the connection ended");
  ExpectNoSound("No instrument connected");
}

// From the search for the instrument to the end of the receive of all its
// data, the window (ticked whenever the link reports progress, as the
// editor's idle runs during the link's waits) says it searches until the
// instrument answers, then that it is connecting, never the image's
// placeholder sound nor a half-received one, and the receive's progress shows
// on the panel as it goes; then the instrument's sound.
TEST_F(ConnectionLCDTest, WhileConnectingAndReceivingTheWindowSaysSo) {
  f.instrument->FillImage(7);
  Tick();
  std::vector<std::string> names, panelProgress;
  f.progress.OnChange = [&](platform::CHeadlessProgressWindow& window) {
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      if (auto* layer = dynamic_cast<XELayerBase*>(host.window.GetLayerByIndex(i)); layer && layer->IsVisible()) {
        layer->Idle(16);
      }
    }
    names.push_back(Shown(Main::kProgramNameId));
    const ProgressLayer* box = ShownProgress();
    if (box && box->Shown().text == window.Text()) panelProgress.push_back(window.Text());
  };
  const bool connected = f.synth->Connect(false, true);
  f.progress.OnChange = nullptr;
  ASSERT_TRUE(connected);
  ASSERT_FALSE(names.empty());
  const auto searched = std::find_if(names.begin(), names.end(), [](const std::string& name) {
    return name != "Searching...";
  });
  EXPECT_NE(searched, names.begin()) << "no report while the search ran";
  for (auto it = searched; it != names.end(); ++it) {
    EXPECT_EQ("Connecting...", *it) << "report " << (it - names.begin());
  }
  // The receive's steps, as the panel showed them.
  const auto receiving = std::count_if(panelProgress.begin(), panelProgress.end(), [](const std::string& text) {
    return text.rfind("Synchronizing...\n", 0) == 0;
  });
  EXPECT_GT(receiving, 5) << panelProgress.size() << " reports shown";
  Tick();
  Z52407::ISoundSection* buffer = f.synth->GetEditBuffer(f.synth->GetSoundMode());
  ASSERT_NE(nullptr, buffer);
  EXPECT_EQ(std::string(buffer->GetParamS(static_cast<int32_t>(0xFFFF0000u)).c_str()), Shown(Main::kProgramNameId));
  EXPECT_NE("---", Shown(Main::kProgramNumberId));
  EXPECT_TRUE(Enabled(Main::kTempoId));
  EXPECT_EQ(nullptr, ShownProgress());
}

// The host's bank whose transmission fails on the way while the plug-in goes
// on is said on the panel, in the progress box without its bar, once the
// exchange has ended, and again when the editor opens anew, until a bank of
// the host's reaches the instrument whole.
TEST_F(ConnectionLCDTest, AHostsBankThatDidNotReachTheInstrumentIsSaidOnThePanelUntilItDoes) {
  constexpr const char* kMissing = "The song's data could not be transmitted\nto the instrument.";
  std::stringstream song(f.SongOfAnotherInstrument(11, 12));
  ASSERT_TRUE(f.synth->RecallStreamFromHost(song, false, false, nullptr));
  Tick();
  EXPECT_EQ(nullptr, ShownProgress()) << "nothing failed yet";
  f.FailTheConnectionsFirstSend(0x01);
  ASSERT_TRUE(f.synth->Connect(false, true));
  ASSERT_TRUE(f.synth->TakeRecallFailure());
  Tick();
  const ProgressLayer* box = ShownProgress();
  ASSERT_NE(nullptr, box) << "the failure on the panel";
  EXPECT_EQ(kMissing, box->Shown().text);
  EXPECT_EQ(ProgressLayer::kNoBar, box->Shown().percentage);
  // Readable (its words and where it stands: HostDataNotice_test.cpp).
  const tagHfcRect inBox = box->GetRect();
  texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                              [&](int x, int y) {
                                return x >= inBox.left && x < inBox.right && y >= inBox.top && y < inBox.bottom;
                              });
  {
    SCOPED_TRACE("the editor opened anew");
    main.Destroy();
    Z52407BackgroundLayer reopened{&effect, f.synth.get()};
    ASSERT_TRUE(reopened.Create(&host.window));
    reopened.Show(false);
    Tick();
    box = ShownProgress();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(kMissing, box->Shown().text);
    // The host's bank again: what the instrument still lacks of it.
    song.clear();
    song.seekg(0);
    ASSERT_TRUE(f.synth->RecallStreamFromHost(song, false, false, nullptr));
    EXPECT_TRUE(f.synth->TransmitRecall());
    Tick();
    EXPECT_EQ(nullptr, ShownProgress()) << "the instrument holds the bank";
    reopened.Destroy();
  }
}

// The instrument unplugged while the host's song is sent to it, by the
// connection or once connected: the connection ends with the send, and the
// LCD says there is no instrument rather than show the image's program as
// the instrument's; the box says what the instrument lacks.
TEST_F(ConnectionLCDTest, AnInstrumentUnpluggedWhileTheSongIsSentIsShownGone) {
  constexpr const char* kMissing = "The song's data could not be transmitted\nto the instrument.";
  const std::string song = f.SongOfAnotherInstrument(11, 12);
  for (const bool connectedFirst : {false, true}) {
    SCOPED_TRACE(connectedFirst ? "sent once connected" : "sent by the connection");
    // Plugged in (again), holding other data than the song's.
    f.instrument = std::make_unique<CSimulatedInstrument>();
    f.instrument->FillImage(12);
    if (connectedFirst) {
      ASSERT_TRUE(f.synth->Connect(false, true));
      Tick();
      ASSERT_NE("No instrument connected", Shown(Main::kProgramNameId));
    }
    std::stringstream stream(song);
    ASSERT_TRUE(f.synth->RecallStreamFromHost(stream, false, false, nullptr));
    // Gone in the middle of the program banks; the pauses no longer wait
    // for it to hear what was sent before them.
    f.instrument->VanishAfterReceiving(100'000);
    const auto flush = std::exchange(f.synth->onPause, nullptr);
    EXPECT_FALSE(connectedFirst ? f.synth->TransmitRecall() : f.synth->Connect(false, true));
    f.synth->onPause = flush;
    EXPECT_FALSE(f.synth->GetConnected());
    Tick();
    ExpectNoSound("No instrument connected");
    const ProgressLayer* box = ShownProgress();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(kMissing, box->Shown().text);
  }
}

// A search that finds no instrument says so again once it has ended.
TEST_F(ConnectionLCDTest, ASearchThatFindsNothingEndsOnTheMessage) {
  f.instrument.reset();
  std::vector<std::string> names;
  f.progress.OnChange = [&](platform::CHeadlessProgressWindow&) {
    main.Idle(16);
    names.push_back(Shown(Main::kProgramNameId));
  };
  const bool connected = f.synth->Connect(false, true);
  f.progress.OnChange = nullptr;
  EXPECT_FALSE(connected);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ("Searching...", names.front());
  Tick();
  ExpectNoSound("No instrument connected");
}

TEST_F(LCDTest, TheCategoryMenuListsTheEightCategoriesWithTheCurrentChecked) {
  CountMenus();
  host.ClickControl(Control(Main::kCategorySwitchId));
  ASSERT_EQ(1, menus);
  ASSERT_EQ(8u, host.menuItems.size());
  const int current = XEUtils::GetCurSoundCategory(f.synth.get(), eModeProgPlay);
  for (int i = 0; i < 8; ++i) {
    std::string name;
    XEUtils::GetCategoryName(name, f.synth.get(), eModeProgPlay, i, true);
    EXPECT_EQ(name, host.menuItems[static_cast<size_t>(i)].text) << i;
    EXPECT_EQ(static_cast<uint32_t>(i + 1), host.menuItems[static_cast<size_t>(i)].refCon) << i;
    EXPECT_EQ(i == current, host.menuItems[static_cast<size_t>(i)].checked) << i;
  }
}

// A main window that notes which sound browsers it is asked to open.
class CBrowserNotingMain : public Z52407BackgroundLayer {
public:
  using Z52407BackgroundLayer::Z52407BackgroundLayer;
  bool OpenBlueBrowser(int category) override {
    opened.push_back(category);
    return true;
  }
  std::vector<int> opened;
};

TEST_F(LCDTest, ACategoryChosenInTheMenuOpensTheSoundBrowserOnIt) {
  // A second window over the first takes the clicks.
  CBrowserNotingMain noting(&effect, f.synth.get());
  ASSERT_TRUE(noting.Create(&host.window));
  noting.Show(false);
  noting.UpdateMainLCD();
  CHfcControl* category = noting.GetControlById(Main::kCategorySwitchId, 0);
  ASSERT_NE(nullptr, category);
  for (int item : {3, 0, 7, -1}) {
    host.ChooseInMenus(item);
    host.ClickControl(category);
    MoveClock(101);
    noting.Idle(16);
  }
  EXPECT_EQ((std::vector<int>{3, 0, 7}), noting.opened);
  noting.Destroy();
}

TEST_F(LCDTest, TwoPressesWithinTheHoldOpenOneMenu) {
  CountMenus();
  CHfcControl* category = Control(Main::kCategorySwitchId);
  host.ClickControl(category);
  MoveClock(50);
  host.ClickControl(category);
  EXPECT_EQ(1, menus);
  MoveClock(50);  // 100 ms after the press: still held
  Tick();
  host.ClickControl(category);
  EXPECT_EQ(1, menus);
  MoveClock(1);
  Tick();
  host.ClickControl(category);
  EXPECT_EQ(2, menus);
}

TEST_F(LCDTest, TheSwitchesSpringBackAcrossTheWrapOfTheMillisecondCount) {
  // The count is the low 32 bits of the microseconds in milliseconds: it
  // wraps to 0 after 4294967 ms. A press 30 ms before the wrap.
  platform::CManualClock& clock = f.testTime->Clock();
  const uint64_t wrap = (clock.NowMicros() / (uint64_t{1} << 32) + 1) * (uint64_t{1} << 32);
  clock.Set(wrap - 30'000);
  CountMenus();
  for (int id : {Main::kCategorySwitchId, Main::kBankSwitchId}) host.ClickControl(Control(id));
  ASSERT_EQ(1, menus);
  MoveClock(101);
  Tick();
  host.ClickControl(Control(Main::kCategorySwitchId));
  EXPECT_EQ(2, menus) << "released once the count wrapped";
}

TEST_F(LCDTest, TheBankSwitchOpensNothing) {
  CountMenus();
  host.ClickControl(Control(Main::kBankSwitchId));
  EXPECT_EQ(0, menus);
  EXPECT_FALSE(main.IsModalBrowserOpen());
}

}  // namespace
}  // namespace paneltest
