// The VST adapter of a plug-in model, driven as a host drives it: through the
// effect record's dispatcher, parameter and process entries. Each host call
// reaches the model's operation with the host's parameters as type 0, texts
// are bounded by the interface's buffers, and a program change the model
// reports becomes the effect's current program.

#include "gui/HfcVstPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vst2 = platform::vst2;

namespace {

using Log = std::vector<std::string>;

// A model that implements only its counts.
class CCountsModel : public CHfcAudioPlugin {
public:
  int32_t GetNumPrograms() override { return 8; }
  // Any type but 0 gives 99, so an adapter that asked for another type would show up as a wrong
  // parameter count.
  int32_t GetNumParameters(int32_t type) override { return type == 0 ? 4 : 99; }
  int32_t GetPluginId() override { return 1; }
};

// A model that logs what reaches it and fills every text buffer to its given size.
class CLogModel : public CCountsModel {
public:
  explicit CLogModel(Log* log) : mLog(log) {}
  void Initialize() override { Say("init"); }
  void Uninitialize() override { Say("uninit"); }
  void SetParameterFloat(int32_t t, int32_t i, float v, int32_t f) override {
    Say("set " + std::to_string(t) + "/" + std::to_string(i) + "=" + std::to_string(v) + " f" + std::to_string(f));
  }
  // The value encodes both arguments: type 0, index 2 gives (0 * 10 + 2) / 100 = 0.02, so a wrong
  // type or index gives a different number.
  float GetParameterFloat(int32_t t, int32_t i) override { return static_cast<float>(t * 10 + i) / 100.0f; }
  // Only "ok" is accepted, so a test can see both answers travel back to the host.
  bool SetParameterText(int32_t t, int32_t i, const char* text, int32_t) override {
    Say("text " + std::to_string(t) + "/" + std::to_string(i) + "=" + text);
    return std::strcmp(text, "ok") == 0;
  }
  void GetParameterText(int32_t, int32_t, char* b, int32_t n) override { Fill(b, n, 'd'); }
  void GetParameterName(int32_t, int32_t, char* b, int32_t n) override { Fill(b, n, 'n'); }
  void GetParameterLabel(int32_t, int32_t, char* b, int32_t n) override { Fill(b, n, 'l'); }
  bool IsParameterAutomatable(int32_t t, int32_t i) override { return t == 0 && i == 2; }
  void SetProgramIndex(int32_t i, int32_t f) override {
    Say("program " + std::to_string(i) + " f" + std::to_string(f));
  }
  int32_t GetProgramIndex() override { return 5; }
  void SetProgramName(const char* name) override { Say(std::string("name ") + name); }
  void GetProgramName(char* b, int32_t n) override { Fill(b, n, 'p'); }
  // The name repeats the digit of the index, so 7 yields a row of sevens. This works for indices 0
  // to 9, which covers the eight programs.
  void GetProgramName(int32_t i, char* b, int32_t n) override { Fill(b, n, static_cast<char>('0' + i)); }
  bool CopyProgram(int32_t d) override {
    Say("copy " + std::to_string(d));
    return true;
  }
  void SetProgramData(void*, int32_t n) override { Say("programdata " + std::to_string(n)); }
  // The program's data starts at mData and the bank's one byte further on, with sizes 2 and 3.
  // Pointer and size both tell which of the two was asked for.
  int32_t GetProgramData(void** d) override {
    *d = mData;
    return 2;
  }
  void SetBankData(void*, int32_t n) override { Say("bankdata " + std::to_string(n)); }
  int32_t GetBankData(void** d) override {
    *d = mData + 1;
    return 3;
  }
  void Process(float**, float**, int32_t n) override { Say("process " + std::to_string(n)); }
  void ProcessReplacing(float**, float**, int32_t n) override { Say("replacing " + std::to_string(n)); }
  void MidiIn(int32_t s, int32_t d1, int32_t d2, int32_t delta) override {
    Say("midi " + std::to_string(s) + " " + std::to_string(d1) + " " + std::to_string(d2) + " @" +
        std::to_string(delta));
  }
  void StartAudio() override { Say("start"); }
  void StopAudio() override { Say("stop"); }
  void SetSampleRate(float r) override { Say("rate " + std::to_string(static_cast<int>(r))); }
  void SetBlockSize(int32_t n) override { Say("block " + std::to_string(n)); }
  bool GetEffectName(char* b, int32_t n) override { return Fill(b, n, 'e'); }
  bool GetVendorName(char* b, int32_t n) override { return Fill(b, n, 'v'); }
  bool GetProductName(char* b, int32_t n) override { return Fill(b, n, 'r'); }
  int32_t GetVersion() override { return 1234; }

  char mData[4] = {};

private:
  void Say(const std::string& s) { mLog->push_back(s); }
  // Fills the whole buffer: n - 1 letters and the final NUL. The size n must be at least 1, since
  // 0 would turn into a huge length for memset. The test then sees exactly how much room the
  // adapter offered.
  static bool Fill(char* b, int32_t n, char c) {
    std::memset(b, c, static_cast<size_t>(n - 1));
    b[n - 1] = 0;
    return true;
  }
  Log* mLog;
};

// The log and the model are declared before the plug-in and are destroyed only after TearDown, so
// both are still there when the close deletes the adapter and the model logs its last call.
class HfcVstPluginTest : public ::testing::Test {
protected:
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) {
    return record->dispatcher(record, opcode, index, value, ptr, opt);
  }

  Log log;
  CLogModel model{&log};
  // The host owns it until it closes it, which deletes it.
  CHfcVstPlugin* plugin = new CHfcVstPlugin(nullptr, &model);
  vst2::AEffect* record = plugin->getAeffect();
  void TearDown() override {
    // A test that closes the effect itself must set record to null, or this would call into a
    // deleted object.
    if (record) Dispatch(vst2::kEffClose);
  }
};

TEST(HfcVstPlugin, AModelWithOnlyItsCountsMakesAnEffectOfThatSizeReadingZero) {
  CCountsModel model;
  // The adapter lives on the stack here, so this test must not send the close opcode, which
  // deletes it.
  CHfcVstPlugin plugin(nullptr, &model);
  vst2::AEffect* record = plugin.getAeffect();
  EXPECT_EQ(record->numPrograms, 8);
  EXPECT_EQ(record->numParams, 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(record->getParameter(record, i), 0.0f);
  char name[vst2::kProgramNameBytes] = "untouched";
  // Index 7 is the last of the 8 programs. The answer is 1 because the index is valid, even though
  // the model wrote no name.
  EXPECT_EQ(record->dispatcher(record, vst2::kEffGetProgramNameIndexed, 7, 0, name, 0), 1);
  EXPECT_STREQ(name, "untouched");  // the model's default leaves it alone
  EXPECT_EQ(record->dispatcher(record, vst2::kEffGetEffectName, 0, 0, name, 0), 0);
}

TEST_F(HfcVstPluginTest, ParameterCallsReachTheModelAsTypeZero) {
  record->setParameter(record, 3, 0.75f);
  EXPECT_FLOAT_EQ(record->getParameter(record, 2), 0.02f);
  char ok[] = "ok", bad[] = "x";
  EXPECT_EQ(Dispatch(vst2::kEffString2Parameter, 1, 0, ok), 1);
  EXPECT_EQ(Dispatch(vst2::kEffString2Parameter, 1, 0, bad), 0);
  EXPECT_EQ(Dispatch(vst2::kEffCanBeAutomated, 2), 1);
  EXPECT_EQ(Dispatch(vst2::kEffCanBeAutomated, 1), 0);
  // The log shows type 0 in front of each index and six decimals for the float, as std::to_string
  // writes them. The refused text is logged too: it reached the model, which turned it down.
  EXPECT_EQ(log, (Log{"set 0/3=0.750000 f0", "text 0/1=ok", "text 0/1=x"}));
}

TEST_F(HfcVstPluginTest, TextsFillNoMoreThanTheInterfacesBuffers) {
  struct SCase {
    int32_t opcode;
    std::string want;
  };
  // The model fills all the room it is given, so the length of each text is the adapter's limit
  // less one for the NUL. Names of parameters get 8 bytes, for instance, and the effect's name
  // gets 32.
  const SCase cases[] = {
      {vst2::kEffGetParamLabel, std::string(7, 'l')},
      {vst2::kEffGetParamDisplay, std::string(7, 'd')},
      {vst2::kEffGetParamName, std::string(7, 'n')},
      {vst2::kEffGetProgramName, std::string(23, 'p')},
      {vst2::kEffGetEffectName, std::string(31, 'e')},
      {vst2::kEffGetVendorString, std::string(63, 'v')},
      {vst2::kEffGetProductString, std::string(63, 'r')},
  };
  for (const SCase& c : cases) {
    // The text and its NUL, nothing beyond.
    std::vector<char> buffer(256, '#');
    Dispatch(c.opcode, 0, 0, buffer.data());
    EXPECT_EQ(std::string(buffer.data()), c.want) << c.opcode;
    // For seven letters the NUL is at position 7, and position 8 must still hold the filler.
    EXPECT_EQ(buffer[c.want.size() + 1], '#') << c.opcode;
  }
  EXPECT_EQ(Dispatch(vst2::kEffGetVendorVersion), 1234);
}

TEST_F(HfcVstPluginTest, IndexedProgramNamesOnlyInsideTheProgramCount) {
  struct SCase {
    int32_t index;
    intptr_t answer;
    std::string text;
  };
  // Both ends of the range are tried from each side: with 8 programs, 0 and 7 are answered while
  // -1 and 8 are refused without touching the buffer.
  const SCase cases[] = {{-1, 0, ""}, {0, 1, std::string(23, '0')}, {7, 1, std::string(23, '7')}, {8, 0, ""}};
  for (const SCase& c : cases) {
    std::vector<char> buffer(256, '#');
    EXPECT_EQ(Dispatch(vst2::kEffGetProgramNameIndexed, c.index, 0, buffer.data()), c.answer) << c.index;
    if (c.answer) {
      EXPECT_EQ(std::string(buffer.data()), c.text);
    } else {
      EXPECT_EQ(buffer[0], '#') << "left alone";
    }
  }
}

TEST_F(HfcVstPluginTest, ProgramsChunksAndLifecycleReachTheModel) {
  Dispatch(vst2::kEffOpen);
  Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(vst2::kEffSetBlockSize, 0, 64);
  Dispatch(vst2::kEffMainsChanged, 0, 1);
  EXPECT_EQ(Dispatch(vst2::kEffGetProgram), 5);
  Dispatch(vst2::kEffSetProgram, 0, 6);
  char name[] = "Lead";
  Dispatch(vst2::kEffSetProgramName, 0, 0, name);
  void* data = nullptr;
  // Index 1 asks for the current program's data and index 0 for the whole bank's, both when
  // reading and when writing.
  EXPECT_EQ(Dispatch(vst2::kEffGetChunk, 1, 0, &data), 2);
  EXPECT_EQ(data, model.mData);
  EXPECT_EQ(Dispatch(vst2::kEffGetChunk, 0, 0, &data), 3);
  EXPECT_EQ(data, model.mData + 1);
  EXPECT_EQ(Dispatch(vst2::kEffSetChunk, 1, 4, model.mData), 1);
  EXPECT_EQ(Dispatch(vst2::kEffSetChunk, 0, 3, model.mData), 1);
  EXPECT_TRUE(plugin->copyProgram(2));  // no opcode of the interface reaches it
  // The channel pointers are null, which works because this model only logs the frame count.
  float* channels[2] = {};
  record->processReplacing(record, channels, channels, 32);
  record->process(record, channels, channels, 16);
  Dispatch(vst2::kEffMainsChanged, 0, 0);
  Dispatch(vst2::kEffClose);
  // The close has deleted the adapter, so TearDown must not dispatch again.
  record = nullptr;
  // The order is part of the check: the sample rate and block size arrive before the start, and
  // the uninitialize comes last. Questions such as the program index leave no entry, since the
  // model does not log them.
  const Log want = {"init",          "rate 48000",   "block 64",    "start",          "program 6 f0",
                    "name Lead",     "programdata 4", "bankdata 3", "copy 2",         "replacing 32",
                    "process 16",    "stop",          "uninit"};
  EXPECT_EQ(log, want);
}

TEST_F(HfcVstPluginTest, OnlyMidiEventsReachTheModel) {
  vst2::VstMidiEvent note;
  note.midiData[0] = 0x90, note.midiData[1] = 60, note.midiData[2] = 100;
  note.deltaFrames = 12;
  uint8_t dump[] = {0xF0, 0x7E, 0xF7};
  vst2::VstMidiSysexEvent sysex;
  sysex.dumpBytes = 3;
  sysex.sysexDump = dump;
  std::vector<uint8_t> storage(vst2::VstEventsBytes(3));
  auto* list = reinterpret_cast<vst2::VstEvents*>(storage.data());
  // The list mixes a sysex event, a MIDI event and a null entry. The adapter has to pass over the
  // first and the last and still deliver the one between them.
  list->numEvents = 3;
  list->events[0] = reinterpret_cast<vst2::VstEvent*>(&sysex);
  list->events[1] = reinterpret_cast<vst2::VstEvent*>(&note);
  // The third entry is written through its offset in the storage, because the declared array does
  // not reach that far. The storage itself was sized for three.
  reinterpret_cast<vst2::VstEvent**>(storage.data() + offsetof(vst2::VstEvents, events))[2] = nullptr;
  EXPECT_EQ(Dispatch(vst2::kEffProcessEvents, 0, 0, list), 1);
  // The status byte 0x90 is logged in decimal as 144, and the frame offset 12 is passed on with
  // the note.
  EXPECT_EQ(log, (Log{"midi 144 60 100 @12"}));
}

TEST_F(HfcVstPluginTest, AProgramChangeOfTheModelBecomesTheEffectsProgram) {
  EXPECT_FALSE(plugin->IsProgramChanged());
  model.PostSetProgramIndex(3);
  EXPECT_TRUE(plugin->IsProgramChanged());
  // The effect's own program is the model's answer; the base's number follows the notice.
  EXPECT_EQ(plugin->AudioEffectX::getProgram(), 3);
  // Automation reports of the model do not reach the host through the adapter.
  model.SetParameterAutoFloat(0, 1, 0.5f, 0);
  // The empty log also shows that the notice is not sent back to the model as a new program
  // change.
  EXPECT_TRUE(log.empty());
}

TEST(HfcVstPlugin, TheAdapterLeavesTheModelsListenersWhenDestroyed) {
  CCountsModel model;
  {
    CHfcVstPlugin plugin(nullptr, &model);
  }
  // The inner scope has already destroyed the adapter while the model lives on, so this call walks
  // a listener list the adapter must have left.
  model.PostSetProgramIndex(1);  // nobody left to hear it (the sanitizer would see a dead listener)
}

}  // namespace
