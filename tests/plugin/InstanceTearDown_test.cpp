// Two instances of the effect in one process, as a host makes them. Each has
// its own message thread, and both threads run the process's one loop, so a
// handler of one instance may run on the other's thread: the connection of
// the instance that takes the instrument over, parked in a pause of its
// start-up on the thread of the instance that let it go. The host closes the
// connecting instance meanwhile: the close waits until its connection is off
// the other thread's stack, and the other instance plays on.
#include "plugin/Z524X7Vst.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "midilink/SysExMessages.h"
#include "model/SectionTypes.h"
#include "platform/RunLoop.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;

// Only a fault reaches it.
constexpr std::chrono::seconds kBound{30};

// Handlers of the test's own on the process's loop. Each waits with the
// loop's lock put down until the test lets it go, as a handler that sends a
// long dump at the port's pace does: the message thread that takes one is
// out of the loop meanwhile and takes nothing else.
class CParkingHandlers {
public:
  CParkingHandlers()
      : mKind(platform::NewCustomEventKind()),
        mHandler(platform::InstallCustomEventHandler(mKind, [this](uint64_t id) {
          Park(id);
          return true;
        })) {}
  // Lets every parked one go, and gives each the bound to return.
  ~CParkingHandlers() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (auto& [id, parked] : mParked) parked.release = true;
    mChanged.notify_all();
    mChanged.wait_for(lock, kBound, [&] {
      for (const auto& [id, parked] : mParked) {
        if (!parked.returned) return false;
      }
      return true;
    });
    lock.unlock();
    platform::RemoveCustomEventHandler(mHandler);
  }
  CParkingHandlers(const CParkingHandlers&) = delete;
  CParkingHandlers& operator=(const CParkingHandlers&) = delete;

  platform::CustomEventKind Kind() const { return mKind; }
  // Any thread may post; whichever message thread runs the loop takes it.
  void Post(uint64_t id) const { platform::PostCustomEvent(mKind, id); }
  // Waits until handler `id` parks; the thread that took it, or none when it
  // did not park within the bound.
  std::optional<std::thread::id> AwaitParked(uint64_t id) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mChanged.wait_for(lock, kBound, [&] { return mParked[id].parked; })) return std::nullopt;
    return mParked[id].thread;
  }
  bool OnMainThread(uint64_t id) {
    std::lock_guard<std::mutex> lock(mMutex);
    return mParked[id].onMain;
  }
  void Release(uint64_t id) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mParked[id].release = true;
    }
    mChanged.notify_all();
  }

private:
  struct SParked {
    bool parked = false;
    bool onMain = false;
    bool release = false;
    bool returned = false;
    std::thread::id thread;
  };

  void Park(uint64_t id) {
    {
      platform::CLoopReleased released;
      std::unique_lock<std::mutex> lock(mMutex);
      SParked& parked = mParked[id];
      parked.parked = true;
      parked.onMain = platform::IsMainThread();
      parked.thread = std::this_thread::get_id();
      mChanged.notify_all();
      mChanged.wait(lock, [&] { return parked.release; });
    }
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mParked[id].returned = true;
    }
    mChanged.notify_all();
  }

  const platform::CustomEventKind mKind;
  const uint64_t mHandler;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::map<uint64_t, SParked> mParked;
};

// Whether the calling handler runs inside work handed to its message thread
// (a tear-down that runs the loop while it waits): the work holds the loop's
// lock, and the handler holds it again.
bool InsideWorkHandedToTheThread() {
  platform::UnlockLoop();
  const bool held = platform::HoldsLoop();
  platform::LockLoop();
  return held;
}

// Says when a thread's tear-down runs the loop while it waits; taken by the
// thread elsewhere (its pass before the tear-down), it asks again at the
// thread's next pass.
class CTearDownWatch {
public:
  explicit CTearDownWatch(std::thread::id thread)
      : mThread(thread),
        mKind(platform::NewCustomEventKind()),
        mHandler(platform::InstallCustomEventHandler(mKind, [this](uint64_t) {
          if (std::this_thread::get_id() == mThread && InsideWorkHandedToTheThread()) {
            {
              std::lock_guard<std::mutex> lock(mMutex);
              mSeen = true;
            }
            mChanged.notify_all();
          } else {
            Post();
          }
          return true;
        })) {}
  ~CTearDownWatch() { platform::RemoveCustomEventHandler(mHandler); }
  CTearDownWatch(const CTearDownWatch&) = delete;
  CTearDownWatch& operator=(const CTearDownWatch&) = delete;

  void Post() const { platform::PostCustomEvent(mKind, 0); }
  // Waits until the tear-down runs the loop or `instead` holds, with the
  // mutex that guards what `instead` reads held; whether it was seen.
  template <typename Instead>
  bool AwaitSeenOr(Instead instead) {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait_for(lock, kBound, [&] { return mSeen || instead(); });
    return mSeen;
  }
  std::mutex& Mutex() { return mMutex; }
  std::condition_variable& Changed() { return mChanged; }

private:
  const std::thread::id mThread;
  const platform::CustomEventKind mKind;
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mSeen = false;
  const uint64_t mHandler;
};

class InstanceTearDown : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str())); }
  void TearDown() override { CAtomicInstance::SetName(CAtomicInstance::kDefaultName); }

  static AEffect* Open() { return QF8EditorCreateEffectInstance(testsupport::CTestHost::Callback); }
  static void Resume(CPluginInstance& effect) {
    effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect.Send(kEffSetBlockSize, 0, 64);
    effect.Send(kEffMainsChanged, 0, 1);
  }
  static void Suspend(CPluginInstance& effect) { effect.Send(kEffMainsChanged, 0, 0); }
  // Plays a short note of this key until the instrument has heard it: what
  // the link sends of its own (a connection's) goes first.
  bool PlayUntilHeard(CPluginInstance& effect, uint8_t key) {
    const CSimulatedInstrument::Bytes on{0x9F, key, 1}, off{0x8F, key, 0};
    for (auto end = std::chrono::steady_clock::now() + kBound; std::chrono::steady_clock::now() < end;) {
      effect.Play({{0x9F, key, 1}, {0x8F, key, 0}});
      const auto received = instrument.Received();
      for (size_t i = 0; i + 1 < received.size(); ++i) {
        if (received[i] == on && received[i + 1] == off) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static bool IsModeChangeTo(const CSimulatedInstrument::Bytes& m, uint8_t mode) {
    return m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXModeChange && m[7] == mode;
  }
  // A failure after which the process cannot go on: a thread is stuck for
  // good, or goes on inside an instance that is gone. Reported, then the
  // process ends, so that the run shows it rather than hangs.
  [[noreturn]] void FailAndEnd(const std::string& what) {
    ADD_FAILURE() << what;
    unlink(lock.Path().c_str());
    std::error_code ignored;
    std::filesystem::remove_all(config.Path(), ignored);
    std::fflush(nullptr);
    std::_Exit(1);
  }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  // The connections' pauses pass in test time.
  testsupport::CTestTime testTime;
  testsupport::CPassingTimeouts passing{testTime.Clock()};
  CSimulatedInstrument instrument;
  testsupport::CTestHost host;
};

TEST_F(InstanceTearDown, AClosedInstanceWaitsForItsConnectionParkedOnAnotherInstancesThread) {
  // The first instance's message thread is the process's main thread, where
  // a pause runs the loop.
  CPluginInstance first(Open());
  ASSERT_NE(first.effect, nullptr);
  Resume(first);
  ASSERT_TRUE(PlayUntilHeard(first, 1)) << "the first instance connected";
  auto second = std::make_unique<CPluginInstance>(Open());
  ASSERT_NE(second->effect, nullptr);
  Resume(*second);
  ASSERT_TRUE(static_cast<Z524X7Vst*>(second->effect->object)->IsInert()) << "the first instance holds the instrument";

  // Declared after the instances, so that every parked handler has gone
  // before they close.
  CParkingHandlers parking;
  // Both message threads out of the loop, then the first instance's back in
  // it: what the second instance posts from now on runs on the first's.
  constexpr uint64_t kOne = 1, kOther = 2, kAboveTheConnection = 3;
  parking.Post(kOne);
  parking.Post(kOther);
  const std::optional<std::thread::id> one = parking.AwaitParked(kOne), other = parking.AwaitParked(kOther);
  ASSERT_TRUE(one && other) << "waited for both message threads to take a parking handler";
  ASSERT_NE(parking.OnMainThread(kOne), parking.OnMainThread(kOther));
  const uint64_t firstsThread = parking.OnMainThread(kOne) ? kOne : kOther;
  const uint64_t secondsThread = firstsThread == kOne ? kOther : kOne;
  const std::thread::id secondsThreadId = firstsThread == kOne ? *other : *one;
  parking.Release(firstsThread);

  // Suspended, the first lets go of the instrument for the second, which
  // connects on the first's thread. Its start-up pauses in multi mode, and a
  // handler that waits with the loop's lock put down starts above it there.
  // A menu or a question would not do: the connection's cut ends every run
  // nested in its pause. Only the test ends this one.
  instrument.WhenReceived([kind = parking.Kind(), posted = std::make_shared<std::atomic<bool>>(false)](
                              const CSimulatedInstrument::Bytes& m) {
    if (IsModeChangeTo(m, eModeMulti) && !posted->exchange(true)) platform::PostCustomEvent(kind, kAboveTheConnection);
  });
  Suspend(first);
  ASSERT_TRUE(parking.AwaitParked(kAboveTheConnection).has_value())
      << "waited for a handler to start above the second instance's connection";
  ASSERT_TRUE(parking.OnMainThread(kAboveTheConnection)) << "on the first instance's thread";
  ASSERT_TRUE(static_cast<Z524X7Vst*>(second->effect->object)->HoldsInstrument());
  // The second's own thread runs the loop again, alone.
  parking.Release(secondsThread);

  // The host closes the second instance on a thread of its own.
  CTearDownWatch tearDown(secondsThreadId);
  bool closed = false;
  std::thread closing([&] {
    second->Close();
    {
      std::lock_guard<std::mutex> hold(tearDown.Mutex());
      closed = true;
    }
    tearDown.Changed().notify_all();
  });
  tearDown.Post();
  const bool waits = tearDown.AwaitSeenOr([&] { return closed; });
  if (!waits) {
    std::lock_guard<std::mutex> hold(tearDown.Mutex());
    if (closed) {
      FailAndEnd("the second instance's close returned while its connection still ran on the first's thread");
    }
    FailAndEnd("the second instance's close neither returned nor waited in the loop for its connection on the "
               "first's thread (waited " + std::to_string(kBound.count()) + " s)");
  }
  // Whatever stood above the connection returns: the connection ends, and
  // the close with it.
  parking.Release(kAboveTheConnection);
  {
    std::unique_lock<std::mutex> hold(tearDown.Mutex());
    if (!tearDown.Changed().wait_for(hold, kBound, [&] { return closed; })) {
      FailAndEnd("the second instance's close did not return once its connection could end (waited " +
                 std::to_string(kBound.count()) + " s)");
    }
  }
  closing.join();
  second.reset();

  // The first instance, resumed, takes the instrument back and plays it.
  Resume(first);
  EXPECT_TRUE(PlayUntilHeard(first, 2)) << "a note of the first instance after the second's close";
}

}  // namespace
