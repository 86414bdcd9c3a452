/*
 * Checks that alerts go to the installed presenter with the program title, and that a missing
 * title raises an exception before the presenter is asked. The title and presenter are global, so
 * the fixture resets both after each test.
 */
#include "host/Alerts.h"

#include "foundation/TQBException.h"
#include "platform/Alert.h"

#include <gtest/gtest.h>

namespace {

class AlertsTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetAlertPresenter(&mPresenter); }
  void TearDown() override {
    // The presenter is a member of this fixture, so the global pointer must be cleared before the
    // fixture is destroyed.
    platform::SetAlertPresenter(nullptr);
    TQBAlert::ClearTitleText();
  }
  platform::CScriptedAlertPresenter mPresenter;
};

TEST_F(AlertsTest, NoTitleRefusesEveryAlert) {
  EXPECT_THROW(ShowNoteAlert("Can not play Audio"), TQBNullException);
  EXPECT_THROW(ShowErrorAlert("x", ""), TQBNullException);
  EXPECT_TRUE(mPresenter.Requests().empty());
}

TEST_F(AlertsTest, NoteAndErrorAlertsCarryTheTitleAndTheDetailOnItsOwnLine) {
  TQBAlert::SetTitleText("pocketVERSAL Editor");
  ShowNoteAlert("Device was auto stoped.");
  ShowErrorAlert("Cannot set buffer size to audio device.", "( 14 - 8192 )");
  // An empty detail adds no line break, so the message ends with the first text.
  ShowErrorAlert("Cannot set settings to audio device.", "");
  const auto& requests = mPresenter.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].title, "pocketVERSAL Editor");
  EXPECT_EQ(requests[0].message, "Device was auto stoped.");
  EXPECT_EQ(requests[0].kind, platform::EAlertKind::kNote);
  EXPECT_EQ(requests[1].message, "Cannot set buffer size to audio device.\n( 14 - 8192 )");
  EXPECT_EQ(requests[1].kind, platform::EAlertKind::kStop);
  EXPECT_EQ(requests[2].message, "Cannot set settings to audio device.");
  EXPECT_EQ(requests[2].buttons, (std::vector<std::string>{"OK"}));
}

}  // namespace
