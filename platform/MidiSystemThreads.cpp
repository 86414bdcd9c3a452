/*
 * Starts a pair of threads on demand and joins them again. The lock from Change is handed to Run
 * and End and tells them who is asking: an owned lock may start or join the pair, while an unowned
 * one marks a call from one of the two threads, which changes nothing. EndWhenUnused asks about
 * use and ends the threads under one hold of that lock, so no user can come in between.
 */
#include "platform/MidiSystemThreads.h"

#include "platform/ThreadName.h"

#include <system_error>

namespace platform {

CMidiSystemThreads::~CMidiSystemThreads() {
  std::unique_lock<std::mutex> change = Change();
  End(change);
}

std::unique_lock<std::mutex> CMidiSystemThreads::Change() {
  if (OnOwnThread()) return std::unique_lock<std::mutex>(mChange, std::defer_lock);
  return std::unique_lock<std::mutex>(mChange);
}

bool CMidiSystemThreads::Run(const std::unique_lock<std::mutex>& change) {
  if (!change.owns_lock()) return OnOwnThread();
  if (mReceive.joinable()) return true;
  mBodies.begin();
  try {
    mReceive = StartNamedThread(kReceiveName, [this] {
      mReceiveId.store(std::this_thread::get_id());
      mReceiveId.notify_all();
      mBodies.receive();
    });
    mTransmit = StartNamedThread(kTransmitName, [this] {
      mTransmitId.store(std::this_thread::get_id());
      mTransmitId.notify_all();
      mBodies.transmit();
    });
  } catch (const std::system_error&) {
    // With only the receive thread started, this stops and joins it; with neither, End finds
    // nothing joinable and returns.
    End(change);
    return false;
  }
  // Each knows itself, and carries its name, from the moment Run returns.
  mReceiveId.wait(std::thread::id());
  mTransmitId.wait(std::thread::id());
  mRunning.store(true);
  return true;
}

void CMidiSystemThreads::End(const std::unique_lock<std::mutex>& change) {
  if (!change.owns_lock() || !mReceive.joinable()) return;
  mBodies.end();
  mReceive.join();
  if (mTransmit.joinable()) mTransmit.join();
  mReceiveId.store(std::thread::id());
  mTransmitId.store(std::thread::id());
  mRunning.store(false);
}

void CMidiSystemThreads::EndWhenUnused(const std::function<bool()>& unused) {
  std::unique_lock<std::mutex> change = Change();
  if (change.owns_lock() && unused()) End(change);
}

}  // namespace platform
