#pragma once
// A name for the plug-in's instance lock of the test's own: tests running
// side by side each lock their own file in the user's lock folder, and the
// file goes with the object. The test hands the name to the plug-in
// (CAtomicInstance::SetName, or the shared object's setter).

#include <unistd.h>

#include <atomic>
#include <string>

namespace testsupport {

class CTestInstanceLock {
public:
  CTestInstanceLock() : name("test-" + std::to_string(getpid()) + "-" + std::to_string(sCount++)) {}
  ~CTestInstanceLock() { unlink(Path().c_str()); }
  CTestInstanceLock(const CTestInstanceLock&) = delete;
  CTestInstanceLock& operator=(const CTestInstanceLock&) = delete;

  // The user's lock folder, the same for every process of the user.
  static std::string Folder() { return "/tmp/pocketVERSAL-" + std::to_string(geteuid()); }
  std::string Path() const { return Folder() + "/" + name; }

  const std::string name;

private:
  static inline std::atomic<int> sCount{0};
};

}  // namespace testsupport
