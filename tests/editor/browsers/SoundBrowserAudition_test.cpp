// Auditioning in the sound browser against the simulated instrument: the
// first pick saves the instrument's state and selects the sound, later picks
// only change it; OK keeps the sound, and every other way out (Cancel,
// Escape, a press beside the page, a filter that drops the sound, a change of
// mode or connection) brings back the sound and the edit buffer from before.
// In Multi mode an empty song is offered for creation.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/XEStaticText.h"
#include "model/ISection.h"
#include "platform/Alert.h"

#include <functional>
#include <string>

namespace {

using namespace browsertest;
using Bytes = std::vector<uint8_t>;

// Picks sounds in the open browser and leaves it in different ways, then checks whether the pick
// was kept or the former state came back. The fixture first makes B002 current and alters its edit
// buffer, which gives a restore something to prove on both the editor's and the instrument's side.
// A pick starts the audition within the click; OK, Cancel and Escape also end it there, while
// closing the page and filtering the list wait for a tick. Changes from elsewhere, such as a new
// mode or a lost connection, take effect through ticks as well. The song tests reuse all this in
// Multi mode, where OK on an empty song leads through an alert.
class SoundBrowserAudition : public SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    Synth().PutCurSound({1, 2});  // B002 current before browsing
    f.FlushShortMessages();
    Tick();
    before = CurrentProgramName();
    ASSERT_EQ("P1-2", before.substr(0, 4));
    // The edit buffer differs from the stored sound: an edit not yet written.
    Synth().Image().At(Z52407::layout::kCurrentProgramOffset)[30] ^= 0x55;
    // Taken after the change to byte 30, so a restore that merely loaded the stored B002 again
    // would not match.
    editBuffer = Buffer();
    // Selecting B002 left notices of its own; the tests count auditions from zero.
    f.recorder.notices.clear();
  }
  Bytes Buffer() {
    const uint8_t* at = Synth().Image().At(Z52407::layout::kCurrentProgramOffset);
    // A copy, so it keeps its bytes when the image changes later.
    return Bytes(at, at + Z52407::layout::kProgramSize);
  }
  // The previous sound and edit buffer are back, on both sides, and the page is gone.
  void ExpectRestored() {
    EXPECT_FALSE(Synth().GetAuditionState());
    EXPECT_EQ(1, Synth().GetCurSound(true).bank);
    EXPECT_EQ(2, Synth().GetCurSound(true).program);
    // The editor's idea of the current sound and the instrument's are checked apart, since a
    // restore could reach one and miss the other.
    EXPECT_EQ(2, f.InstrumentProgram());
    EXPECT_EQ(editBuffer, Buffer());
    // The edit was written straight into the editor's image, so finding it here means the restore
    // also sent the buffer to the instrument.
    EXPECT_EQ(editBuffer, f.instrument->ReadImage(Z52407::layout::kCurrentProgramOffset, Z52407::layout::kProgramSize));
    EXPECT_EQ(BlueBrowserData::kNoSound.bank, host.data.mSelected.bank);
  }
  // Picks A005 (item 5) and A009 under "ALL".
  void PickTwo() {
    size_t first = f.Mark();
    ClickItem(5);
    EXPECT_TRUE(Synth().GetAuditionState());
    EXPECT_EQ((Trace{"PC 5"}), Since(first));
    first = f.Mark();
    ClickItem(9);
    EXPECT_EQ((Trace{"PC 9"}), Since(first));
    // Notices with 1 mark the start of an audition, those with 0 its end. A second start would
    // save A005 as the state to go back to instead of B002.
    EXPECT_EQ(1, AuditionNotices(1)) << "one audition for both picks";
  }

  std::string before;
  Bytes editBuffer;
};

TEST_F(SoundBrowserAudition, TheFirstPickSavesTheStateAndSelectsLaterPicksOnlyChangeTheSound) {
  ASSERT_NE(nullptr, Open());
  const size_t first = f.Mark();
  const uint64_t before = f.testTime->Clock().NowMicros();
  ClickItem(5);
  EXPECT_GE(f.testTime->Clock().NowMicros() - before, 200'000u) << "the pick pauses 200 ms on the test clock";
  f.FlushShortMessages();
  const auto all = f.instrument->Received();
  // Bank select (both bytes), then the program change.
  std::vector<Bytes> channel;
  for (size_t i = first; i < all.size(); ++i) {
    // Leaves out system exclusive messages (0xF0) and active sensing (0xFE), which may come
    // between the channel messages.
    if (!all[i].empty() && all[i][0] != 0xF0 && all[i][0] != 0xFE) channel.push_back(all[i]);
  }
  ASSERT_EQ(3u, channel.size());
  // Controller 0 is the high byte of the bank select, and its value is left open here. Controller
  // 0x20 is the low byte, 0 for bank A, and 0xC0 0x05 selects program 5 on the first channel.
  EXPECT_EQ((Bytes{0xB0, 0x00}), Bytes(channel[0].begin(), channel[0].begin() + 2));
  EXPECT_EQ((Bytes{0xB0, 0x20, 0x00}), channel[1]);
  EXPECT_EQ((Bytes{0xC0, 0x05}), channel[2]);
  EXPECT_TRUE(Synth().GetAuditionState());
  EXPECT_EQ(5, host.data.mSelected.program);
  EXPECT_EQ(editBuffer, Buffer()) << "previewed, not loaded";
  // The texts and switches are compared after a tick, the sound itself before it.
  Tick();
  EXPECT_EQ("A005 P0-5", std::string(static_cast<const char*>(Page()->SoundText()->GetPtrValue())).substr(0, 9));
  EXPECT_EQ("Category Keyboard", std::string(static_cast<const char*>(Page()->CategoryText()->GetPtrValue())));
  EXPECT_TRUE(Page()->GetOKSwitch()->mEnabled);
  EXPECT_EQ(List()->GetItem(5), List()->GetSelectedItem());

  size_t later = f.Mark();
  ClickItem(9);
  EXPECT_EQ((Trace{"PC 9"}), Since(later));
  later = f.Mark();
  ClickItem(9);  // the same sound again: nothing
  EXPECT_EQ(Trace{}, Since(later));
  EXPECT_EQ(1, AuditionNotices(1));
}

TEST_F(SoundBrowserAudition, OKKeepsTheAuditionedSound) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  host.ClickControl(Page()->GetOKSwitch());
  // Up to here the edit buffer was still that of B002; confirming is what loads A009 into it.
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(0, Synth().GetCurSound(true).bank);
  EXPECT_EQ(9, Synth().GetCurSound(true).program);
  EXPECT_EQ("P0-9", CurrentProgramName().substr(0, 4)) << "the stored sound is loaded";
  EXPECT_EQ(9, f.InstrumentProgram());
  EXPECT_TRUE(host.IsOpen());
  Tick();
  EXPECT_FALSE(host.IsOpen());
  // The page has also left the list of open browsers in the shared data.
  EXPECT_TRUE(host.data.mBrowsers.empty());
}

TEST_F(SoundBrowserAudition, ADoubleClickPicksAndConfirms) {
  ASSERT_NE(nullptr, Open());
  // One call with two clicks both starts the audition and ends it by keeping the sound, with no
  // tick between.
  ClickItem(7, 2);
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(7, Synth().GetCurSound(true).program);
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(SoundBrowserAudition, ReturnConfirmsAndTheArrowsAuditionOnTheirWay) {
  ASSERT_NE(nullptr, Open());
  ClickItem(5);
  // The mark follows the click on item 5, so the trace shows the arrow's own program change, from
  // 5 to 6. Return then keeps 6, not the sound clicked first.
  const size_t first = f.Mark();
  host.Key(31);  // down: the next program in the column
  EXPECT_EQ((Trace{"PC 6"}), Since(first));
  host.Key(13);
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(6, Synth().GetCurSound(true).program);
}

TEST_F(SoundBrowserAudition, CancelRestoresTheSoundAndTheEditBuffer) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  host.ClickControl(Page()->GetCancelSwitch());
  // Checked before the tick: the restore belongs to the click and does not depend on the page
  // closing.
  ExpectRestored();
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(SoundBrowserAudition, EscapeRestoresTheSoundAndTheEditBuffer) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  EXPECT_TRUE(host.Key(27));
  ExpectRestored();
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(SoundBrowserAudition, APressBesideThePageRestoresTheSoundAndTheEditBuffer) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  // Here the restore is checked only after the page has closed and one more tick has passed, as
  // the shared selection is cleared later than with Cancel or Escape.
  host.Click(400, 580);
  Tick();
  EXPECT_FALSE(host.IsOpen());
  Tick();  // the shared state hears of the audition's end
  ExpectRestored();
}

TEST_F(SoundBrowserAudition, CancelWithoutAPickOnlyCloses) {
  ASSERT_NE(nullptr, Open());
  const size_t first = f.Mark();
  host.ClickControl(Page()->GetCancelSwitch());
  Tick();
  EXPECT_FALSE(host.IsOpen());
  // No pick means no audition, so there is no end to announce and no state to send back.
  EXPECT_EQ(0, AuditionNotices(0));
  EXPECT_EQ(Trace{}, Since(first));
}

TEST_F(SoundBrowserAudition, AFilterDroppingTheSoundRestoresItAFilterKeepingItKeepsIt) {
  // Set before the page opens, so that A005 passes the filter for category 3 and fails the one for
  // category 1.
  Program(0, 5)[kProgramCategoryByte] = 3;
  ASSERT_NE(nullptr, Open());
  ClickItem(5);
  // Switch 0 stands for "ALL", so a category's switch is one above its number: 4 shows category 3,
  // and 2 shows category 1.
  host.ClickControl(Page()->CategorySwitch(4));  // category 3 keeps A005
  Tick();
  EXPECT_TRUE(Synth().GetAuditionState());
  ASSERT_NE(nullptr, List()->GetSelectedItem());
  EXPECT_EQ(std::string("A005"), std::string(List()->GetSelectedItem()->Caption()).substr(0, 4));
  EXPECT_TRUE(Page()->GetOKSwitch()->mEnabled);

  host.ClickControl(Page()->CategorySwitch(2));  // category 1 drops it
  Tick();
  EXPECT_FALSE(Synth().GetAuditionState());
  // With the sound gone from the list there is nothing for OK to keep, but Cancel must still work
  // because the page stays open.
  EXPECT_FALSE(Page()->GetOKSwitch()->mEnabled);
  EXPECT_TRUE(Page()->GetCancelSwitch()->mEnabled);
  Tick();  // the end of the audition clears the selection everywhere
  EXPECT_EQ("UNSELECTED", std::string(static_cast<const char*>(Page()->SoundText()->GetPtrValue())));
  ExpectRestored();
  EXPECT_TRUE(host.IsOpen());
}

TEST_F(SoundBrowserAudition, AModeChangeOnTheInstrumentRestoresTheSoundAndResetsTheFilters) {
  ASSERT_NE(nullptr, Open());
  // Switch 1 is bank 0. Without a bank chosen first, the reset to -1 further down would prove
  // nothing.
  host.ClickControl(Page()->BankSwitch(1));
  Tick();
  ClickItem(5);
  ASSERT_TRUE(Synth().GetAuditionState());
  f.instrument->PanelModeChange(0);
  // The change arrives as a message from the instrument, so the test waits for its notice before
  // ticking; a tick alone could come too early.
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return !f.recorder.Of("mode").empty(); }));
  Tick(2);
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(-1, host.data.mBank);
  EXPECT_EQ(1, Page()->BankSwitch(0)->GetIntValue());
  EXPECT_EQ(BlueBrowserData::kNoSound.bank, host.data.mSelected.bank);
  EXPECT_EQ(384, List()->GetNumItems()) << "the combinations of the new mode";
}

TEST_F(SoundBrowserAudition, ALostConnectionEndsTheAuditionAndRestoresTheImage) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  // The instrument cannot be reached for the restore any more, so the checks below keep to the
  // editor's image instead of using ExpectRestored.
  Synth().Disconnect();
  Tick(2);
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(2, Synth().GetCurSound(true).program);
  EXPECT_EQ(editBuffer, Buffer());
  EXPECT_FALSE(Page()->GetOKSwitch()->mEnabled);
}

TEST_F(SoundBrowserAudition, ABankListNoticeEndsTheAudition) {
  ASSERT_NE(nullptr, Open());
  PickTwo();
  // Another page writes a sound: the banks change under the browser.
  uint32_t status = 0;
  ASSERT_TRUE(Synth().ExecCommand(5, eModeProgPlay, 3, 100, 0, &status));
  // As with the filter, one tick ends the audition and the next lets the shared selection follow.
  Tick(2);
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(BlueBrowserData::kNoSound.bank, host.data.mSelected.bank);
}

// Multi mode: songs 3 is used, 7 is empty.
class SongBrowser : public SoundBrowserAudition {
protected:
  void SetUp() override {
    // Runs in program mode first, because the base fixture checks a program's name; the switch to
    // Multi mode has to come after it.
    SoundBrowserAudition::SetUp();
    Synth().SetMultiEmptyStat(3);
    Synth().PutMode(eModeMulti);
    Synth().PutCurSound({0, 3});
    f.FlushShortMessages();
    Tick();
    // The change of mode and song adds notices after the base fixture cleared them, so they are
    // cleared again.
    f.recorder.notices.clear();
  }
  void SetSongProtection(int on) {
    // The id has its top bit set and does not fit a positive int32_t, hence the cast.
    Synth().GetGlobal()->PutParamIEx(static_cast<int32_t>(0x80000209), on, 0, eChgSourceEditor);
  }
  bool SongEmpty(int song) { return Synth().Image().Song(static_cast<uint32_t>(song))[Z52407::layout::kSongEmptyFlag] != 0; }
};

TEST_F(SongBrowser, AnEmptySongWithTheProtectionOnIsRefusedAndTheBrowserStillCloses) {
  SetSongProtection(1);
  ASSERT_NE(nullptr, Open());
  ClickItem(7);
  host.ClickControl(Page()->GetOKSwitch());
  // One alert, the refusal: with the protection on, the user is not asked first.
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("S007", f.alerts.Requests()[0].title);
  EXPECT_EQ("Create New Song Error\nWrite Protected.", f.alerts.Requests()[0].message);
  EXPECT_EQ(platform::EAlertKind::kStop, f.alerts.Requests()[0].kind);
  EXPECT_TRUE(SongEmpty(7));
  Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_FALSE(Synth().GetAuditionState());
  EXPECT_EQ(3, Synth().GetCurSound(true).program) << "the previous song stays";
}

TEST_F(SongBrowser, AnEmptySongIsCreatedWhenTheUserAgrees) {
  SetSongProtection(0);
  ASSERT_NE(nullptr, Open());
  ClickItem(7);
  const size_t first = f.Mark();
  // The alert comes up inside the click on OK, so its answer must be queued before. 1 agrees, 2
  // declines.
  f.alerts.QueueAnswer(1);
  host.ClickControl(Page()->GetOKSwitch());
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("Create New Song?", f.alerts.Requests()[0].message);
  EXPECT_EQ("S007", f.alerts.Requests()[0].title);
  EXPECT_FALSE(SongEmpty(7));
  // The flag is read on both sides, as creating the song in the image alone would leave the
  // instrument's song empty.
  EXPECT_FALSE(f.instrument->SongEmpty(7));
  EXPECT_EQ("NEW SONG", std::string(reinterpret_cast<const char*>(Synth().Image().Song(7)), 8));
  const Trace sent = Since(first);
  EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), std::string("Songs"))) << "the new song was sent";
  EXPECT_EQ(7, Synth().GetCurSound(true).program);
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(SongBrowser, ADeclinedCreationLeavesTheSongEmpty) {
  SetSongProtection(0);
  ASSERT_NE(nullptr, Open());
  ClickItem(7);
  f.alerts.QueueAnswer(2);
  host.ClickControl(Page()->GetOKSwitch());
  EXPECT_TRUE(SongEmpty(7));
  Tick();
  // Declining does not return to the list: the page closes as after a refusal, and song 3 is
  // current again.
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(3, Synth().GetCurSound(true).program);
}

TEST_F(SongBrowser, AFailedCreationIsReportedByItsStatus) {
  SetSongProtection(0);
  ASSERT_NE(nullptr, Open());
  ClickItem(7);
  f.alerts.QueueAnswer(1);
  // The protection is off in the editor, so the question is asked and the failure comes from the
  // instrument. Its status 0x02 gives the same text as the editor's own refusal, now as the second
  // alert.
  f.instrument->FailNextRequest(0x02);
  host.ClickControl(Page()->GetOKSwitch());
  ASSERT_EQ(2u, f.alerts.Requests().size());
  EXPECT_EQ("Create New Song Error\nWrite Protected.", f.alerts.Requests()[1].message);
  EXPECT_EQ("S007", f.alerts.Requests()[1].title);
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

// Presses the OK switch again while the first OK's alert is up.
class CPressingAgain : public platform::IAlertPresenter {
public:
  // Records the request before pressing again, so an alert raised by the nested press would be
  // counted too. The return value 1 is the agreeing answer.
  int32_t Present(const platform::SAlertRequest& request) override {
    requests.push_back(request);
    if (again) again();
    return 1;
  }
  std::vector<platform::SAlertRequest> requests;
  // Left empty, the presenter simply records and answers.
  std::function<void()> again;
};

TEST_F(SongBrowser, ASecondOKDuringTheFirstOnesAlertRunsNothing) {
  SetSongProtection(1);
  ASSERT_NE(nullptr, Open());
  ClickItem(7);
  CPressingAgain presenter;
  // The press happens while the first OK is still waiting inside its alert, the moment at which an
  // unguarded command could run twice.
  presenter.again = [&] { host.ClickControl(Page()->GetOKSwitch()); };
  platform::SetAlertPresenter(&presenter);
  host.ClickControl(Page()->GetOKSwitch());
  // The presenter is a local object, so the fixture's own must be back in place before this one
  // goes out of scope.
  platform::SetAlertPresenter(&f.alerts);
  EXPECT_EQ(1u, presenter.requests.size());
  EXPECT_EQ(1, AuditionNotices(0)) << "the audition ended once";
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(SongBrowser, AUsedSongIsKeptWithoutQuestions) {
  // Marked as used before the page opens; the protection is left alone, since keeping a used song
  // raises no alert.
  Synth().SetMultiEmptyStat(5);
  ASSERT_NE(nullptr, Open());
  ClickItem(5);
  host.ClickControl(Page()->GetOKSwitch());
  EXPECT_TRUE(f.alerts.Requests().empty());
  EXPECT_EQ(5, Synth().GetCurSound(true).program);
}

}  // namespace
