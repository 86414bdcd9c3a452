#pragma once
// The X CLIPBOARD selection behind the application's clipboard (Clipboard.h),
// on a connection of its own to $DISPLAY, opened when first needed and again
// when $DISPLAY names another display or the display went away. Other
// programs' requests are answered from the run loop. Main thread only.

#include "platform/Clipboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Gives the bytes of a flavour the application's clipboard holds (false: it
// holds none), and the flavours it holds.
using ClipboardFlavorSource = std::function<bool(uint32_t flavor, std::vector<uint8_t>* data)>;
using ClipboardFlavorList = std::function<std::vector<uint32_t>()>;

// Takes the selection for what the application's clipboard holds, answering
// from the two; false when no display can be opened.
bool X11ClipboardOwn(ClipboardFlavorSource source, ClipboardFlavorList list);
// Whether another program holds the selection (false without a display).
bool X11ClipboardHeldElsewhere();

// What the program holding the selection answered: the flavours it offers,
// and the data of the flavour asked for (null without), shared by the
// questions it answers: megabytes of it are never copied.
struct SX11ClipboardAnswer {
  EClipboardRead result = EClipboardRead::kNoAnswer;
  std::vector<uint32_t> flavors;
  std::shared_ptr<const std::vector<uint8_t>> data;
};
using X11ClipboardAnswerFn = std::function<void(SX11ClipboardAnswer answer)>;
// Asks the program holding the selection for its flavours and the data of
// one (0: the flavours alone), one read at a time, each answer read a piece
// at each turn of the loop (platform/X11Selection.h) and waited for five
// seconds at most. done is called on the loop later, never inside the call.
// An ended read answers the questions about the same owner that follow it
// until no handler of the loop runs, so that the questions of one paste
// (the flavours, the size, the data) cost one read. Returns a nonzero
// reference; a cancelled question is never answered.
uint64_t X11ClipboardAsk(uint32_t flavor, X11ClipboardAnswerFn done);
void X11ClipboardCancel(uint64_t ask);

}  // namespace platform
