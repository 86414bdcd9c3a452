#pragma once
// A sink list guarded by a lock, notified from worker threads as a section's
// own list is: a sink that has left the list is told nothing more.

#include "model/ISectionSink.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace shelltest {

class CLockedNotifier {
public:
  explicit CLockedNotifier(Z52407::ISection* section) : mSection(section) {}
  void Advise(Z52407::ISectionSink* sink) {
    std::lock_guard<std::mutex> hold(mLock);
    mSinks.push_back(sink);
  }
  void Unadvise(Z52407::ISectionSink* sink) {
    std::lock_guard<std::mutex> hold(mLock);
    std::erase(mSinks, sink);
  }
  void Notify(int32_t id) {
    std::lock_guard<std::mutex> hold(mLock);
    for (Z52407::ISectionSink* sink : mSinks) sink->OnSectionParamChanged(mSection, id);
  }

private:
  Z52407::ISection* mSection;
  std::mutex mLock;
  std::vector<Z52407::ISectionSink*> mSinks;
};

}  // namespace shelltest
