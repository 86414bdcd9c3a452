/*
 * Drives an effect the way a host does, through the function pointers of its AEffect record, and
 * compares what arrives at the overrides and what goes back through the host callback.
 * RecordingHost is a plain function with no state of its own, so it logs through gHost, which the
 * fixture points at its log before it makes the effect. The overrides note their arguments in
 * public fields, where a start value such as -1 means the call never came. Editor calls are logged
 * as lines of text, so that one comparison covers both order and arguments.
 */
#include "platform/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::vst2;

struct SHostCall {
  int32_t opcode;
  int32_t index;
  float opt;
  bool operator==(const SHostCall&) const = default;
};

// The opcodes are kept a second time on their own, so that a test can check the order of calls
// without spelling out index and opt.
struct SHostLog {
  std::vector<int32_t> opcodes;
  std::vector<SHostCall> calls;
};

SHostLog* gHost = nullptr;

// Logs the call before answering it. The product string takes 10 bytes with its terminator, so the
// caller's buffer must hold at least that; opcodes it does not handle get 0.
intptr_t RecordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt) {
  if (gHost != nullptr) {
    gHost->opcodes.push_back(opcode);
    gHost->calls.push_back({opcode, index, opt});
  }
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
  // The flag lives in the fixture, not here, so it can still be read once the effect is gone.
  ~CRecordingEffect() override { *mDeleted = true; }
  void processReplacing(float**, float**, int32_t frames) override { lastFrames = frames; }
  // Notes the number, then lets the base take it too, since kEffGetProgram is expected to answer
  // with the last program set.
  void setProgram(int32_t program) override {
    programs.push_back(program);
    AudioEffectX::setProgram(program);
  }
  int32_t setChunk(void*, int32_t byteSize, bool isPreset) override {
    chunkSize = byteSize;
    chunkPreset = isPreset;
    return 1;
  }
  // Hands out a pointer into the effect itself, valid only as long as the effect lives.
  int32_t getChunk(void** data, bool isPreset) override {
    *data = mChunk;
    chunkPreset = isPreset;
    return sizeof mChunk;
  }
  void setParameter(int32_t index, float value) override {
    // What the host hears must come after the effect took the value.
    parameters.push_back({gHost != nullptr ? static_cast<int32_t>(gHost->calls.size()) : -1, index, value});
  }
  void resume() override { ++resumes; }
  void suspend() override { ++suspends; }
  // The null check comes first because strcmp must not see a null, and one test sends kEffCanDo
  // without a text.
  int32_t canDo(const char* text) override { return text != nullptr && std::strcmp(text, "x") == 0; }
  // Both write into the host's buffer, so a null one must never reach them.
  bool getProgramNameIndexed(int32_t, int32_t index, char* text) override {
    std::strcpy(text, std::to_string(index).c_str());
    return true;
  }
  // Copies the text before clearing it; the other way round, taken would end at the equals sign.
  // Only index 1 succeeds, so a test can see both answers come back.
  bool string2parameter(int32_t index, char* text) override {
    taken = std::to_string(index) + "=" + text;
    text[0] = 0;
    return index == 1;
  }
  // Both calls count on one counter and the end negates it: begin then end gives 1 then -2, so the
  // answers show which was called and in what order.
  int32_t beginSetProgram() override { return ++setProgramWraps; }
  int32_t endSetProgram() override { return -(++setProgramWraps); }

  bool* mDeleted;
  std::vector<int32_t> programs;
  std::vector<SHostCall> parameters;  // {host calls made before, index, value}
  int32_t lastFrames = -1;
  int32_t chunkSize = -1;
  bool chunkPreset = false;
  int resumes = 0;
  int suspends = 0;
  int setProgramWraps = 0;
  std::string taken;
  uint8_t mChunk[3] = {1, 2, 3};
};

class AudioEffectXTest : public ::testing::Test {
protected:
  // The log is in place before the effect is made, so a host call from the constructor would be
  // recorded as well.
  void SetUp() override {
    gHost = &mHost;
    mEffect = new CRecordingEffect(&mDeleted);
    mRecord = mEffect->getAeffect();
  }
  // kEffClose deletes the effect, and a second delete would be undefined, hence the flag. gHost is
  // cleared last, while the log still exists.
  void TearDown() override {
    if (!mDeleted) delete mEffect;
    gHost = nullptr;
  }
  // Goes through the record's function pointer rather than a method of the effect, as a host has
  // nothing but the record.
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
  // The effect takes ownership of the editor, so nothing here deletes it.
  mEffect->setEditor(new AEffEditor(mEffect));
  EXPECT_NE(mRecord->flags & kFlagHasEditor, 0);
}

TEST_F(AudioEffectXTest, ProgramsOutsideTheCountNeverReachTheEffect) {
  // Four programs make 0 and 3 the ends of the range. The low 32 bits of 1 << 40 are all zero, so
  // narrowing before the range check would let it through as program 0.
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
  // One more than an int32_t holds: narrowed first, 2147483648 would turn negative.
  EXPECT_EQ(Send(kEffSetChunk, 0, intptr_t{INT32_MAX} + 1, bytes), 0);
  EXPECT_EQ(Send(kEffSetChunk, 0, 4, nullptr), 0);
  // Still the start value, so none of the three refused calls reached setChunk.
  EXPECT_EQ(mEffect->chunkSize, -1);
  EXPECT_EQ(Send(kEffSetChunk, 0, 4, bytes), 1);
  EXPECT_EQ(mEffect->chunkSize, 4);
  EXPECT_FALSE(mEffect->chunkPreset);
}

TEST_F(AudioEffectXTest, NullBuffersAreNeverWrittenAndUnknownOpcodesAnswerZero) {
  // Each opcode goes out with a null pointer. The overrides for indexed names and parameter texts
  // would write through it, so a missing check ends in a crash rather than a wrong answer.
  for (int32_t opcode : std::initializer_list<int32_t>{kEffGetProgramName, kEffGetParamLabel, kEffGetParamDisplay,
                         kEffGetParamName, kEffGetEffectName, kEffGetVendorString,
                         kEffGetProductString, kEffGetInputProperties, kEffGetOutputProperties,
                         kEffProcessEvents, kEffEditGetRect, kEffGetProgramNameIndexed,
                         kEffString2Parameter, 9, 99}) {
    SCOPED_TRACE(opcode);
    EXPECT_EQ(Send(opcode), 0);
  }
  EXPECT_EQ(Send(kEffGetVstVersion), kVstVersion);
  EXPECT_EQ(Send(kEffCanDo, 0, 0, const_cast<char*>("x")), 1);
  EXPECT_EQ(Send(kEffCanDo), 0);
  // With two parameters, index 1 is the last valid one and 2 the first outside.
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
  // mEffect dangles from here on; only the fixture's own flag may be read.
  Send(kEffClose);
  EXPECT_TRUE(mDeleted);
}

TEST_F(AudioEffectXTest, HostQueriesGoThroughTheCallback) {
  char product[kVendorStringBytes] = {};
  EXPECT_TRUE(mEffect->getHostProductString(product));
  EXPECT_STREQ(product, "Test Host");
  EXPECT_EQ(mEffect->getMasterVersion(), kVstVersion);
  mEffect->wantEvents(1);
  // The list is exact, so it also shows that making the effect called the host not once.
  EXPECT_EQ(mHost.opcodes, (std::vector<int32_t>{kHostGetProductString, kHostVersion, kHostWantMidi}));
}

TEST_F(AudioEffectXTest, AnAutomatedParameterReachesTheEffectFirstThenTheHost) {
  mEffect->setParameterAutomated(1, 0.25f);
  mEffect->setParameterAutomated(0, 1.0f);
  // The first number counts the host calls logged before the value arrived: 0 for the first, and 1
  // for the second because the first automation had been reported by then.
  EXPECT_EQ(mEffect->parameters, (std::vector<SHostCall>{{0, 1, 0.25f}, {1, 0, 1.0f}}));
  EXPECT_EQ(mHost.calls, (std::vector<SHostCall>{{kHostAutomate, 1, 0.25f}, {kHostAutomate, 0, 1.0f}}));
}

TEST_F(AudioEffectXTest, AnEditGestureIsBeginAndEndOfTheParameter) {
  mEffect->beginEdit(3);
  mEffect->endEdit(3);
  // Index 3 lies beyond the two parameters and is still passed on unchanged.
  EXPECT_EQ(mHost.calls, (std::vector<SHostCall>{{kHostBeginEdit, 3, 0.0f}, {kHostEndEdit, 3, 0.0f}}));
}

TEST(AudioEffectXWithoutHost, AnAutomatedParameterStillReachesTheEffect) {
  class CNoHostEffect : public AudioEffectX {
  public:
    CNoHostEffect() : AudioEffectX(nullptr, 1, 1) {}
    void processReplacing(float**, float**, int32_t) override {}
    void setParameter(int32_t index, float value) override { taken = {0, index, value}; }
    SHostCall taken{-1, -1, -1.0f};
  } effect;
  effect.setParameterAutomated(0, 0.5f);
  EXPECT_EQ(effect.taken, (SHostCall{0, 0, 0.5f}));
}

using Log = std::vector<std::string>;

// Writes a line for each call. The log is borrowed and must outlive the editor, whose destructor
// writes to it as well.
class CLogEditor : public AEffEditor {
public:
  CLogEditor(AudioEffect* effect, Log* log) : AEffEditor(effect), mLog(log) {}
  ~CLogEditor() override { mLog->push_back("editor deleted"); }
  bool getRect(ERect** rect) override {
    *rect = &mRect;
    return true;
  }
  bool open(void* ptr) override {
    // The base is told too, as the test reads isOpen() from it.
    AEffEditor::open(ptr);
    mLog->push_back("open " + std::to_string(reinterpret_cast<uintptr_t>(ptr)));
    return true;
  }
  void close() override {
    AEffEditor::close();
    mLog->push_back("close");
  }
  void idle() override { mLog->push_back("idle"); }
  void draw(ERect*) override { mLog->push_back("draw"); }
  int32_t mouse(int32_t x, int32_t y) override {
    mLog->push_back("mouse " + std::to_string(x) + "," + std::to_string(y));
    return 1;
  }
  int32_t key(int32_t keyCode) override {
    mLog->push_back("key " + std::to_string(keyCode));
    return 1;
  }
  void top() override { mLog->push_back("top"); }
  void sleep() override { mLog->push_back("sleep"); }
  bool onKeyDown(int32_t character, int32_t virtualKey, int32_t modifiers) override {
    mLog->push_back("down " + std::to_string(character) + " " + std::to_string(virtualKey) + " " +
                    std::to_string(modifiers));
    return true;
  }
  bool onKeyUp(int32_t character, int32_t, int32_t) override {
    mLog->push_back("up " + std::to_string(character));
    return false;
  }
  int32_t setKnobMode(int32_t mode) override {
    mLog->push_back("knob " + std::to_string(mode));
    return 0;
  }
  ERect mRect = {0, 0, 30, 40};

private:
  Log* mLog;
};

TEST_F(AudioEffectXTest, EveryEditorOpcodeReachesTheEditorTheEffectOwns) {
  ERect* rect = nullptr;
  EXPECT_EQ(Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(0x123)), 0) << "no editor yet";
  EXPECT_EQ(Send(kEffEditMouse, 7, 9), 0);
  Log log;
  auto* editor = new CLogEditor(mEffect, &log);
  mEffect->setEditor(editor);
  EXPECT_EQ(Send(kEffEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect, &editor->mRect);
  EXPECT_EQ(Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(0x123)), 1);
  EXPECT_TRUE(editor->isOpen());
  Send(kEffEditIdle);
  Send(kEffEditDraw);
  EXPECT_EQ(Send(kEffEditMouse, 7, 9), 1);
  EXPECT_EQ(Send(kEffEditKey, 0, 65), 1);
  Send(kEffEditTop);
  Send(kEffEditSleep);
  // The character travels as index, the virtual key as value and the modifiers as the float opt,
  // so 'a', 12 and 9.0f are logged as "down 97 12 9".
  EXPECT_EQ(Send(kEffEditKeyDown, 'a', 12, nullptr, 9.0f), 1);
  EXPECT_EQ(Send(kEffEditKeyUp, 'a', 12), 0);
  EXPECT_EQ(Send(kEffSetEditKnobMode, 0, kKnobModeLinear), 0);
  Send(kEffEditClose);
  EXPECT_FALSE(editor->isOpen());
  // The window pointer is logged in decimal: 0x123 is 256 + 32 + 3 = 291.
  const Log want = {"open 291", "idle", "draw", "mouse 7,9", "key 65", "top", "sleep", "down 97 12 9",
                    "up 97", "knob 2", "close"};
  EXPECT_EQ(log, want);
  log.clear();
  // A new editor replaces the old one, which goes at once; no editor clears the flag.
  mEffect->setEditor(new CLogEditor(mEffect, &log));
  EXPECT_EQ(log, (Log{"editor deleted"}));
  // Also needed for the test's own sake: an editor left in place would be deleted after the local
  // log is gone.
  mEffect->setEditor(nullptr);
  EXPECT_EQ(log, (Log{"editor deleted", "editor deleted"}));
  EXPECT_EQ(mRecord->flags & kFlagHasEditor, 0);
}

TEST_F(AudioEffectXTest, ParameterTextsIndexedNamesAndProgramWrapsReachTheEffect) {
  char text[] = "0.5";
  EXPECT_EQ(Send(kEffString2Parameter, 1, 0, text), 1);
  EXPECT_EQ(mEffect->taken, "1=0.5");
  char other[] = "x";
  EXPECT_EQ(Send(kEffString2Parameter, 0, 0, other), 0);
  EXPECT_EQ(mEffect->taken, "0=x");
  char name[8] = {};
  EXPECT_EQ(Send(kEffGetProgramNameIndexed, 3, 0, name), 1);
  EXPECT_STREQ(name, "3");
  EXPECT_EQ(Send(kEffBeginSetProgram), 1);
  EXPECT_EQ(Send(kEffEndSetProgram), -2);
}

}  // namespace
