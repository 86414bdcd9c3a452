#pragma once
// Whether the threads of this process, and those of the processes it started
// (an X server, a window manager), are all at rest: blocked in the kernel
// (waiting for a notification, a lock, a deadline or a sleep's end) at one
// moment, as the kernel tells of each thread and of how often they left the
// processor. Test time moves its clock only then: a thread just notified, or
// woken by the clock and not yet waiting again, is still at work, and what it
// does next may be due at the present time; so is a server woken by a
// request whose reply a thread of ours waits for.
//
// Threads that only watch (the caller, and threads inside a CWatchingThread)
// do not count.

#include <chrono>
#include <string>

namespace testsupport {

// One look: true when every other thread was blocked at the moment it began.
bool OtherThreadsAtRest();

// The other threads (and those of the processes this one started) that are
// not blocked at this moment, as "name (id) state", for a wait's failure to
// say what was still at work; empty when none is.
std::string OtherThreadsAtWork();

// Looks until the other threads are at rest or the timeout has passed (real
// time); true when they are.
bool AwaitOtherThreadsAtRest(std::chrono::milliseconds timeout);

// The same for test time, whose clock moves on regardless: when the threads
// do not come to rest, says on standard error which were still at work, so
// that a failure that follows reads it first.
bool AwaitOtherThreadsAtRestOrSay(std::chrono::milliseconds timeout);

// While it lives, the calling thread is left out of every other thread's look:
// it watches the others and does nothing they wait for.
class CWatchingThread {
public:
  CWatchingThread();
  ~CWatchingThread();
  CWatchingThread(const CWatchingThread&) = delete;
  CWatchingThread& operator=(const CWatchingThread&) = delete;

private:
  int mTid;
};

}  // namespace testsupport
