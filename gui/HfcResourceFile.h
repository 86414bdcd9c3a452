#pragma once
// A read-only file among the resources of the framework's bundle (the bundle
// made current with HfcMacSetBundle): its Contents/Resources folder.

#include "gui/HfcFile.h"

class CHfcResourceFile : public CHfcFile {
public:
  // A resource file is never written: always 0.
  int32_t Write(const void* buffer, int32_t count) override;
  // Closes any open file, then opens the resource of that name (the first
  // argument is not read). A name with a slash, "." or ".." never leaves the
  // resources folder: it is not found. False also without a bundle.
  using CHfcFile::Open;
  virtual bool Open(const char* ignored, const char* name, int mode);
};
