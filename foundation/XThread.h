#pragma once
// A worker thread running the procedure of an object.

#include <pthread.h>

// The object whose ThreadProc runs on an XThread; its result becomes the
// thread's exit value.
class IXThreadProc {
public:
  virtual ~IXThreadProc() = default;
  virtual int ThreadProc() = 0;
};

// Owns one thread (not its procedure object). The procedure must end by itself:
// the thread is never cancelled, only joined.
class XThread {
public:
  XThread() = default;
  XThread(const XThread&) = delete;
  XThread& operator=(const XThread&) = delete;
  // Joins the thread if one was started.
  ~XThread();

  // Joins an earlier thread of this object, then starts proc->ThreadProc() on a
  // new thread that carries the name (15 characters are kept). False when the
  // thread could not be created.
  bool Run(IXThreadProc* proc, const char* name);
  // Waits for the thread to end; nothing happens when none was started.
  void Join();

private:
  static void* threadentry(void* arg);

  pthread_t mThread{};
  bool mStarted = false;  // pthread_t has no null value of its own
  // What the new thread reads first; the object outlives its thread.
  IXThreadProc* mProc = nullptr;
  const char* mName = nullptr;
};
