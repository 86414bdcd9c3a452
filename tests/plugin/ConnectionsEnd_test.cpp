// The host's program set while no instrument is there waits for the
// connection, and the controllers the host plays after it wait with it. The
// connection's progress window is the last thing the connection closes: while
// the window system takes its time over that, the link already takes the
// host's messages again, but the program is not yet selected. Notes go on
// meanwhile; the controller reaches the instrument only after the program.
#include "plugin/Z524X7Vst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/SectionTypes.h"
#include "platform/ProgressWindow.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;

// Only a fault reaches it.
constexpr std::chrono::seconds kFaultBound{30};

// Progress windows without a display, one of which, once armed, takes its
// time to close: its Hide waits until the test lets it go (or the bound has
// passed), as a window system that is slow to take a window away.
class CSlowToCloseProgress : public platform::IProgressWindowPresenter {
public:
  platform::IProgressWindow* CreateProgressWindow() override { return new CWindow(*this); }

  // The next window to close after this waits.
  void Arm() { mArmed.store(true); }
  bool AwaitClosing() {
    std::unique_lock<std::mutex> lock(mMutex);
    return testsupport::AwaitCondition(
        mChanged, lock, [&] { return mClosing; }, "the connection to close its progress window", kFaultBound);
  }
  void LetClose() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mLetGo = true;
    }
    mChanged.notify_all();
  }

private:
  class CWindow : public platform::CHeadlessProgressWindow {
  public:
    explicit CWindow(CSlowToCloseProgress& presenter) : mPresenter(presenter) {}
    void Hide() override {
      CHeadlessProgressWindow::Hide();
      if (mPresenter.mArmed.exchange(false)) mPresenter.Close();
    }

  private:
    CSlowToCloseProgress& mPresenter;
  };

  void Close() {
    std::unique_lock<std::mutex> lock(mMutex);
    mClosing = true;
    mChanged.notify_all();
    testsupport::AwaitCondition(
        mChanged, lock, [&] { return mLetGo; }, "the test to let the window close", kFaultBound);
  }

  std::atomic<bool> mArmed{false};
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mClosing = false;
  bool mLetGo = false;
};

class ConnectionsEnd : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str()));
    platform::SetProgressWindowPresenter(&progress);
  }
  void TearDown() override {
    progress.LetClose();
    effect.reset();
    platform::SetProgressWindowPresenter(nullptr);
    CAtomicInstance::SetName(CAtomicInstance::kDefaultName);
  }

  // Plays a short note of this key until the instrument has heard it.
  bool PlayUntilHeard(uint8_t key) {
    const std::vector<CSimulatedInstrument::Bytes> note{{0x9F, key, 1}, {0x8F, key, 0}};
    for (auto end = std::chrono::steady_clock::now() + kFaultBound; std::chrono::steady_clock::now() < end;) {
      effect->Play({{0x9F, key, 1}, {0x8F, key, 0}});
      const auto received = instrument->Received();
      if (std::search(received.begin(), received.end(), note.begin(), note.end()) != received.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Where the instrument received the message last; -1 never.
  int LastAt(const CSimulatedInstrument::Bytes& message) const {
    const auto received = instrument->Received();
    const auto found = std::find(received.rbegin(), received.rend(), message);
    return found == received.rend() ? -1 : static_cast<int>(received.rend() - found) - 1;
  }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  // The connections' pauses pass in test time.
  testsupport::CTestTime testTime;
  testsupport::CPassingTimeouts passing{testTime.Clock()};
  testsupport::CTestHost host;
  CSlowToCloseProgress progress;
  std::optional<CSimulatedInstrument> instrument;
  std::optional<CPluginInstance> effect;
};

TEST_F(ConnectionsEnd, AControllerPlayedAfterAProgramSetWithoutTheInstrumentFollowsTheProgram) {
  effect.emplace(QF8EditorCreateEffectInstance(testsupport::CTestHost::Callback));
  ASSERT_NE(effect->effect, nullptr);
  {
    testsupport::CCapturedStandardError error;
    effect->Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->Send(kEffSetBlockSize, 0, 64);
    effect->Send(kEffMainsChanged, 0, 1);
    bool said = false;
    for (auto end = std::chrono::steady_clock::now() + kFaultBound; !said && std::chrono::steady_clock::now() < end;) {
      said = error.SoFar().find("no instrument connected") != std::string::npos;
      if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(said) << "waited for the first attempt, without the instrument, to end";
  }
  const CSimulatedInstrument::Bytes program{0xC0, 45}, controller{0xB0, 74, 64};
  effect->Send(kEffSetProgram, 0, 45);
  effect->Play({{controller[0], controller[1], controller[2]}});

  // The instrument comes. Once its start-up has put it into multi mode, the
  // progress window the connection closes last takes its time.
  instrument.emplace();
  instrument->WhenReceived([this](const CSimulatedInstrument::Bytes& m) {
    if (m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXModeChange && m[7] == eModeMulti) progress.Arm();
  });
  ASSERT_TRUE(progress.AwaitClosing());
  // The link takes the host's messages again: two notes one after the
  // other, so that whatever the router let go with the first has gone.
  ASSERT_TRUE(PlayUntilHeard(1)) << "a note while the window closes";
  ASSERT_TRUE(PlayUntilHeard(2)) << "a second note while the window closes";
  EXPECT_EQ(LastAt(controller), -1) << "the controller reached the instrument before the program";
  // The start-up has selected the program the image holds; the host's is
  // selected again once the connection has ended.
  const int parkedAt = static_cast<int>(instrument->Received().size()) - 1;

  progress.LetClose();
  bool followed = false;
  const auto end = std::chrono::steady_clock::now() + kFaultBound;
  while (!followed && std::chrono::steady_clock::now() < end) {
    effect->Play({});
    followed = LastAt(program) > parkedAt && LastAt(controller) > LastAt(program);
    if (!followed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(followed) << "program change at " << LastAt(program) << ", controller at " << LastAt(controller);
}

}  // namespace
