/*
 * Passes byte blocks to and from the platform clipboard, keeping no state; negative sizes are
 * refused before they are widened to size_t, where they would become huge.
 */
#include "gui/HfcClipboard.h"

#include "platform/Clipboard.h"

#include <limits>

bool CHfcClipboard::Open(void*) { return true; }

bool CHfcClipboard::Close() { return true; }

bool CHfcClipboard::Empty() {
  platform::ClearClipboard();
  return true;
}

bool CHfcClipboard::SetData(uint32_t flavor, const void* data, int size) {
  if (size < 0) return false;
  platform::ClearClipboard();
  return platform::PutClipboardFlavor(flavor, data, static_cast<size_t>(size));
}

bool CHfcClipboard::GetData(uint32_t flavor, void* buffer, int size) {
  if (size < 0) return false;
  size_t copied = static_cast<size_t>(size);
  return platform::GetClipboardFlavorData(flavor, buffer, &copied);
}

int CHfcClipboard::GetSize(uint32_t flavor) {
  size_t size = 0;
  if (!platform::GetClipboardFlavorSize(flavor, &size)) return 0;
  // Larger blocks are reported as the greatest int instead of wrapping to a negative size.
  return size > size_t{std::numeric_limits<int>::max()} ? std::numeric_limits<int>::max() : static_cast<int>(size);
}

bool CHfcClipboard::IsFormatAvailable(uint32_t flavor) { return platform::HasClipboardFlavor(flavor); }

uint32_t CHfcClipboard::RegisterType(const char* name) {
  if (!name || !*name) return 0;
  uint32_t type = 0;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    // Once the name ends, ended stays set, so nothing past the terminator is read: "AB" gives
    // 0x41422020.
    ended = ended || name[i] == '\0';
    type = (type << 8) | (ended ? uint32_t{' '} : uint32_t{static_cast<uint8_t>(name[i])});
  }
  return type;
}
