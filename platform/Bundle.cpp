#include "platform/Bundle.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string RemovePathComponents(std::string_view path, int count) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (count < 0 || parts.size() <= static_cast<size_t>(count)) return std::string();
  std::string result = (!path.empty() && path[0] == '/') ? "/" : "";
  for (size_t i = 0; i + static_cast<size_t>(count) < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  return result;
}

std::string OwnImagePath() {
  Dl_info info{};
  // Any address inside this library's code identifies the image it was loaded from.
  if (dladdr(reinterpret_cast<const void*>(&OwnImagePath), &info) == 0) return std::string();
  char resolved[PATH_MAX];
  if (info.dli_fname && info.dli_fname[0] != '\0' && realpath(info.dli_fname, resolved)) return resolved;
  // The main program may be reported without a usable path.
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n <= 0) return std::string();
  resolved[n] = '\0';
  return resolved;
}

}  // namespace platform
