// Watches a real host load and unload the bundle: preloaded (LD_PRELOAD) into
// the host, it sees the host's own dlopen and dlclose of the bundle named by
// PV_PLANT_BUNDLE, in the program named by PV_PLANT_HOST only.
//
// Each load names the bundle's instance lock PV_PLANT_LOCK in the copy just
// loaded, so that the host neither takes the user's lock nor finds it held
// (as the instrument plant does, see InstrumentPlant.cpp, which holds the
// bundle loaded instead, and the MIDI system with it). Each unload is looked
// at once the host's dlclose returns: a thread that was not there before the
// load and still runs, or a file of the bundle's folder still mapped, ends
// the host at once (status 71) with a line naming them; a clean unload says
// "unload watch: the host unloaded the plug-in, nothing of it left".
//
// It links nothing of ours: the bundle's MIDI system is loaded by the bundle
// alone and goes with it.
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tests/plugin/HostProcess.h"
#include "tests/support/ProcessThreads.h"

namespace {

using DlopenCall = void* (*)(const char*, int);
using DlcloseCall = int (*)(void*);

DlopenCall RealDlopen() {
  static const auto real = reinterpret_cast<DlopenCall>(dlsym(RTLD_NEXT, "dlopen"));
  return real;
}

DlcloseCall RealDlclose() {
  static const auto real = reinterpret_cast<DlcloseCall>(dlsym(RTLD_NEXT, "dlclose"));
  return real;
}

// The files of the folder still mapped into the process.
std::string StillMapped(const std::string& folder) {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash != std::string::npos && line.compare(slash, folder.size(), folder) == 0) files.insert(line.substr(slash));
  }
  std::string names;
  for (const std::string& file : files) names += (names.empty() ? "" : ", ") + file;
  return names;
}

class CUnloadWatch {
public:
  CUnloadWatch() {
    if (!testsupport::InPlantHost()) return;
    unsetenv("LD_PRELOAD");  // what the host starts runs without it
    const char* bundle = std::getenv("PV_PLANT_BUNDLE");
    const char* lock = std::getenv("PV_PLANT_LOCK");
    mBundle = testsupport::RealPath(bundle);
    if (mBundle.empty() || lock == nullptr || *lock == 0) {
      std::fprintf(stderr, "unload watch: no bundle (PV_PLANT_BUNDLE=%s) or no lock name (PV_PLANT_LOCK)\n",
                   bundle != nullptr ? bundle : "");
      std::_Exit(70);
    }
    mFolder = mBundle.substr(0, mBundle.find_last_of('/') + 1);
    mLock = lock;
    mWatching.store(true);
  }

  void* Open(const char* file, int mode) {
    if (!mWatching.load() || file == nullptr || testsupport::RealPath(file) != mBundle) {
      return RealDlopen()(file, mode);
    }
    std::lock_guard<std::mutex> hold(mMutex);
    const bool first = mHandle == nullptr;
    if (first) mThreadsBefore = testsupport::ProcessThreads();
    void* handle = RealDlopen()(file, mode);
    if (handle == nullptr || !first) return handle;
    mHandle = handle;
    using Setter = int32_t (*)(const char*);
    auto setter = reinterpret_cast<Setter>(dlsym(handle, "QF8EditorSetInstanceLockName"));
    if (setter == nullptr || setter(mLock.c_str()) != 1) {
      std::fprintf(stderr, "unload watch: the instance lock of %s cannot be named %s\n", file, mLock.c_str());
      std::_Exit(70);
    }
    return handle;
  }

  int Close(void* handle) {
    if (!mWatching.load()) return RealDlclose()(handle);
    std::lock_guard<std::mutex> hold(mMutex);
    if (handle != mHandle) return RealDlclose()(handle);
    const int result = RealDlclose()(handle);
    if (void* still = RealDlopen()(mBundle.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
      RealDlclose()(still);
      return result;  // the host holds it loaded still
    }
    mHandle = nullptr;
    const std::string threads = testsupport::ThreadsSince(mThreadsBefore);
    const std::string mapped = StillMapped(mFolder);
    if (!threads.empty() || !mapped.empty()) {
      std::fprintf(stderr, "unload watch: the host unloaded the plug-in, and %s%s%s%s%s\n",
                   threads.empty() ? "" : "these threads of it still run: ", threads.c_str(),
                   threads.empty() || mapped.empty() ? "" : "; ", mapped.empty() ? "" : "these files stay mapped: ",
                   mapped.c_str());
      std::_Exit(71);
    }
    std::fprintf(stderr, "unload watch: the host unloaded the plug-in, nothing of it left\n");
    return result;
  }

private:
  std::atomic<bool> mWatching{false};
  std::string mBundle, mFolder, mLock;
  std::mutex mMutex;
  void* mHandle = nullptr;  // the host's, while it has the bundle loaded
  std::map<int, std::string> mThreadsBefore;
};

CUnloadWatch& Watch() {
  static CUnloadWatch watch;
  return watch;
}

// Made as the host starts, before its own code runs.
[[maybe_unused]] const CUnloadWatch& gStarted = Watch();

}  // namespace

// The host's own calls, seen first by the watch.
extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode) {
  return Watch().Open(file, mode);
}

extern "C" __attribute__((visibility("default"))) int dlclose(void* handle) { return Watch().Close(handle); }
