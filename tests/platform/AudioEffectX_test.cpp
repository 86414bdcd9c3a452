#include "platform/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::vst2;

struct SHostLog {
  std::vector<int32_t> opcodes;
};

SHostLog* gHost = nullptr;

intptr_t RecordingHost(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  if (gHost != nullptr) gHost->opcodes.push_back(opcode);
  if (opcode == kHostVersion) return kVstVersion;
  if (opcode == kHostGetProductString && ptr != nullptr) {
    std::strcpy(static_cast<char*>(ptr), "Test Host");
    return 1;
  }
  return 0;
}

// Records what the base hands to the overrides.
class CRecordingEffect : public AudioEffectX {
public:
  explicit CRecordingEffect(bool* deleted)
      : AudioEffectX(RecordingHost, 4, 2), mDeleted(deleted) {}
  ~CRecordingEffect() override { *mDeleted = true; }
  void processReplacing(float**, float**, int32_t frames) override { lastFrames = frames; }
  void setProgram(int32_t program) override {
    programs.push_back(program);
    AudioEffectX::setProgram(program);
  }
  int32_t setChunk(void*, int32_t byteSize, bool isPreset) override {
    chunkSize = byteSize;
    chunkPreset = isPreset;
    return 1;
  }
  int32_t getChunk(void** data, bool isPreset) override {
    *data = mChunk;
    chunkPreset = isPreset;
    return sizeof mChunk;
  }
  void resume() override { ++resumes; }
  void suspend() override { ++suspends; }
  int32_t canDo(const char* text) override { return text != nullptr && std::strcmp(text, "x") == 0; }

  bool* mDeleted;
  std::vector<int32_t> programs;
  int32_t lastFrames = -1;
  int32_t chunkSize = -1;
  bool chunkPreset = false;
  int resumes = 0;
  int suspends = 0;
  uint8_t mChunk[3] = {1, 2, 3};
};

class AudioEffectXTest : public ::testing::Test {
protected:
  void SetUp() override {
    gHost = &mHost;
    mEffect = new CRecordingEffect(&mDeleted);
    mRecord = mEffect->getAeffect();
  }
  void TearDown() override {
    if (!mDeleted) delete mEffect;
    gHost = nullptr;
  }
  intptr_t Send(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                float opt = 0.0f) {
    return mRecord->dispatcher(mRecord, opcode, index, value, ptr, opt);
  }

  SHostLog mHost;
  bool mDeleted = false;
  CRecordingEffect* mEffect = nullptr;
  AEffect* mRecord = nullptr;
};

TEST_F(AudioEffectXTest, TheRecordLeadsBackToTheEffect) {
  EXPECT_EQ(mRecord->magic, kEffectMagic);
  EXPECT_EQ(mRecord->object, mEffect);
  EXPECT_EQ(mRecord->numPrograms, 4);
  EXPECT_EQ(mRecord->numParams, 2);
  float* outputs[2] = {};
  mRecord->processReplacing(mRecord, nullptr, outputs, 64);
  EXPECT_EQ(mEffect->lastFrames, 64);
  EXPECT_EQ(mRecord->flags & kFlagHasEditor, 0);
  mEffect->setEditor(new AEffEditor(mEffect));
  EXPECT_NE(mRecord->flags & kFlagHasEditor, 0);
}

TEST_F(AudioEffectXTest, ProgramsOutsideTheCountNeverReachTheEffect) {
  for (intptr_t program : {intptr_t{-1}, intptr_t{0}, intptr_t{3}, intptr_t{4}, intptr_t{1} << 40}) {
    Send(kEffSetProgram, 0, program);
  }
  EXPECT_EQ(mEffect->programs, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(Send(kEffGetProgram), 3);
}

TEST_F(AudioEffectXTest, ChunksPassTheirKindAndAReasonableSize) {
  void* data = nullptr;
  EXPECT_EQ(Send(kEffGetChunk, 1, 0, &data), 3);
  EXPECT_EQ(data, mEffect->mChunk);
  EXPECT_TRUE(mEffect->chunkPreset);
  EXPECT_EQ(Send(kEffGetChunk, 0, 0, nullptr), 0);
  uint8_t bytes[4] = {};
  EXPECT_EQ(Send(kEffSetChunk, 0, -1, bytes), 0);
  EXPECT_EQ(Send(kEffSetChunk, 0, intptr_t{INT32_MAX} + 1, bytes), 0);
  EXPECT_EQ(Send(kEffSetChunk, 0, 4, nullptr), 0);
  EXPECT_EQ(mEffect->chunkSize, -1);
  EXPECT_EQ(Send(kEffSetChunk, 0, 4, bytes), 1);
  EXPECT_EQ(mEffect->chunkSize, 4);
  EXPECT_FALSE(mEffect->chunkPreset);
}

TEST_F(AudioEffectXTest, NullBuffersAreNeverWrittenAndUnknownOpcodesAnswerZero) {
  for (int32_t opcode : std::initializer_list<int32_t>{kEffGetProgramName, kEffGetParamLabel, kEffGetParamDisplay,
                         kEffGetParamName, kEffGetEffectName, kEffGetVendorString,
                         kEffGetProductString, kEffGetInputProperties, kEffGetOutputProperties,
                         kEffProcessEvents, kEffEditGetRect, 9, 99}) {
    SCOPED_TRACE(opcode);
    EXPECT_EQ(Send(opcode), 0);
  }
  EXPECT_EQ(Send(kEffGetVstVersion), kVstVersion);
  EXPECT_EQ(Send(kEffCanDo, 0, 0, const_cast<char*>("x")), 1);
  EXPECT_EQ(Send(kEffCanDo), 0);
  EXPECT_EQ(Send(kEffCanBeAutomated, 1), 1);
  EXPECT_EQ(Send(kEffCanBeAutomated, 2), 0);
}

TEST_F(AudioEffectXTest, MainsChangedResumesAndSuspendsAndCloseDeletesTheEffect) {
  Send(kEffMainsChanged, 0, 1);
  Send(kEffMainsChanged, 0, 0);
  EXPECT_EQ(mEffect->resumes, 1);
  EXPECT_EQ(mEffect->suspends, 1);
  Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  EXPECT_EQ(mEffect->getSampleRate(), 48000.0f);
  Send(kEffClose);
  EXPECT_TRUE(mDeleted);
}

TEST_F(AudioEffectXTest, HostQueriesGoThroughTheCallback) {
  char product[kVendorStringBytes] = {};
  EXPECT_TRUE(mEffect->getHostProductString(product));
  EXPECT_STREQ(product, "Test Host");
  EXPECT_EQ(mEffect->getMasterVersion(), kVstVersion);
  mEffect->wantEvents(1);
  EXPECT_EQ(mHost.opcodes, (std::vector<int32_t>{kHostGetProductString, kHostVersion, kHostWantMidi}));
}

}  // namespace
