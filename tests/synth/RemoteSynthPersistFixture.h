#pragma once
// What the object's load and save tests share: an image filled with
// reproducible bytes, and a save into a string.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "persist/PersistTypes.h"
#include "tests/support/RecordValues.h"
#include "tests/support/TestBytes.h"
#include "tests/synth/RemoteSynthFixture.h"

namespace persisttest {

// Every bank, kit, pattern, song, current buffer and the global block get
// reproducible bytes; the selections name stored sounds and the mode is
// program play, as after a load. What the sections settle in a loaded image
// (solo states) is settled here too.
inline void Scribble(CTestRemoteSynth& synth, uint32_t seed) {
  using namespace Z52407::layout;
  const std::vector<uint8_t> bytes = testsupport::PatternBytes(kProgramSelectionOffset, seed);
  std::memcpy(synth.Image().bytes, bytes.data(), bytes.size());
  testsupport::BringIntoRange(synth.Image().bytes);
  synth.Image().At(kGlobalChannelOffset)[0] = 0;
  const uint8_t selections[24] = {1, 5, 0, 0, 0, 0, 0, 0, 2, 7, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0};
  std::memcpy(synth.Image().At(kProgramSelectionOffset), selections, sizeof selections);
  synth.Image().Mode() = eModeProgPlay;
  synth.OnApplyAll();
}

inline std::string Save(CTestRemoteSynth& synth, Z52407::FTYPE type, uint32_t index = 0) {
  std::ostringstream out;
  EXPECT_TRUE(synth.SaveStream(out, type, index)) << type;
  return out.str();
}

}  // namespace persisttest
