// The base of the Combination and SEQ pages, on a page of sixteen numbered
// rows over the real main window, the real instrument object and the
// simulated instrument.

#include "editor/pages/modes/CombiMultiLayerBase.h"

#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/XEControlContainer.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <memory>

namespace {

using modestest::ModesPageTest;

// Sixteen rows of a number light each, two columns of eight, as the play
// pages lay them out; it counts the status updates the base asks for.
class CRowsPage : public CombiMultiLayerBase {
public:
  // Passes everything on to the base; the flag decides whether OnCreate below files each group in
  // a track shift list.
  CRowsPage(Z52407::IRemoteSynth* synth, eMode mode, bool lists) : CombiMultiLayerBase(synth, mode, lists) {}

  // Builds the groups in track order, so a group's container index, its light's index and its
  // track number agree, which the tests rely on. Track 10, for example, is half 1, row 2, and its
  // group stands at x 279, y 36.
  bool OnCreate() override {
    CHfcBmp* base = ResourceManager::GetInstance()->LoadImage("Container_Base");
    for (int t = 0; t < kNumTracks; ++t) {
      const int half = t / kTracksPerHalf, row = t % kTracksPerHalf;
      auto* group = new XEControlContainer();
      group->mLayer = this;
      group->mX = 9 + 270 * half, group->mY = 6 + 15 * row, group->mWidth = 13, group->mHeight = 13;
      group->mBackBmp = base;
      group->mFrame = GetTargetMode() == eModeMulti;
      AddContainer(group);
      if (mUseTrackShiftLists) AddTrackShiftList(half, group);
      XEControlCreater creater;
      // The light is placed from its group's corner, so it needs the group's position set first.
      creater.mBackBmp = base, creater.mOriginX = group->mX, creater.mOriginY = group->mY;
      if (!CreateTrackNumbers(&creater, group, t, 1, 1)) return false;
    }
    // The base's own creation comes last, when all sixteen groups and lights exist.
    return CombiMultiLayerBase::OnCreate();
  }
  // Replaces the base's update with a count, so a test can tell how often it was asked for.
  void UpdateControlStatus() override { ++statusUpdates; }

  int statusUpdates = 0;
};

class CombiMultiBaseTest : public ModesPageTest {
protected:
  // The page uses the fixture's instrument object and window, so it goes before the fixture takes
  // those down.
  void TearDown() override {
    Close();
    ModesPageTest::TearDown();
  }

  // The page over the mode pages' background, shown, hearing the editor's MIDI.
  CRowsPage* Open(eMode mode, bool lists) {
    // The page stays in a local pointer until it is created, so a failure returns null and leaves
    // Close nothing to do. Call Close before opening a second page, or the first is replaced
    // without being removed from the window.
    auto page = std::make_unique<CRowsPage>(f.synth.get(), mode, lists);
    CHfcBmp* background = ResourceManager::GetInstance()->LoadImage("Background_MainTab_Large");
    if (!background || !page->Create(CTabPageLayerCreateParam{0, 0, background}, &host.window)) return nullptr;
    page->Show(false);
    main.RegistLayerAsMIDIReceiver(page.get(), false);
    mPage = std::move(page);
    return mPage.get();
  }
  void Close() {
    // A test may have closed the page itself, and TearDown calls this again.
    if (!mPage) return;
    // The window lets go of the page first, while the object still exists; only then is it
    // destroyed and freed.
    host.window.RemoveLayer(mPage.get(), false);
    mPage->Destroy();
    mPage.reset();
  }

  // The timbres or tracks whose number lights now.
  std::vector<int> Lit() {
    std::vector<int> lit;
    const auto& lights = mPage->GetTrackIndicators();
    for (size_t t = 0; t < lights.size(); ++t) {
      // A light counts as lit while its countdown runs, so Lit must be read before enough ticks
      // have passed to end it.
      if (lights[t]->GetCountdown() > 0) lit.push_back(static_cast<int>(t));
    }
    return lit;
  }
  // Every light goes out.
  void Fade() {
    for (int i = 0; i < 20; ++i) Tick(50);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(std::vector<int>{}, Lit());
  }

  std::unique_ptr<CRowsPage> mPage;
};

// Bases are 0x100 apart, from 0x500 for a Combination and 0x400 for SEQ: timbre 3 gives 0x500 +
// 0x300 = 0x800. Indexes outside 0 to 15 are not clamped, so SEQ's -1 gives 0x300, while modes
// without tracks give 0.
TEST_F(CombiMultiBaseTest, TheIdBasesOfTheTimbresAndTracks) {
  struct Case {
    eMode mode;
    int t;
    int base;
  };
  const Case cases[] = {{eModeCombiPlay, 0, 0x500}, {eModeCombiPlay, 3, 0x800}, {eModeCombiPlay, 15, 0x1400},
                        {eModeCombiEdit, 15, 0x1400}, {eModeCombiPlay, 16, 0x1500}, {eModeMulti, 0, 0x400},
                        {eModeMulti, 3, 0x700},      {eModeMulti, 15, 0x1300},     {eModeMulti, -1, 0x300},
                        {eModeProgEdit, 3, 0},       {eModeGlobal, 15, 0}};
  for (const Case& c : cases) {
    CRowsPage page(f.synth.get(), c.mode, false);
    EXPECT_EQ(c.base, page.GetBaseId(c.t)) << int(c.mode) << " " << c.t;
    // A zero base stands for a mode without tracks here; a new case whose sum comes to 0 in a mode
    // with tracks would break this shortcut.
    EXPECT_EQ(c.base ? 16 : 0, page.GetNumTracks()) << int(c.mode);
  }
  for (int t = 0; t < 16; ++t) {
    CRowsPage combi(f.synth.get(), eModeCombiPlay, false), multi(f.synth.get(), eModeMulti, true);
    EXPECT_EQ(0x500 + 256 * t, combi.GetBaseId(t));
    EXPECT_EQ(0x400 + 256 * t, multi.GetBaseId(t));
  }
}

TEST_F(CombiMultiBaseTest, ANoteLightsTheTimbresOnItsChannelAndThoseOnTheGlobalChannel) {
  InstrumentSelects(eModeCombiPlay);
  // All timbres start on channel 1, which no note below uses, so only those moved afterwards can
  // light.
  for (int t = 0; t < 16; ++t) PanelSets(eModeCombiPlay, 0x504 + 256 * t, 0);
  PanelSets(eModeCombiPlay, 0x504 + 256 * 2, 4);    // channel 5
  PanelSets(eModeCombiPlay, 0x504 + 256 * 7, 16);   // the global channel
  PanelSets(eModeCombiPlay, 0x504 + 256 * 12, 4);
  PanelSets(eModeCombiPlay, 0x504 + 256 * 13, 5);   // channel 6
  ASSERT_NE(nullptr, Open(eModeCombiPlay, false));
  // The low four bits of the status byte are the channel counted from 0, so 0x94 matches the
  // stored value 4. Timbre 13, on 5, stays dark.
  InstrumentPlays({0x94, 60, 100});
  EXPECT_EQ((std::vector<int>{2, 7, 12}), Lit());
  Fade();
  // The global channel's timbres light whatever the channel.
  InstrumentPlays({0x9F, 60, 1});
  EXPECT_EQ((std::vector<int>{7}), Lit());
}

TEST_F(CombiMultiBaseTest, ANoteLightsTheTracksOnExactlyItsChannel) {
  InstrumentSelects(eModeMulti);
  for (int t = 0; t < 16; ++t) PanelSets(eModeMulti, 0x404 + 256 * t, t);
  // Track 9 leaves its own channel and joins track 4, so one note must light both.
  PanelSets(eModeMulti, 0x404 + 256 * 9, 4);
  ASSERT_NE(nullptr, Open(eModeMulti, true));
  InstrumentPlays({0x94, 60, 100});
  EXPECT_EQ((std::vector<int>{4, 9}), Lit());
  Fade();
  InstrumentPlays({0x9F, 60, 100});
  EXPECT_EQ((std::vector<int>{15}), Lit());
}

TEST_F(CombiMultiBaseTest, OnlyNoteOnsWithAVelocityReachThePage) {
  InstrumentSelects(eModeMulti);
  // Every track listens to the channel of the messages below, so a dark page can only be due to
  // the kind of message or its zero velocity.
  for (int t = 0; t < 16; ++t) PanelSets(eModeMulti, 0x404 + 256 * t, 4);
  ASSERT_NE(nullptr, Open(eModeMulti, true));
  const std::vector<std::vector<uint8_t>> silent = {
      {0x94, 60, 0}, {0x84, 60, 64}, {0xB4, 1, 100}, {0xE4, 0, 64}, {0xC4, 3}, {0xA4, 60, 100}};
  for (const auto& message : silent) {
    InstrumentPlays(message);
    EXPECT_EQ(std::vector<int>{}, Lit()) << int(message[0]) << " " << int(message.back());
  }
  // While hidden the page lights nothing either.
  mPage->Hide(false);
  InstrumentPlays({0x94, 60, 1});
  EXPECT_EQ(std::vector<int>{}, Lit());
  mPage->Show(false);
  InstrumentPlays({0x94, 60, 1});
  // The same note that was ignored while hidden now lights all sixteen, which proves that the page
  // was listening and the silence above was its choice.
  EXPECT_EQ(16u, Lit().size());
}

TEST_F(CombiMultiBaseTest, TheProgramModeLightsNothing) {
  InstrumentSelects(eModeMulti);
  for (int t = 0; t < 16; ++t) PanelSets(eModeMulti, 0x404 + 256 * t, 4);
  ASSERT_NE(nullptr, Open(eModeMulti, true));
  // The page stays open and shown; only the instrument's mode changes, so that alone must keep the
  // lights dark.
  InstrumentSelects(eModeProgPlay);
  InstrumentPlays({0x94, 60, 100});
  EXPECT_EQ(std::vector<int>{}, Lit());
}

TEST_F(CombiMultiBaseTest, ATrackNumberMakesItsTrackTheCurrentOne) {
  InstrumentSelects(eModeMulti);
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 3);
  CRowsPage* page = Open(eModeMulti, true);
  ASSERT_NE(nullptr, page);
  // The track was set before the page existed, so the page must have read it on opening and not
  // from a notice.
  EXPECT_EQ(3, page->GetActiveContainerIndex());
  // Track 11: the second half's third group.
  host.ClickControl(page->GetTrackIndicators()[10]);
  Tick();
  EXPECT_EQ(10, page->GetActiveContainerIndex());
  EXPECT_EQ(10, EditorValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
  EXPECT_EQ(10, InstrumentValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
  // The instrument's own choice marks its track.
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 5);
  EXPECT_EQ(5, page->GetActiveContainerIndex());
}

TEST_F(CombiMultiBaseTest, WithoutTheListsTheGroupsOwnIndexCounts) {
  InstrumentSelects(eModeMulti);
  // Starts from another track, so that 13 can only come from the click.
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 0);
  CRowsPage* page = Open(eModeMulti, false);
  ASSERT_NE(nullptr, page);
  host.ClickControl(page->GetTrackIndicators()[13]);
  Tick();
  EXPECT_EQ(13, page->GetActiveContainerIndex());
  EXPECT_EQ(13, InstrumentValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
}

TEST_F(CombiMultiBaseTest, OnACombinationPageATrackNumberWritesNothing) {
  InstrumentSelects(eModeCombiPlay);
  CRowsPage* page = Open(eModeCombiPlay, false);
  ASSERT_NE(nullptr, page);
  const size_t mark = f.Mark();
  host.ClickControl(page->GetTrackIndicators()[6]);
  Tick();
  EXPECT_EQ(6, page->GetActiveContainerIndex());
  // Sends out short messages still waiting, so that one written by the click would show in the
  // trace.
  f.FlushShortMessages();
  EXPECT_EQ(std::vector<std::string>{}, f.TraceSince(mark));
  // A change of the current track's id marks nothing on a Combination page.
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 2);
  EXPECT_EQ(6, page->GetActiveContainerIndex());
}

TEST_F(CombiMultiBaseTest, TheStatusFollowsEveryNoticeButTheCurrentTrack) {
  InstrumentSelects(eModeMulti);
  CRowsPage* page = Open(eModeMulti, true);
  ASSERT_NE(nullptr, page);
  // Taken after opening, because showing the page asks for an update too.
  int before = page->statusUpdates;
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 7);
  EXPECT_EQ(before, page->statusUpdates);
  EXPECT_EQ(7, page->GetActiveContainerIndex());
  // A value of the SEQ's own section (arpeggiator A's octave), which the page hears.
  Z52407::ISection* owner = nullptr;
  ASSERT_TRUE(f.synth->GetEditBuffer(eModeMulti)->FindSectionByPID(0x202, &owner));
  // Makes sure the edit buffer itself owns the id, and not one of its inner sections, since the
  // buffer's notices are the ones meant here.
  ASSERT_EQ(static_cast<Z52407::ISection*>(f.synth->GetEditBuffer(eModeMulti)), owner);
  // Picks whichever of 1 and 2 is not the present value, so the panel makes a real change.
  PanelSets(eModeMulti, 0x202, EditorValue(eModeMulti, 0x202) == 2 ? 1 : 2);
  EXPECT_LT(before, page->statusUpdates);
  // A connection notice is handled at once, never queued.
  before = page->statusUpdates;
  // Clears the mark, so that finding 7 again shows the connection notice reads the current track
  // anew.
  page->SetActiveContainerIndex(-1);
  const size_t queued = page->GetQueuedEventCount();
  page->OnRemoteSynthConnectionStateChanged(f.synth.get(), true, true);
  EXPECT_EQ(before + 1, page->statusUpdates);
  EXPECT_EQ(7, page->GetActiveContainerIndex());
  EXPECT_EQ(queued, page->GetQueuedEventCount());
  // Show asks too.
  before = page->statusUpdates;
  page->Show(false);
  EXPECT_EQ(before + 1, page->statusUpdates);
}

// Half 1 is tracks 8 to 15. Hiding a group must also hide its light, which is a separate control.
TEST_F(CombiMultiBaseTest, TrackShiftShowsOneHalf) {
  InstrumentSelects(eModeMulti);
  CRowsPage* page = Open(eModeMulti, true);
  ASSERT_NE(nullptr, page);
  page->TrackShift(1);
  for (int t = 0; t < 16; ++t) {
    EXPECT_EQ(t >= 8, page->GetContainerByIndex(t)->mVisible) << t;
    EXPECT_EQ(t >= 8, page->GetTrackIndicators()[static_cast<size_t>(t)]->mVisible) << t;
  }
  page->TrackShift(0);
  for (int t = 0; t < 16; ++t) EXPECT_EQ(t < 8, page->GetContainerByIndex(t)->mVisible) << t;
}

// There is nothing to compare: the test passes if neither change calls into the freed page. The
// first id is one the page follows, the second belongs to a track.
TEST_F(CombiMultiBaseTest, APageLeavesTheSeqBufferWhenDestroyed) {
  InstrumentSelects(eModeMulti);
  ASSERT_NE(nullptr, Open(eModeMulti, true));
  Close();
  // The buffer's notices find no page.
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 9);
  PanelSets(eModeMulti, 0x402, 12);
}

}  // namespace

namespace {

// The editor closed while the instrument object lives on, and opened again.
class EditorReopenTest : public modestest::ModesPageTest {};

// Changes arrive in three stages: before the close, while no page exists, and after reopening. The
// instrument object outlives the window throughout, so the old pages must have left it, and the
// new ones must both read what they missed and hear what follows.
TEST_F(EditorReopenTest, NoNoticeReachesThePagesOfAClosedEditor) {
  InstrumentSelects(eModeMulti);
  for (int t = 0; t < 16; ++t) PanelSets(eModeMulti, 0x404 + 256 * t, 4);
  InstrumentPlays({0x94, 60, 100});
  main.Destroy();
  // The instrument's changes and notes after the close.
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 7);
  PanelSets(eModeMulti, 0x402, 55);
  PanelSets(eModeCombiPlay, 0x502, 66);
  InstrumentPlays({0x94, 61, 100});
  f.synth->PutCurSound({0, 3});
  // Runs the work still queued, so a late notice to a page that is gone would strike here, before
  // new pages exist.
  platform::RunPending();
  // Opened again: the new pages hear it all.
  ASSERT_TRUE(main.Create(&host.window));
  main.Show(false);
  Tick();
  auto* play = dynamic_cast<CombiMultiLayerBase*>(main.GetModeTab(Z52407BackgroundLayer::kGUISeq)->GetTabPageLayer(0));
  ASSERT_NE(nullptr, play);
  InstrumentSelects(eModeMulti);
  // Track 7 was chosen while the editor was closed, so no notice could have told this page.
  EXPECT_EQ(7, play->GetActiveContainerIndex());
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 9);
  EXPECT_EQ(9, play->GetActiveContainerIndex());
  InstrumentPlays({0x94, 62, 100});
  // Track 0 still has the channel value 4 it was given before the close, so the 0x94 note lights
  // it.
  EXPECT_GT(play->GetTrackIndicators()[0]->GetCountdown(), 0);
}

}  // namespace
