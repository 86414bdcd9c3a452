#pragma once
// The clipboard of the application: one item held as typed flavours, each a
// block of bytes under a four-character type. Where a display exists it is
// the display's clipboard (X11Clipboard.h): what we put is offered to other
// programs, and while another program holds the clipboard, what it holds is
// what we read. Main thread only.
//
// Reading another program's clipboard never holds up the run loop: its
// answer is read a piece at each turn of the loop, whatever the program
// does (sends megabytes, never answers, sends what is no answer), and the
// questions below that give its flavours or data run the loop meanwhile
// (the window keeps answering) until the read has ended.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

void ClearClipboard();
// Adds a flavour; false when the clipboard already holds that flavour.
bool PutClipboardFlavor(uint32_t flavor, const void* data, size_t size);
bool HasClipboardFlavor(uint32_t flavor);
// The flavour's size; false when it is missing or could not be read.
bool GetClipboardFlavorSize(uint32_t flavor, size_t* size);
// Copies at most *size bytes of the flavour and sets *size to the bytes
// copied; false when it is missing or could not be read.
bool GetClipboardFlavorData(uint32_t flavor, void* buffer, size_t* size);
// The flavours held, in the order they were put.
std::vector<uint32_t> ClipboardFlavors();

// How a read of the clipboard ended.
enum class EClipboardRead {
  kRead,
  kMissing,     // the clipboard holds no such flavour
  kNoAnswer,    // the program holding it did not answer in time, or went away
  kTooLarge,    // it sent more than 16 MB
  kIncrements,  // it sent the data in increments (INCR), which are not read
  kMalformed,   // what it sent is no answer (its form changed while it was read)
};
// What a user is told when a read did not give the data; empty for kRead.
const char* ClipboardReadProblem(EClipboardRead result);

// Reads a flavour without waiting: done is called on the loop's thread once
// the data is in (lent for the call) or the read ended without it, never
// inside this call. The
// answers of the program holding the clipboard are waited for five seconds
// at most. Returns a nonzero reference for CancelClipboardRead.
using ClipboardReadDone = std::function<void(EClipboardRead result, const std::vector<uint8_t>& data)>;
uint64_t ReadClipboardFlavor(uint32_t flavor, ClipboardReadDone done);
// A read cancelled is never answered.
void CancelClipboardRead(uint64_t read);

}  // namespace platform
