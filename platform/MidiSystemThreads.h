#pragma once
// The receive and transmit threads of a MIDI system. They run only while the
// system has users (its clients, and the virtual system's devices): a
// plug-in disposes of its clients when the host closes it, and the host may
// unload it, and with it the system's library, at once. No thread of the
// system may be left then, nor be inside a procedure of the plug-in's.
//
// A system adds a user under Change(), which it takes before its own lock,
// with Run before it; once it has removed one (and waited, without Change,
// for the procedures of it that were running) it calls EndWhenUnused. Change
// is not held while a procedure of a user's runs (but for the completions of
// requests that a removal ended, which the ending threads still run), so a
// procedure may wait for a thread that adds or removes a user. The system's own threads (inside
// a read procedure, a completion or a device's receiver) never start or end
// them: a thread cannot join itself. A last user removed there leaves them
// running until the next change made elsewhere, or until the system goes.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class CMidiSystemThreads {
public:
  struct SBodies {
    std::function<void()> begin;     // before the threads start: the system clears its stop
    std::function<void()> receive;   // the threads' bodies, which return once asked to end
    std::function<void()> transmit;
    std::function<void()> end;       // asks both bodies to end and wakes them
  };

  // Threads named as the user sees them in top -H or a debugger.
  static constexpr const char* kReceiveName = "pv-midi-receive";
  static constexpr const char* kTransmitName = "pv-midi-send";

  explicit CMidiSystemThreads(SBodies bodies) : mBodies(std::move(bodies)) {}
  // Ends the threads when they run.
  ~CMidiSystemThreads();
  CMidiSystemThreads(const CMidiSystemThreads&) = delete;
  CMidiSystemThreads& operator=(const CMidiSystemThreads&) = delete;

  // Held while the system's users change; holds nothing on the system's own
  // threads.
  std::unique_lock<std::mutex> Change();
  // Under Change: starts the threads when they do not run; false when they
  // could not be started.
  bool Run(const std::unique_lock<std::mutex>& change);
  // Under Change: ends the threads and waits for them when they run.
  void End(const std::unique_lock<std::mutex>& change);
  // Ends the threads when unused() (asked under Change) says that nothing
  // uses the system.
  void EndWhenUnused(const std::function<bool()>& unused);
  // Whether the threads run; from any thread, without waiting for a change
  // under way.
  bool Running() const { return mRunning.load(); }

  bool OnReceiveThread() const { return std::this_thread::get_id() == mReceiveId.load(); }
  bool OnTransmitThread() const { return std::this_thread::get_id() == mTransmitId.load(); }
  bool OnOwnThread() const { return OnReceiveThread() || OnTransmitThread(); }

private:
  const SBodies mBodies;
  std::mutex mChange;
  std::thread mReceive, mTransmit;
  // Set by each thread as it starts, so that it knows itself from its first
  // step; cleared once it has ended, as the system may give its id to
  // another thread.
  std::atomic<std::thread::id> mReceiveId, mTransmitId;
  std::atomic<bool> mRunning{false};
};

}  // namespace platform
