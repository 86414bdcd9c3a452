/*
 * Opens a plain name inside the current bundle's resource folder through MacOpen and accepts no
 * writes; closing comes first, so a failed Open still ends the earlier file.
 */
#include "gui/HfcResourceFile.h"

#include "foundation/HfcBundle.h"
#include "gui/HfcDrag.h"

#include <cstring>

int32_t CHfcResourceFile::Write(const void*, int32_t) { return 0; }

bool CHfcResourceFile::Open(const char*, const char* name, int mode) {
  if (IsOpened()) Close();
  if (!name || !*name || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  const HfcBundleRef bundle = HfcMacGetBundle();
  if (!bundle) return false;
  const tagHfcFileRef ref = {bundle->ResourceFolder() + "/" + name};
  return MacOpen(&ref, mode);
}
