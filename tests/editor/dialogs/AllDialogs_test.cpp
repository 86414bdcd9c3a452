// The nineteen utility dialogs side by side: each as the window shows it when
// opened, compared with its reference image, every text on it whole and
// standing out from what is behind it; each fits its page, carries its
// caption and ends on Cancel or on a press on the veil without sending
// anything; each image pixel for pixel.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the references anew, on purpose only.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/shell/CTabControl.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/gui/SnapshotCheck.h"

namespace {

using namespace dialogtest;

class AllDialogsTest : public DialogTest {
protected:
  UtilityCommandDialog* OpenInMode(const SDialogCase& d) {
    EnterDialogCase(Synth(), d);
    f.FlushShortMessages();
    Tick();
    return Open(d.make(f.synth.get(), d.caption));
  }
};

TEST_F(AllDialogsTest, EachAsItOpens) {
  for (const SDialogCase& d : kUtilityDialogs) {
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
    texttest::ExpectTextsFit(dialog);
    // The caption whole on its tab.
    const CTabControl* tabs = dialog->mHostTabControl;
    ASSERT_NE(nullptr, tabs);
    const tagHfcBmpFontInfo* font = tabs->CaptionFont(d.caption);
    ASSERT_NE(nullptr, font);
    EXPECT_LE(HfcGetBmpTextWidth(font, d.caption), tabs->GetTabWidth()) << "the caption is cut";
    host.Close();
  }
}

// Apart from the images, which each show the window as one drawing left it:
// the text is measured over several drawings.
TEST_F(AllDialogsTest, EveryTextOnEachStandsOut) {
  for (const SDialogCase& d : kUtilityDialogs) {
    SCOPED_TRACE(d.caption);
    ASSERT_NE(nullptr, OpenInMode(d));
    texttest::ExpectLegibleText([this] { return host.Snapshot(); }, testsupport::CBrowserPageHost::kWidth);
    host.Close();
  }
}

TEST_F(AllDialogsTest, CancelOrTheVeilEndsEachWithoutSendingAnything) {
  for (const bool veil : {false, true}) {
    for (const SDialogCase& d : kUtilityDialogs) {
      SCOPED_TRACE(std::string(d.caption) + (veil ? " veil" : " cancel"));
      ASSERT_NE(nullptr, OpenInMode(d));
      ExpectEndsQuietly(veil);
    }
  }
}

// OK pressed on each dialog as it opened: what the instrument receives and
// what is said, and where a block is copied, the block in the editor's and
// the instrument's image. A swap, a step copy and a song copy refuse their
// opening values (a slot or step with itself, the current song).
TEST_F(AllDialogsTest, OKWithTheOpeningValues) {
  for (const SDialogCase& d : kUtilityDialogs) {
    SCOPED_TRACE(d.caption);
    ASSERT_NE(nullptr, OpenInMode(d));
    const Bytes block = MarkCopiedBlock(Synth(), d);
    if (!block.empty()) {
      EXPECT_NE(block, Image(d.copied.to, d.copied.size)) << "the copy must show";
    }
    const size_t alerts = f.alerts.Requests().size();
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(d.sent, Sent(first));
    if (!block.empty()) {
      EXPECT_EQ(block, Image(d.copied.to, d.copied.size));
      EXPECT_EQ(block, OnInstrument(d.copied.to, d.copied.size));
    }
    const Messages all = Alerts();
    EXPECT_EQ(d.said ? Messages{d.said} : Messages{}, Messages(all.begin() + static_cast<long>(alerts), all.end()));
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

}  // namespace
