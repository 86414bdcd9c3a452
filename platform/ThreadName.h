#pragma once
// Names the calling thread, so that a user tells the program's threads apart
// in top -H or a debugger instead of seeing the host's name on each.

#include <pthread.h>

#include <cstddef>
#include <string_view>
#include <thread>
#include <utility>

namespace platform {

// The system keeps 15 characters of a name; a longer one is cut there.
inline constexpr size_t kThreadNameChars = 15;

inline void NameThisThread(const char* name) {
  char kept[kThreadNameChars + 1] = {};
  std::string_view(name).substr(0, kThreadNameChars).copy(kept, kThreadNameChars);
  pthread_setname_np(pthread_self(), kept);
}

// A thread that carries its name from its first step.
template <typename Body>
std::thread StartNamedThread(const char* name, Body body) {
  return std::thread([name, body = std::move(body)]() mutable {
    NameThisThread(name);
    body();
  });
}

}  // namespace platform
