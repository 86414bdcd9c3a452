#include "tests/support/ThreadsAtRest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

std::mutex g_watchingLock;
std::vector<int> g_watching;  // thread ids inside a CWatchingThread

std::vector<int> Watching() {
  std::lock_guard<std::mutex> lock(g_watchingLock);
  return g_watching;
}

uint64_t Switches(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<uint64_t>(usage.ru_nvcsw) + static_cast<uint64_t>(usage.ru_nivcsw);
}

// How often the other threads of the process have left the processor, all
// together; false when the calling thread left it meanwhile, which would
// make the count unreliable.
bool OthersSwitches(uint64_t& count) {
  const uint64_t own = Switches(RUSAGE_THREAD);
  const uint64_t all = Switches(RUSAGE_SELF);
  if (Switches(RUSAGE_THREAD) != own) return false;
  count = all - own;
  return true;
}

// The kernel's files of the process's threads, kept open between looks: a
// look reads each again from its start, which is cheaper than finding it.
class CThreadFiles {
public:
  ~CThreadFiles() {
    for (const auto& [tid, fd] : mFiles) close(fd);
    if (mTasks != nullptr) closedir(mTasks);
  }

  // True when every thread but those left out is blocked: sleeping,
  // stopped or ended.
  bool OthersBlocked(const std::vector<int>& leftOut) {
    if (mTasks == nullptr) mTasks = opendir("/proc/self/task");
    if (mTasks == nullptr) return false;
    rewinddir(mTasks);
    bool blocked = true;
    std::map<int, int> seen;
    while (const dirent* entry = readdir(mTasks)) {
      const int tid = std::atoi(entry->d_name);
      if (tid <= 0) continue;
      const int fd = FileOf(tid);
      if (fd < 0) continue;
      seen.emplace(tid, fd);
      mFiles.erase(tid);
      if (blocked && std::find(leftOut.begin(), leftOut.end(), tid) == leftOut.end()) {
        blocked = Blocked(fd);
      }
    }
    for (const auto& [tid, fd] : mFiles) close(fd);  // threads that ended
    mFiles = std::move(seen);
    return blocked;
  }

private:
  int FileOf(int tid) {
    const auto it = mFiles.find(tid);
    if (it != mFiles.end()) return it->second;
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }

  // The state follows the command name, which is in parentheses and may
  // itself hold any character.
  static bool Blocked(int fd) {
    char stat[512];
    const ssize_t n = pread(fd, stat, sizeof stat - 1, 0);
    if (n <= 0) return true;  // it ended
    stat[n] = 0;
    const char* name = std::strrchr(stat, ')');
    if (name == nullptr || name[1] == 0) return false;
    const char state = name[2];
    return state == 'S' || state == 'T' || state == 't' || state == 'Z' || state == 'X';
  }

  DIR* mTasks = nullptr;
  std::map<int, int> mFiles;  // thread id -> its open stat file
};

std::mutex g_lookLock;
CThreadFiles g_files;

}  // namespace

bool OtherThreadsAtRest() {
  std::vector<int> leftOut = Watching();
  leftOut.push_back(gettid());
  std::lock_guard<std::mutex> lock(g_lookLock);
  // A thread at work either is seen running or runnable, or leaves the
  // processor before it is seen blocked. So when every other thread was
  // seen blocked and none left the processor since the look began, all of
  // them were blocked at once when it began.
  uint64_t before = 0, after = 0;
  return OthersSwitches(before) && g_files.OthersBlocked(leftOut) && OthersSwitches(after) && before == after;
}

bool AwaitOtherThreadsAtRest(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Threads at work mostly come to rest within a few tens of microseconds;
  // longer work is looked at less often, so the looks take little of the
  // processor from it.
  auto interval = std::chrono::microseconds(20);
  for (;;) {
    if (OtherThreadsAtRest()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(interval);
    interval = std::min<std::chrono::microseconds>(interval * 2, std::chrono::milliseconds(1));
  }
}

CWatchingThread::CWatchingThread() : mTid(gettid()) {
  std::lock_guard<std::mutex> lock(g_watchingLock);
  g_watching.push_back(mTid);
}

CWatchingThread::~CWatchingThread() {
  std::lock_guard<std::mutex> lock(g_watchingLock);
  g_watching.erase(std::find(g_watching.begin(), g_watching.end(), mTid));
}

}  // namespace testsupport
