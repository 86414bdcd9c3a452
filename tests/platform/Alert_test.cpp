#include "platform/Alert.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

platform::SAlertRequest TwoButtons() {
  platform::SAlertRequest request;
  request.title = "Title";
  request.message = "Message";
  request.buttons = {"OK", "Cancel"};
  request.cancelItem = 2;
  return request;
}

TEST(Alert, ScriptedPresenterAnswersInTurnAndRecords) {
  platform::CScriptedAlertPresenter presenter;
  platform::SetAlertPresenter(&presenter);
  presenter.QueueAnswer(2);
  presenter.QueueAnswer(7);  // no such button: the default counts
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 2);
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 1);
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 1);  // queue empty
  platform::SetAlertPresenter(nullptr);
  ASSERT_EQ(presenter.Requests().size(), 3u);
  EXPECT_EQ(presenter.Requests()[0].title, "Title");
  EXPECT_EQ(presenter.Requests()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

// A presenter whose run was ended from outside (the window that asked went
// away) answers 0: that is no consent, where the request can be cancelled.
TEST(Alert, NoChoiceCountsAsCancelWhereThereIsOneAndAsTheDefaultElse) {
  platform::CScriptedAlertPresenter presenter;
  platform::SetAlertPresenter(&presenter);
  platform::SAlertRequest oneButton = TwoButtons();
  oneButton.buttons = {"OK"};
  oneButton.cancelItem = 0;
  presenter.QueueAnswer(0);
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 2);
  presenter.QueueAnswer(0);
  EXPECT_EQ(platform::RunAlert(oneButton), 1);
  presenter.QueueAnswer(-1);  // no button, but an answer: the default, as before
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 1);
  platform::SetAlertPresenter(nullptr);
}

TEST(Alert, HeadlessDefaultSaysWhatWasAskedAndAnswersTheDefault) {
  testsupport::CScopedEnvironment environment;
  environment.Unset("DISPLAY");
  environment.Unset("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunAlert(TwoButtons()), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Title"), std::string::npos);
  EXPECT_NE(said.find("Message"), std::string::npos);
  EXPECT_NE(said.find("[OK]"), std::string::npos);
}

}  // namespace
