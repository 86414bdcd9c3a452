#include "foundation/XThread.h"

#include <cstdint>

XThread::~XThread() { Join(); }

void XThread::Join() {
  if (mStarted) {
    pthread_join(mThread, nullptr);
    mStarted = false;
  }
}

bool XThread::Run(IXThreadProc* proc) {
  Join();
  mStarted = pthread_create(&mThread, nullptr, &XThread::threadentry, proc) == 0;
  return mStarted;
}

void* XThread::threadentry(void* arg) {
  const int result = static_cast<IXThreadProc*>(arg)->ThreadProc();
  return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}
