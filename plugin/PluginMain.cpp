// The plug-in's entry: the host calls it with its callback and receives the
// effect record, or null when it should not load the plug-in.
#include "plugin/Z524X7Vst.h"

#include <cstdio>

using namespace platform::vst2;

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback audioMaster) {
  // A callback that does not answer the version query is no host.
  if (audioMaster == nullptr || audioMaster(nullptr, kHostVersion, 0, 0, nullptr, 0.0f) == 0) {
    std::fprintf(stderr, "%s: not loaded: the caller does not answer as a VST host\n", Z524X7Vst::kEffectName);
    return nullptr;
  }
  return QF8EditorCreateEffectInstance(audioMaster);
}
