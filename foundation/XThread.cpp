/*
 * Runs an object's procedure on one joinable pthread, which names itself before calling it.
 */
#include "foundation/XThread.h"

#include <cstdint>

#include "platform/ThreadName.h"

XThread::~XThread() { Join(); }

void XThread::Join() {
  if (mStarted) {
    pthread_join(mThread, nullptr);
    mStarted = false;
  }
}

bool XThread::Run(IXThreadProc* proc, const char* name) {
  Join();
  // Both fields must be set before pthread_create, because the new thread may read them before
  // that call returns.
  mProc = proc;
  mName = name;
  mStarted = pthread_create(&mThread, nullptr, &XThread::threadentry, this) == 0;
  return mStarted;
}

void* XThread::threadentry(void* arg) {
  const auto* self = static_cast<const XThread*>(arg);
  platform::NameThisThread(self->mName);
  const int result = self->mProc->ThreadProc();
  return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}
