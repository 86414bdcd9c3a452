#pragma once
// The application's clipboard: blocks of bytes under four-character flavour
// types. Each SetData leaves exactly one flavour on the clipboard.

#include <cstdint>

class CHfcClipboard {
public:
  CHfcClipboard() = default;
  virtual ~CHfcClipboard() = default;

  // Nothing to open or close; both answer true.
  bool Open(void* owner);
  bool Close();
  bool Empty();
  bool SetData(uint32_t flavor, const void* data, int size);
  // Copies at most size bytes of the flavour.
  bool GetData(uint32_t flavor, void* buffer, int size);
  // 0 when the flavour is missing.
  int GetSize(uint32_t flavor);
  bool IsFormatAvailable(uint32_t flavor);
  // The flavour type of a custom format: its name's first four characters,
  // padded with spaces; 0 for no name.
  uint32_t RegisterType(const char* name);
};
