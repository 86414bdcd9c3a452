#include "platform/Clipboard.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

struct SFlavor {
  uint32_t type;
  std::vector<uint8_t> data;
};

std::vector<SFlavor> gFlavors;

const SFlavor* Find(uint32_t flavor) {
  auto found = std::find_if(gFlavors.begin(), gFlavors.end(), [flavor](const SFlavor& f) { return f.type == flavor; });
  return found == gFlavors.end() ? nullptr : &*found;
}

}  // namespace

void ClearClipboard() { gFlavors.clear(); }

bool PutClipboardFlavor(uint32_t flavor, const void* data, size_t size) {
  if (Find(flavor) || (size > 0 && !data)) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  gFlavors.push_back({flavor, std::vector<uint8_t>(bytes, bytes + size)});
  return true;
}

bool HasClipboardFlavor(uint32_t flavor) { return Find(flavor) != nullptr; }

bool GetClipboardFlavorSize(uint32_t flavor, size_t* size) {
  const SFlavor* found = Find(flavor);
  if (!found || !size) return false;
  *size = found->data.size();
  return true;
}

bool GetClipboardFlavorData(uint32_t flavor, void* buffer, size_t* size) {
  const SFlavor* found = Find(flavor);
  if (!found || !size || (*size > 0 && !buffer)) return false;
  *size = std::min(*size, found->data.size());
  if (*size > 0) std::memcpy(buffer, found->data.data(), *size);
  return true;
}

std::vector<uint32_t> ClipboardFlavors() {
  std::vector<uint32_t> types;
  for (const SFlavor& f : gFlavors) types.push_back(f.type);
  return types;
}

}  // namespace platform
