/*
 * Sets up the kit list after the base, whose image it addresses.
 */
#include "tests/support/TestRemoteSynth.h"

TestRemoteSynth::TestRemoteSynth(Z52407::IRemoteMIDI* link, uint8_t modelId)
    : TestHostProxy(link, modelId) {
  mKits.Init(Image() + Z52407::layout::kDrumKitOffset, Z52407::layout::kUserDrumKitCount);
}
