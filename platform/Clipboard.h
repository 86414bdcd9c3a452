#pragma once
// The clipboard of the application: one item held as typed flavours, each a
// block of bytes under a four-character type. Where a display exists it is
// the display's clipboard (X11Clipboard.h): what we put is offered to other
// programs, and while another program holds the clipboard, what it holds is
// what we read. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

void ClearClipboard();
// Adds a flavour; false when the clipboard already holds that flavour.
bool PutClipboardFlavor(uint32_t flavor, const void* data, size_t size);
bool HasClipboardFlavor(uint32_t flavor);
// The flavour's size; false when it is missing.
bool GetClipboardFlavorSize(uint32_t flavor, size_t* size);
// Copies at most *size bytes of the flavour and sets *size to the bytes
// copied; false when it is missing.
bool GetClipboardFlavorData(uint32_t flavor, void* buffer, size_t* size);
// The flavours held, in the order they were put.
std::vector<uint32_t> ClipboardFlavors();

}  // namespace platform
