// The nineteen utility dialogs side by side: each as the window shows it when
// opened, compared with its reference image; each fits its page, carries its
// caption and ends on Cancel or on a press on the veil without sending
// anything; each image pixel for pixel.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the references anew, on purpose only.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/ArpPatternDialogs.h"
#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/dialogs/DrumKitDialogs.h"
#include "editor/dialogs/EffectCopyDialogs.h"
#include "editor/dialogs/GlobalSettingDialogs.h"
#include "editor/dialogs/ProgramPartCopyDialogs.h"
#include "tests/gui/SnapshotCheck.h"

#include <functional>

namespace {

using namespace dialogtest;

struct SDialog {
  const char* file;  // of the reference image
  const char* caption;
  int32_t code;
  eMode mode;  // the instrument's mode when the menu item is chosen
  std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> make;
  Messages sent;     // on OK with the opening values
  const char* said;  // then; null for nothing
};

template <class Dialog>
std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> Plain() {
  return [](Z52407::IRemoteSynth* s, const char* caption) { return new Dialog(s, caption); };
}
template <class Dialog>
std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> WithKind(int kind) {
  return [kind](Z52407::IRemoteSynth* s, const char* caption) { return new Dialog(s, kind, caption); };
}

const SDialog kDialogs[] = {
    {"copy_osc.png", "Copy Oscillator", 6, eModeProgPlay, Plain<CopyOSCBrowser>(),
     {"cur prog"}, nullptr},
    {"copy_eg.png", "Copy EG", 9, eModeProgPlay, Plain<CopyEGBrowser>(),
     {"cur prog"}, nullptr},
    {"copy_lfo.png", "Copy LFO", 10, eModeProgPlay, Plain<CopyLFOBrowser>(),
     {"cur prog"}, nullptr},
    {"copy_arp.png", "Copy Arpreggiator", 13, eModeCombiPlay, WithKind<CopyARPBrowserLayer>(1),
     {"cur combi"}, nullptr},
    {"copy_ifx.png", "Copy Insert Effect", 14, eModeProgPlay, WithKind<CopyIFXBrowserLayer>(1),
     {"cur prog"}, nullptr},
    {"swap_ifx.png", "Swap Insert Effect", 15, eModeProgPlay, WithKind<SwapIFXBrowserLayer>(1),
     {}, "Swap IFX Error!"},
    {"copy_mfx.png", "Copy Master/Total Effect", 16, eModeProgPlay, WithKind<CopyMFXBrowserLayer>(1),
     {"cur prog"}, nullptr},
    {"copy_from_combi.png", "Copy From Commbi", 17, eModeMulti, Plain<CopyFromCombiBrowser>(),
     {"dump songctrl -1 0", "dump songtimbre -1 0", "dump songevent -1 0", "cur song"}, nullptr},
    {"copy_from_program.png", "Copy From Program", 19, eModeCombiPlay, Plain<CopyFromProgramBrowser>(),
     {"cur combi"}, nullptr},
    {"copy_from_song.png", "Copy From Song", 23, eModeMulti, Plain<CopyFromSongBrowser>(),
     {}, "Copy From Song Error!"},
    {"copy_scale.png", "Copy Scale", 27, eModeGlobal, Plain<CopyScaleBrowser>(),
     {}, nullptr},
    {"reset_cc_assign.png", "Reset Controller MIDI Assign", 28, eModeGlobal, Plain<ResetCCAsgnBrowser>(),
     {}, nullptr},
    {"copy_drum_kit.png", "Copy Drum Kit", 32, eModeGlobal, WithKind<CopyDKITBrowserLayer>(1),
     {"dump kit 1 8"}, nullptr},
    {"copy_key_setup.png", "Copy Key Setup", 33, eModeGlobal, WithKind<CopyKeySetupBrowser>(0),
     {}, nullptr},
    {"swap_key_setup.png", "Swap Key Setup", 34, eModeGlobal, WithKind<SwapKeySetupBrowser>(0),
     {}, nullptr},
    {"copy_arp_pattern.png", "Copy Arpeggio Pattern", 38, eModeGlobal, WithKind<CopyArpPatternBrowserLayer>(1),
     {"dump pattern -1 5"}, nullptr},
    {"initialize_steps.png", "Initialize Steps", 39, eModeGlobal, WithKind<InitializeStepsBrowser>(0),
     {"dump pattern -1 5"}, nullptr},
    {"copy_step.png", "Copy Step", 40, eModeGlobal, WithKind<ARPCopyStepsBrowser>(0),
     {}, "Copy Arpeggio Step Error!"},
    {"rotate_steps.png", "Rotate Steps", 43, eModeGlobal, WithKind<ARPRotateStepsBrowser>(0),
     {"dump pattern -1 5"}, nullptr},
};

class AllDialogsTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    Synth().SetMultiEmptyStat(0);
  }
  UtilityCommandDialog* OpenInMode(const SDialog& d) {
    Synth().PutMode(d.mode);
    Synth().GetArpPatterns()->Select(10, 0);
    Synth().GetDrumKits()->Select(40, 0);
    f.FlushShortMessages();
    Tick();
    return Open(d.make(f.synth.get(), d.caption));
  }
};

TEST_F(AllDialogsTest, EachAsItOpens) {
  for (const SDialog& d : kDialogs) {
    SCOPED_TRACE(d.caption);
    UtilityCommandDialog* dialog = OpenInMode(d);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(d.caption, dialog->mCaption);
    EXPECT_EQ(d.code, dialog->Command().code);
    EXPECT_EQ(320, dialog->GetWidth());
    EXPECT_EQ(420, dialog->GetHeight());
    for (const CHfcControl* control : dialog->GetControls()) {
      EXPECT_LE(control->mRect.right, dialog->GetWidth()) << control->mId;
      EXPECT_LE(control->mRect.bottom, dialog->GetHeight()) << control->mId;
    }
    EXPECT_NE(nullptr, Control(UtilityCommandDialog::kIdOK));
    EXPECT_NE(nullptr, Control(UtilityCommandDialog::kIdCancel));
    const std::vector<uint32_t> pixels = host.Snapshot();
    guitest::ExpectMatchesReference(pixels, testsupport::CBrowserPageHost::kWidth,
                                    testsupport::CBrowserPageHost::kHeight,
                                    std::string(PV_EDITORDIALOGS_REFERENCE_DIR "/") + d.file,
                                    [](int, int) { return false; });
    host.Close();
  }
}

TEST_F(AllDialogsTest, CancelOrTheVeilEndsEachWithoutSendingAnything) {
  for (const bool veil : {false, true}) {
    for (const SDialog& d : kDialogs) {
      SCOPED_TRACE(std::string(d.caption) + (veil ? " veil" : " cancel"));
      ASSERT_NE(nullptr, OpenInMode(d));
      ExpectEndsQuietly(veil);
    }
  }
}

// OK pressed on each dialog as it opened: what the instrument receives and
// what is said. A swap, a step copy and a song copy refuse their opening
// values (a slot or step with itself, the current song).
TEST_F(AllDialogsTest, OKWithTheOpeningValues) {
  for (const SDialog& d : kDialogs) {
    SCOPED_TRACE(d.caption);
    ASSERT_NE(nullptr, OpenInMode(d));
    const size_t alerts = f.alerts.Requests().size();
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(d.sent, Sent(first));
    const Messages all = Alerts();
    EXPECT_EQ(d.said ? Messages{d.said} : Messages{}, Messages(all.begin() + static_cast<long>(alerts), all.end()));
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

}  // namespace
