#include "tests/support/ThreadsAtRest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// Whether a thread in this state (the kernel's letter) is blocked: sleeping,
// stopped or ended.
bool BlockedState(char state) { return state == 'S' || state == 'T' || state == 't' || state == 'Z' || state == 'X'; }

// Where a thread's stat file gives its state: after the command name, which
// is in parentheses and may itself hold any character; null when the text
// stops short of it.
const char* StateIn(const char* stat) {
  const char* close = std::strrchr(stat, ')');
  if (close == nullptr || close[1] == 0 || close[2] == 0) return nullptr;
  return close + 2;
}

// Whether the thread whose stat file this is is blocked: sleeping, stopped
// or ended.
bool Blocked(int fd) {
  char stat[512];
  const ssize_t n = pread(fd, stat, sizeof stat - 1, 0);
  if (n <= 0) return true;  // it ended
  stat[n] = 0;
  const char* state = StateIn(stat);
  return state != nullptr && BlockedState(*state);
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

  DIR* mTasks = nullptr;
  std::map<int, int> mFiles;  // thread id -> its open stat file
};

// The whole text of a file of the kernel's; empty when it cannot be read.
std::string ReadAll(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[512];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

std::vector<uint64_t> Numbers(const std::string& text) {
  std::vector<uint64_t> numbers;
  const char* p = text.c_str();
  for (char* end = nullptr;; p = end) {
    const unsigned long long number = std::strtoull(p, &end, 10);
    if (end == p) break;
    numbers.push_back(number);
  }
  return numbers;
}

std::string TaskPath(int pid, int tid, const char* file) {
  return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/" + file;
}

std::vector<int> Tasks(int pid) {
  std::vector<int> tasks;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (dir == nullptr) return tasks;
  while (const dirent* entry = readdir(dir)) {
    if (const int tid = std::atoi(entry->d_name); tid > 0) tasks.push_back(tid);
  }
  closedir(dir);
  return tasks;
}

// A thread of a process this one started, directly or through another.
struct SStartedThread {
  int pid;
  int tid;
};

// The threads of the processes this one started, and of theirs: an X
// server, a window manager, a dialog program. What the product waits for
// may be their work: a reply of the X server, which a thread of ours waits
// for at rest while the server, woken by the request, has yet to run.
std::vector<SStartedThread> StartedThreads() {
  std::vector<SStartedThread> threads;
  std::vector<int> processes{getpid()};
  for (size_t i = 0; i < processes.size(); ++i) {
    for (const int tid : Tasks(processes[i])) {
      if (i != 0) threads.push_back({processes[i], tid});
      for (const uint64_t child : Numbers(ReadAll(TaskPath(processes[i], tid, "children")))) {
        processes.push_back(static_cast<int>(child));
      }
    }
  }
  return threads;
}

// How often the threads were given the processor, all together (a thread
// that ended counts nothing).
uint64_t Runs(const std::vector<SStartedThread>& threads) {
  uint64_t runs = 0;
  for (const SStartedThread& thread : threads) {
    const std::vector<uint64_t> stat = Numbers(ReadAll(TaskPath(thread.pid, thread.tid, "schedstat")));
    if (stat.size() >= 3) runs += stat[2];
  }
  return runs;
}

bool AllBlocked(const std::vector<SStartedThread>& threads) {
  for (const SStartedThread& thread : threads) {
    const int fd = open(TaskPath(thread.pid, thread.tid, "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // it ended
    const bool blocked = Blocked(fd);
    close(fd);
    if (!blocked) return false;
  }
  return true;
}

// "name (id) state" of the thread whose stat file this is, when it is not
// blocked; empty otherwise.
std::string AtWork(int pid, int tid) {
  const std::string stat = ReadAll(TaskPath(pid, tid, "stat"));
  const char* state = StateIn(stat.c_str());
  const size_t open = stat.find('(');
  if (state == nullptr || open == std::string::npos || BlockedState(*state)) return {};
  const size_t close = static_cast<size_t>(state - stat.c_str()) - 2;
  return stat.substr(open + 1, close - open - 1) + " (" + std::to_string(tid) + ") " + *state;
}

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
  // The same holds for the threads of the processes this one started,
  // whose runs the kernel counts for each.
  const std::vector<SStartedThread> started = StartedThreads();
  uint64_t before = 0, after = 0;
  const uint64_t startedBefore = Runs(started);
  return OthersSwitches(before) && g_files.OthersBlocked(leftOut) && AllBlocked(started) &&
         OthersSwitches(after) && before == after && Runs(started) == startedBefore;
}

std::string OtherThreadsAtWork() {
  std::vector<int> leftOut = Watching();
  leftOut.push_back(gettid());
  std::vector<SStartedThread> threads;
  for (const int tid : Tasks(getpid())) {
    if (std::find(leftOut.begin(), leftOut.end(), tid) == leftOut.end()) threads.push_back({getpid(), tid});
  }
  const std::vector<SStartedThread> started = StartedThreads();
  threads.insert(threads.end(), started.begin(), started.end());
  std::string atWork;
  for (const SStartedThread& thread : threads) {
    const std::string one = AtWork(thread.pid, thread.tid);
    if (!one.empty()) atWork += (atWork.empty() ? "" : ", ") + one;
  }
  return atWork;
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

bool AwaitOtherThreadsAtRestOrSay(std::chrono::milliseconds timeout) {
  if (AwaitOtherThreadsAtRest(timeout)) return true;
  std::fprintf(stderr, "test time: threads still at work after %lld ms: %s\n", static_cast<long long>(timeout.count()),
               OtherThreadsAtWork().c_str());
  return false;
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
