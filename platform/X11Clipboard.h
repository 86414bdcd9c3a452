#pragma once
// The X CLIPBOARD selection behind the application's clipboard (Clipboard.h),
// on a connection of its own to $DISPLAY, opened when first needed and again
// when $DISPLAY names another display or the display went away. Other
// programs' requests are answered from the run loop. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Gives the bytes of a flavour the application's clipboard holds (false: it
// holds none), and the flavours it holds.
using ClipboardFlavorSource = std::function<bool(uint32_t flavor, std::vector<uint8_t>* data)>;
using ClipboardFlavorList = std::function<std::vector<uint32_t>()>;

// Takes the selection for what the application's clipboard holds, answering
// from the two; false when no display can be opened.
bool X11ClipboardOwn(ClipboardFlavorSource source, ClipboardFlavorList list);
// Whether another program holds the selection (false without a display):
// the flavours and their bytes are then asked of it, each answer waited for
// at most 50 ms. An owner that let that pass is taken to hold nothing until
// its answer comes (for two seconds at most); that answer is kept for the
// next question of its target.
bool X11ClipboardHeldElsewhere();
std::vector<uint32_t> X11ClipboardFlavors();
bool X11ClipboardRead(uint32_t flavor, std::vector<uint8_t>* data);

}  // namespace platform
