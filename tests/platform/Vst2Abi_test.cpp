/*
 * Pins the VST2 records byte by byte, reading them through raw pointers and memcpy, so that a
 * moved field, a changed size or a lost default fails here.
 */
#include "platform/Vst2Abi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::vst2;

namespace {

TEST(Vst2Abi, FourCharIdsPutTheFirstCharacterInTheTopByte) {
  EXPECT_EQ(FourCharId('T', 'Q', 'F', '8'), 1414612536);
  EXPECT_EQ(FourCharId('T', 'Q', 'F', '8'), 0x54514638);
  // Characters above 0x7F do not sign-extend into the bytes above them.
  EXPECT_EQ(FourCharId('\xFF', 0, 0, '\x80'), static_cast<int32_t>(0xFF000080u));
  uint8_t bytes[4];
  std::memcpy(bytes, &kEffectMagic, 4);
  // Holds on a little-endian machine, where the lowest byte, 'P', is stored first.
  EXPECT_EQ(bytes[0], 0x50);  // 'VstP' reads "PtsV" in memory
  EXPECT_EQ(bytes[3], 0x56);
}

TEST(Vst2Abi, AFreshEffectRecordIsTheMagicAndZeros) {
  AEffect effect;
  const auto* raw = reinterpret_cast<const uint8_t*>(&effect);
  int32_t magic;
  std::memcpy(&magic, raw, 4);
  EXPECT_EQ(magic, 0x56737450);
  float ioRatio;
  std::memcpy(&ioRatio, raw + 92, 4);
  EXPECT_EQ(ioRatio, 1.0f);
  // Compares raw bytes, so any padding from byte 136 on must be zero too.
  for (size_t i = 136; i < sizeof effect; ++i) EXPECT_EQ(raw[i], 0) << i;
}

TEST(Vst2Abi, EventListsHoldAtLeastTwoPointers) {
  struct Case {
    size_t count;
    size_t bytes;
  };
  // 16 bytes plus 8 for each pointer, counting at least two: 3 gives 16 + 24 = 40.
  for (const Case& c : {Case{0, 32}, Case{1, 32}, Case{2, 32}, Case{3, 40}, Case{32, 272}})
    EXPECT_EQ(VstEventsBytes(c.count), c.bytes) << c.count;
}

TEST(Vst2Abi, AMidiEventReadsThroughTheCommonHeader) {
  VstMidiEvent midi;
  midi.deltaFrames = 17;
  midi.midiData[0] = 0x90;
  midi.midiData[1] = 60;
  midi.midiData[2] = 100;
  const auto* event = reinterpret_cast<const VstEvent*>(&midi);
  // The test never sets the type, so it must come from the record's own defaults.
  EXPECT_EQ(event->type, kEventMidi);
  EXPECT_EQ(event->deltaFrames, 17);
  EXPECT_EQ(event->data[8], 0x90);  // midiData sits at byte 24 of the event
  EXPECT_EQ(event->data[10], 100);
  EXPECT_EQ(event->data[11], 0);
}

}  // namespace
