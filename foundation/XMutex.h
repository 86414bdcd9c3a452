#pragma once
// The MIDI link's recursive mutex. Its users lock and unlock mMutex directly
// and clear mCreated when they close.

#include <pthread.h>

struct XMutex {
  XMutex() = default;
  XMutex(const XMutex&) = delete;
  XMutex& operator=(const XMutex&) = delete;
  ~XMutex();

  // Initialises mMutex as recursive; mCreated tells whether that succeeded.
  bool Create();

  pthread_mutex_t mMutex{};
  bool mCreated = false;
};
