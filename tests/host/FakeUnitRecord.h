#pragma once
// What the tests' small plug-in (FakeUnitPlugin.cpp) saw of its host, read by
// the tests through the plug-in's exported FakeUnitRecord().

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SFakeUnitEvent {
  int32_t type = 0;
  int32_t deltaFrames = 0;
  std::array<uint8_t, 3> bytes{};
};

struct SFakeUnitRecord {
  std::string productWhenMade;   // the host's product while the plug-in was made
  std::string productWhenOpened;
  std::string vendor;
  int32_t hostVersion = 0;
  float sampleRate = 0.0f;
  intptr_t blockSize = 0;
  int32_t mains = -1;
  int32_t knobMode = -1;
  int32_t opens = 0, closes = 0;
  int32_t editorOpens = 0, editorCloses = 0, editorIdles = 0;
  uintptr_t editorParent = 0;
  int32_t renders = 0;
  std::vector<SFakeUnitEvent> events;  // as they came, the render's in order
  std::vector<int32_t> eventsPerBlock;
  double timeSamplePos = -1.0, timeTempo = 0.0, timePpq = 0.0;
  int32_t timeFlags = 0;
  std::vector<uint8_t> bankChunk{'b', 'a', 'n', 'k'};
  std::vector<uint8_t> programChunk;  // none until one is set
  bool refuseChunks = false;
  bool refuseFileChunks = false;  // its check of a file's chunk says it does not load
  std::string refusal;  // why it says it refused a chunk; empty: it says nothing
  // What it answers about the instrument, and its automation parameters.
  intptr_t globalChannelAnswer = 0;  // the channel plus one; 0 none
  int32_t program = 0;
  std::string programName = "Init Program";
  std::array<float, 8> parameters{};
  float parameterStep = 0.0f;  // 0: the parameters tell no step
};

}  // namespace testsupport
