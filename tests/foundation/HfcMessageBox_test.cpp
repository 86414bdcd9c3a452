/*
 * Checks how message box arguments become an alert request and how the alert's answer becomes the
 * return value. A scripted presenter takes the place of the real alert: it records each request
 * and hands out queued answers. The type chooses the buttons and a default kind, which the icon
 * may override. Button numbers start at 1.
 */
#include "foundation/HfcMessageBox.h"

#include "platform/Alert.h"

#include <gtest/gtest.h>

namespace {

using platform::EAlertKind;
using Buttons = std::vector<std::string>;

class HfcMessageBoxTest : public ::testing::Test {
protected:
  // The presenter is installed by address, so TearDown has to withdraw it before the fixture and
  // its member are destroyed.
  void SetUp() override { platform::SetAlertPresenter(&mPresenter); }
  void TearDown() override { platform::SetAlertPresenter(nullptr); }

  // A box must have been shown first, as back() on an empty list is undefined.
  const platform::SAlertRequest& Last() const { return mPresenter.Requests().back(); }

  platform::CScriptedAlertPresenter mPresenter;
};

TEST_F(HfcMessageBoxTest, ButtonsAndKindByType) {
  struct Case { int32_t type; Buttons buttons; int32_t cancelItem; EAlertKind kind; };
  // A cancel item of 0 means that no button cancels. Type -7 gives the same three buttons as type
  // 3.
  const Case cases[] = {
      {0, {"OK"}, 0, EAlertKind::kNote},
      {1, {"OK", "Cancel"}, 2, EAlertKind::kNote},
      {2, {"Yes", "No"}, 2, EAlertKind::kNote},
      {3, {"OK", "Cancel", "Don't Save"}, 2, EAlertKind::kPlain},
      {-7, {"OK", "Cancel", "Don't Save"}, 2, EAlertKind::kPlain},
  };
  for (const Case& c : cases) {
    HfcMessageBoxForWindow("Message", "Caption", nullptr, c.type, 0);
    EXPECT_EQ(Last().buttons, c.buttons) << c.type;
    EXPECT_EQ(Last().defaultItem, 1) << c.type;
    EXPECT_EQ(Last().cancelItem, c.cancelItem) << c.type;
    EXPECT_EQ(Last().kind, c.kind) << c.type;
    EXPECT_EQ(Last().title, "Caption");
    EXPECT_EQ(Last().message, "Message");
  }
}

TEST_F(HfcMessageBoxTest, IconChoosesTheKind) {
  struct Case { int32_t type; int32_t icon; EAlertKind kind; };
  // Icon 99 leaves the default kind of its type, here plain for type 3, while icon 2 turns that
  // same type into a note.
  const Case cases[] = {
      {0, 1, EAlertKind::kPlain}, {0, 2, EAlertKind::kNote}, {0, 3, EAlertKind::kCaution},
      {0, 4, EAlertKind::kStop}, {0, 5, EAlertKind::kNote}, {0, 6, EAlertKind::kNote},
      {3, 2, EAlertKind::kNote}, {3, 99, EAlertKind::kPlain}, {3, 4, EAlertKind::kStop},
  };
  for (const Case& c : cases) {
    HfcMessageBox("m", "c", c.type, c.icon);
    EXPECT_EQ(Last().kind, c.kind) << c.type << "/" << c.icon;
  }
}

TEST_F(HfcMessageBoxTest, AnswersAreTheChosenItems) {
  mPresenter.QueueAnswer(1);
  EXPECT_EQ(HfcMessageBox("Save?", "pocketVERSAL Plug-In Editor", 2, 3), 1);  // "Yes"
  mPresenter.QueueAnswer(2);
  EXPECT_EQ(HfcMessageBox("Save?", "pocketVERSAL Plug-In Editor", 2, 3), 2);  // "No"
  // The queued 2 names no button of a box with OK alone, so the result is 1.
  mPresenter.QueueAnswer(2);
  EXPECT_EQ(HfcMessageBox("Done", "pocketVERSAL Plug-In Editor", 0, 2), 1);  // OK is all there is
  mPresenter.QueueAnswer(3);
  EXPECT_EQ(HfcMessageBox("Three", "c", 3, 0), 3);
}

TEST_F(HfcMessageBoxTest, TextsAreCutTo255Bytes) {
  const std::string longText(300, 'm');
  HfcMessageBox(longText.c_str(), longText.c_str(), 0, 0);
  EXPECT_EQ(Last().title, std::string(255, 'm'));
  EXPECT_EQ(Last().message, std::string(255, 'm'));
  // Null texts are accepted and shown as empty.
  HfcMessageBox(nullptr, nullptr, 0, 0);
  EXPECT_EQ(Last().title, "");
}

TEST_F(HfcMessageBoxTest, FormattedMessage) {
  // Arguments are formatted before the request is made; the box has OK alone, so the answer is 1.
  EXPECT_EQ(HfcMessageBoxFormated("%d items of %s", "Caption", 3, "data"), 1);
  EXPECT_EQ(Last().message, "3 items of data");
  EXPECT_EQ(Last().buttons, Buttons{"OK"});
  EXPECT_EQ(Last().kind, EAlertKind::kNote);
}

}  // namespace
