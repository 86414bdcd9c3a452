#pragma once
// The notification thread of an audio system: it keeps the listeners of the
// system and of each device, and calls them with the notices posted to it, one
// at a time and in order, on a thread of its own, never under the poster's
// lock. Removing a listener waits for a call of it in progress (unless made
// from that call), so once removed it runs no more.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AudioHardware.h"

namespace platform {

class CAudioNotifier {
public:
  CAudioNotifier();
  // Delivers nothing more; whatever is still queued is dropped.
  ~CAudioNotifier();
  CAudioNotifier(const CAudioNotifier&) = delete;
  CAudioNotifier& operator=(const CAudioNotifier&) = delete;

  // object 0 is the system. kAudioErrBadArgument for a null procedure, an
  // added pair added again or a removed pair that was not there.
  AudioStatus Add(AudioObjectId object, AudioListenerProc proc, void* clientData);
  AudioStatus Remove(AudioObjectId object, AudioListenerProc proc, void* clientData);
  // Drops every listener of a device that went away.
  void RemoveAll(AudioObjectId object);

  // Any thread: queues the notice for the listeners of object.
  void Post(AudioObjectId object, AudioProperty property);

  // Waits (real time) until every notice posted so far has been delivered;
  // false when it took longer than timeoutMicros.
  bool WaitDelivered(uint64_t timeoutMicros);

private:
  struct Listener {
    AudioObjectId object;
    AudioListenerProc proc;
    void* clientData;
  };
  struct Notice {
    AudioObjectId object;
    AudioProperty property;
  };
  void Run();
  bool IsListening(const Listener& listener) const;  // mutex held

  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Listener> mListeners;
  std::deque<Notice> mQueue;
  Listener mCalling{0, nullptr, nullptr};  // the listener being called, if any
  bool mDelivering = false;                // a notice is taken and not yet done
  bool mClosing = false;
  std::thread mThread;
};

}  // namespace platform
