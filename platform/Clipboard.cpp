#include "platform/Clipboard.h"

#include "platform/X11Clipboard.h"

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

std::vector<uint32_t> OwnFlavors() {
  std::vector<uint32_t> types;
  for (const SFlavor& f : gFlavors) types.push_back(f.type);
  return types;
}

// The display's clipboard speaks for what we hold.
void Publish() {
  X11ClipboardOwn(
      [](uint32_t flavor, std::vector<uint8_t>* data) {
        const SFlavor* found = Find(flavor);
        if (found) *data = found->data;
        return found != nullptr;
      },
      OwnFlavors);
}

// The flavour, from the program that holds the display's clipboard when
// another does, else from ours.
bool Fetch(uint32_t flavor, std::vector<uint8_t>* data) {
  if (X11ClipboardHeldElsewhere()) return X11ClipboardRead(flavor, data);
  const SFlavor* found = Find(flavor);
  if (found) *data = found->data;
  return found != nullptr;
}

}  // namespace

void ClearClipboard() {
  gFlavors.clear();
  Publish();
}

bool PutClipboardFlavor(uint32_t flavor, const void* data, size_t size) {
  if (X11ClipboardHeldElsewhere()) gFlavors.clear();  // what we held was replaced meanwhile
  if (Find(flavor) || (size > 0 && !data)) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  gFlavors.push_back({flavor, std::vector<uint8_t>(bytes, bytes + size)});
  Publish();
  return true;
}

bool HasClipboardFlavor(uint32_t flavor) {
  const std::vector<uint32_t> types = ClipboardFlavors();
  return std::find(types.begin(), types.end(), flavor) != types.end();
}

bool GetClipboardFlavorSize(uint32_t flavor, size_t* size) {
  std::vector<uint8_t> data;
  if (!size || !Fetch(flavor, &data)) return false;
  *size = data.size();
  return true;
}

bool GetClipboardFlavorData(uint32_t flavor, void* buffer, size_t* size) {
  std::vector<uint8_t> data;
  if (!size || (*size > 0 && !buffer) || !Fetch(flavor, &data)) return false;
  *size = std::min(*size, data.size());
  if (*size > 0) std::memcpy(buffer, data.data(), *size);
  return true;
}

std::vector<uint32_t> ClipboardFlavors() { return X11ClipboardHeldElsewhere() ? X11ClipboardFlavors() : OwnFlavors(); }

}  // namespace platform
