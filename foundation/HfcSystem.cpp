/*
 * Answers small system queries from the clock, the processor and the Linux network folders. The
 * temporary file name is built from the fixed directory and the millisecond clock, so it inherits
 * that clock's wrap. The hardware address search tries the default route's interface first and
 * then the others in name order, passing each through the same address reader.
 */
#include "foundation/HfcSystem.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kTempDirectory[] = "/tmp/";
constexpr char kNetFolder[] = "/sys/class/net/";

// Reads "aa:bb:cc:dd:ee:ff" from the interface's address file; an all-zero
// address (a virtual interface without hardware) does not count.
bool ReadInterfaceAddress(const std::string& interface, uint8_t* address) {
  std::ifstream in(kNetFolder + interface + "/address");
  std::string text;
  if (!(in >> text)) return false;
  unsigned bytes[6];
  char tail;
  // The trailing %c must stay unmatched: exactly six bytes give 6, while a longer address such as
  // "aa:bb:cc:dd:ee:ff:00" also fills tail, gives 7 and is refused.
  if (sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
             &bytes[4], &bytes[5], &tail) != 6) {
    return false;
  }
  if (std::all_of(bytes, bytes + 6, [](unsigned b) { return b == 0; })) return false;
  // The caller's buffer is touched only here, after every check, so a failed attempt leaves it as
  // it was.
  for (int i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(bytes[i]);
  return true;
}

// The interface of the IPv4 default route, or empty.
std::string DefaultRouteInterface() {
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line)) {
    char interface[64];
    unsigned long destination;
    // The width 63 leaves room for the terminating zero in the 64-byte buffer. The table gives
    // destinations in hexadecimal, and 0 marks the default route.
    if (sscanf(line.c_str(), "%63s %lx", interface, &destination) == 2 && destination == 0) return interface;
  }
  return std::string();
}

}  // namespace

uint32_t HfcGetSystemTimeMs() {
  // Only the low 32 bits of the microsecond count: callers rely on the wrap.
  return static_cast<uint32_t>(platform::MonotonicMicros()) / 1000u;
}

bool HfcGetTempDirectory(char* buffer, int32_t length) {
  // sizeof counts the terminating zero, so the five characters need a length of 6.
  if (!buffer || length < static_cast<int32_t>(sizeof kTempDirectory)) return false;
  memcpy(buffer, kTempDirectory, sizeof kTempDirectory);
  return true;
}

bool HfcCreateTempFileName(const char* prefix, char* buffer, int32_t size, const char* suffix) {
  if (!prefix || !buffer || size <= 0) return false;
  const int written = snprintf(buffer, static_cast<size_t>(size), "%s%s_%08x%s", kTempDirectory, prefix,
                               HfcGetSystemTimeMs(), suffix ? suffix : "");
  // snprintf returns the length it needed without the terminating zero, so a result equal to size
  // already means the last character was cut.
  if (written < 0 || written >= size) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

int32_t HfcGetCpuType() { return 1; }

uint32_t HfcGetCpuSupport() { return 0x4D; }

int32_t HfcMacIsAltiVecAvailable() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse2") ? 1 : 0;
#else
  return 0;
#endif
}

bool MacGetPrimaryMacAddress(uint8_t* address) {
  if (!address) return false;
  memset(address, 0, 6);
  const std::string primary = DefaultRouteInterface();
  // An interface without a usable address, such as a tunnel, falls through to the search below.
  if (!primary.empty() && ReadInterfaceAddress(primary, address)) return true;
  std::vector<std::string> interfaces;
  if (DIR* dir = opendir(kNetFolder)) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name != "lo") interfaces.push_back(name);
    }
    closedir(dir);
  }
  std::sort(interfaces.begin(), interfaces.end());  // the same choice on every call
  for (const std::string& name : interfaces) {
    if (ReadInterfaceAddress(name, address)) return true;
  }
  memset(address, 0, 6);
  return false;
}

void HfcDebugPrintf(const char* /*format*/, ...) {}

void HfcDebugStr(const char* text) {
  fputs(text ? text : "", stdout);
  fputc('\n', stdout);
}
