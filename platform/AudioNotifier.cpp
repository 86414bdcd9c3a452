/*
 * Queues property notices and calls the matching listeners from one worker thread, which lives
 * from constructor to destructor. One mutex guards the listeners, the queue and the delivery
 * state; it is released around each listener call, so a listener may add, remove or post. The
 * worker, removers and WaitDelivered all wait on the same condition variable, hence notify_all
 * throughout.
 */
#include "platform/AudioNotifier.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
bool Same(AudioObjectId object, AudioListenerProc proc, void* clientData, AudioObjectId otherObject,
          AudioListenerProc otherProc, void* otherData) {
  return object == otherObject && proc == otherProc && clientData == otherData;
}
}  // namespace

// mThread is declared last, so the mutex, queue and flags exist before Run uses them.
CAudioNotifier::CAudioNotifier() : mThread([this] { Run(); }) {}

CAudioNotifier::~CAudioNotifier() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mClosing = true;
  }
  mChanged.notify_all();
  // A listener call in progress is finished first, so the notifier must not be destroyed from a
  // listener: the worker would join itself.
  mThread.join();
}

AudioStatus CAudioNotifier::Add(AudioObjectId object, AudioListenerProc proc, void* clientData) {
  if (!proc) return kAudioErrBadArgument;
  std::lock_guard<std::mutex> lock(mMutex);
  if (IsListening({object, proc, clientData})) return kAudioErrBadArgument;
  mListeners.push_back({object, proc, clientData});
  return kAudioOk;
}

AudioStatus CAudioNotifier::Remove(AudioObjectId object, AudioListenerProc proc, void* clientData) {
  std::unique_lock<std::mutex> lock(mMutex);
  const auto it = std::find_if(mListeners.begin(), mListeners.end(), [&](const Listener& l) {
    return Same(l.object, l.proc, l.clientData, object, proc, clientData);
  });
  if (it == mListeners.end()) return kAudioErrBadArgument;
  mListeners.erase(it);
  // The erase prevents later calls; the wait covers one already running. On the worker thread that
  // wait would never end, as the running call is its own caller.
  if (std::this_thread::get_id() != mThread.get_id()) {
    mChanged.wait(lock, [&] {
      return !Same(mCalling.object, mCalling.proc, mCalling.clientData, object, proc, clientData);
    });
  }
  return kAudioOk;
}

void CAudioNotifier::RemoveAll(AudioObjectId object) {
  std::unique_lock<std::mutex> lock(mMutex);
  std::erase_if(mListeners, [&](const Listener& l) { return l.object == object; });
  if (std::this_thread::get_id() != mThread.get_id()) {
    // Idle mCalling has object 0, which also names the system; without the null test RemoveAll(0)
    // would wait forever.
    mChanged.wait(lock, [&] { return mCalling.proc == nullptr || mCalling.object != object; });
  }
}

void CAudioNotifier::Post(AudioObjectId object, AudioProperty property) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back({object, property});
  }
  mChanged.notify_all();
}

bool CAudioNotifier::WaitDelivered(uint64_t timeoutMicros) {
  std::unique_lock<std::mutex> lock(mMutex);
  // The queue is already empty while its last notice is being delivered, so mDelivering is tested
  // too.
  return mChanged.wait_for(lock, std::chrono::microseconds(timeoutMicros),
                           [&] { return mQueue.empty() && !mDelivering; });
}

bool CAudioNotifier::IsListening(const Listener& listener) const {
  return std::any_of(mListeners.begin(), mListeners.end(), [&](const Listener& l) {
    return Same(l.object, l.proc, l.clientData, listener.object, listener.proc, listener.clientData);
  });
}

void CAudioNotifier::Run() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mChanged.wait(lock, [&] { return mClosing || !mQueue.empty(); });
    if (mClosing) return;
    const Notice notice = mQueue.front();
    mQueue.pop_front();
    mDelivering = true;
    // A copy, since listeners may change mListeners while the mutex is released.
    std::vector<Listener> targets;
    for (const Listener& l : mListeners)
      if (l.object == notice.object) targets.push_back(l);
    for (const Listener& target : targets) {
      // A listener removed by an earlier one of this notice is not called.
      if (mClosing || !IsListening(target)) continue;
      mCalling = target;
      lock.unlock();
      target.proc(notice.object, notice.property, target.clientData);
      lock.lock();
      mCalling = {0, nullptr, nullptr};
      mChanged.notify_all();
    }
    mDelivering = false;
    mChanged.notify_all();
  }
}

}  // namespace platform
