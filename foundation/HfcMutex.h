#pragma once
// A recursive mutex that exists only between Create and Destroy; the owner
// calls Destroy before destroying the object.

#include <pthread.h>

class CHfcMutex {
public:
  CHfcMutex() = default;
  CHfcMutex(const CHfcMutex&) = delete;
  CHfcMutex& operator=(const CHfcMutex&) = delete;
  virtual ~CHfcMutex() = default;

  bool Create();
  bool Destroy();
  bool Lock();
  bool Unlock();

private:
  pthread_mutex_t mMutex{};
};
