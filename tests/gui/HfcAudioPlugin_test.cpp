// The plug-in model's listeners: notified from the last added to the first,
// removed in place, duplicates called twice, and the notifying defaults tied
// to their callbacks.

#include "gui/HfcAudioPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// GetPluginId is the one override, so the other answers these tests see come from the base class
// defaults.
class CBareModel : public CHfcAudioPlugin {
public:
  int32_t GetPluginId() override { return 0; }
};

// Each callback becomes one line of text: the listener's name, a word for the callback, then the
// arguments. Several listeners write to one log, so comparing it with an expected list checks
// order, arguments and number of calls together. The log is borrowed and must outlive the
// listener.
class CLogPluginListener : public CHfcAudioPluginListener {
public:
  CLogPluginListener(Log* log, std::string name) : mLog(log), mName(std::move(name)) {}
  void OnHfcAudioPluginFloatValueChanged(CHfcAudioPlugin*, int32_t t, int32_t i, float v, int32_t f) override {
    // std::to_string prints a float with six decimals, so 0.5f is logged as 0.500000. The tests
    // use fractions that binary floats hold exactly, which keeps the text exact.
    Note("float", t, i, std::to_string(v), f);
  }
  void OnHfcAudioPluginIntValueChanged(CHfcAudioPlugin*, int32_t t, int32_t i, int32_t v, int32_t f) override {
    Note("int", t, i, std::to_string(v), f);
  }
  void OnHfcAudioPluginPtrValueChanged(CHfcAudioPlugin*, int32_t t, int32_t i, void* v, int32_t f) override {
    // Only null or not null is logged, because an address differs from run to run.
    Note("ptr", t, i, v ? "p" : "null", f);
  }
  void OnHfcAudioPluginSetParameterAutoFloat(CHfcAudioPlugin*, int32_t t, int32_t i, float v, int32_t f) override {
    Note("autofloat", t, i, std::to_string(v), f);
  }
  void OnHfcAudioPluginSetParameterAutoInt(CHfcAudioPlugin*, int32_t t, int32_t i, int32_t v, int32_t f) override {
    Note("autoint", t, i, std::to_string(v), f);
  }
  void OnHfcAudioPluginSetParameterAutoPtr(CHfcAudioPlugin*, int32_t t, int32_t i, void* v, int32_t f) override {
    Note("autoptr", t, i, v ? "p" : "null", f);
  }
  void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, int32_t i) override { Say("program " + std::to_string(i)); }
  void OnHfcAudioPluginProgramDataSet(CHfcAudioPlugin*, void*, int32_t n) override {
    Say("programdata " + std::to_string(n));
  }
  void OnHfcAudioPluginProgramNameChanged(CHfcAudioPlugin*, const char* name) override {
    // The name must not be null here, since a string cannot be built from a null pointer.
    Say(std::string("name ") + name);
  }
  void OnHfcAudioPluginBankIndexChanged(CHfcAudioPlugin*, int32_t i) override { Say("bank " + std::to_string(i)); }
  void OnHfcAudioPluginBankDataSet(CHfcAudioPlugin*, void*, int32_t n) override { Say("bankdata " + std::to_string(n)); }
  void OnHfcAudioPluginIdle(CHfcAudioPlugin* model) override {
    Say("idle");
    // The removal runs inside the notification, so the model's list shrinks while the model is
    // still walking it.
    if (removeOnIdle) model->RemoveListener(removeOnIdle);
  }

  CHfcAudioPluginListener* removeOnIdle = nullptr;

private:
  void Note(const char* what, int32_t t, int32_t i, const std::string& v, int32_t f) {
    // For listener A, Note("int", 4, 5, "-6", 0) gives "A int 4/5=-6 f0".
    Say(std::string(what) + " " + std::to_string(t) + "/" + std::to_string(i) + "=" + v + " f" + std::to_string(f));
  }
  void Say(const std::string& s) { mLog->push_back(mName + " " + s); }
  Log* mLog;
  std::string mName;
};

TEST(HfcAudioPlugin, ListenersHearNotificationsFromTheLastAddedToTheFirst) {
  Log log;
  CBareModel model;
  CLogPluginListener a(&log, "A"), b(&log, "B");
  ASSERT_TRUE(model.AddListener(&a));
  ASSERT_TRUE(model.AddListener(&b));
  model.PostSetParameterFloat(0, 3, 0.5f, 1);
  // B was added second and is heard first.
  EXPECT_EQ(log, (Log{"B float 0/3=0.500000 f1", "A float 0/3=0.500000 f1"}));
}

TEST(HfcAudioPlugin, EveryNotifyingDefaultReachesItsCallbackWithItsArguments) {
  Log log;
  CBareModel model;
  CLogPluginListener a(&log, "A");
  model.AddListener(&a);
  // x only lends a non-null address; the listener does not read through it.
  int x = 0;
  model.SetParameterAutoFloat(1, 2, 0.25f, 3);
  model.SetParameterAutoInt(1, 2, 7, 3);
  model.SetParameterAutoPtr(1, 2, &x, 3);
  model.PostSetParameterInt(4, 5, -6, 0);
  model.PostSetParameterPtr(4, 5, nullptr, 0);
  model.PostSetProgramIndex(9);
  model.PostSetProgramData(&x, 4);
  model.PostSetProgramName("Init");
  model.PostSetBankIndex(2);
  model.PostSetBankData(&x, 8);
  model.Idle();
  // Eleven calls give eleven lines in call order, so a callback that fires twice, or a default
  // wired to the wrong callback, breaks the comparison.
  const Log want = {"A autofloat 1/2=0.250000 f3", "A autoint 1/2=7 f3", "A autoptr 1/2=p f3", "A int 4/5=-6 f0",
                    "A ptr 4/5=null f0", "A program 9", "A programdata 4", "A name Init", "A bank 2",
                    "A bankdata 8", "A idle"};
  EXPECT_EQ(log, want);
  // The plain Set operations change nothing by default and tell nobody.
  log.clear();
  model.SetParameterFloat(0, 0, 1.0f, 0);
  model.SetProgramIndex(3, 0);
  model.SetBankData(&x, 4);
  EXPECT_TRUE(log.empty());
}

TEST(HfcAudioPlugin, RemovingKeepsTheOrderOfTheOthersAndDuplicatesAreCalledTwice) {
  Log log;
  CBareModel model;
  CLogPluginListener a(&log, "A"), b(&log, "B"), c(&log, "C");
  for (CHfcAudioPluginListener* l : {&a, &b, &c}) model.AddListener(l);
  EXPECT_TRUE(model.RemoveListener(&a));
  // The first call took out the sole entry for A, so this one finds nothing and says so.
  EXPECT_FALSE(model.RemoveListener(&a));
  model.PostSetBankIndex(1);
  EXPECT_EQ(log, (Log{"C bank 1", "B bank 1"}));
  log.clear();
  // The list is now B, C, B. It reads the same from both ends, so the next check proves the double
  // call but not which B a removal takes.
  model.AddListener(&b);
  model.PostSetBankIndex(2);
  EXPECT_EQ(log, (Log{"B bank 2", "C bank 2", "B bank 2"}));
  // Only the first occurrence goes.
  log.clear();
  // Removing the first B leaves C, B, which is heard as B, C. Removing the last one would leave B,
  // C and be heard as C, B.
  EXPECT_TRUE(model.RemoveListener(&b));
  model.PostSetBankIndex(3);
  EXPECT_EQ(log, (Log{"B bank 3", "C bank 3"}));
  // Null is kept like any listener and skipped when notifying.
  log.clear();
  // The null entry sits at the end and is reached first, so the two lines that follow show that
  // the walk goes on past it.
  EXPECT_TRUE(model.AddListener(nullptr));
  model.PostSetBankIndex(4);
  EXPECT_EQ(log, (Log{"B bank 4", "C bank 4"}));
  EXPECT_TRUE(model.RemoveListener(nullptr));
}

TEST(HfcAudioPlugin, AListenerMayRemoveItselfWhileBeingNotified) {
  Log log;
  CBareModel model;
  CLogPluginListener a(&log, "A"), b(&log, "B"), c(&log, "C");
  for (CHfcAudioPluginListener* l : {&a, &b, &c}) model.AddListener(l);
  // C is notified first and removes itself, then B does the same. Going from last to first, a
  // removal of the current listener shifts only entries that were already called, so A is neither
  // skipped nor called twice.
  c.removeOnIdle = &c;
  b.removeOnIdle = &b;
  model.Idle();
  EXPECT_EQ(log, (Log{"C idle", "B idle", "A idle"}));
  log.clear();
  model.Idle();
  // Both removals outlast the notification in which they were made.
  EXPECT_EQ(log, (Log{"A idle"}));
}

TEST(HfcAudioPlugin, DefaultsAreTheNeutralAnswers) {
  CBareModel model;
  // The buffer starts with known text, so finding it unchanged after all these calls shows that
  // the text defaults write nothing, not even a terminator.
  char text[8] = "keep";
  model.GetParameterText(0, 0, text, 8);
  model.GetParameterName(0, 0, text, 8);
  model.GetParameterLabel(0, 0, text, 8);
  model.GetProgramName(text, 8);
  model.GetProgramName(1, text, 8);
  model.GetBankName(text, 8);
  EXPECT_FALSE(model.GetEffectName(text, 8));
  EXPECT_FALSE(model.GetVendorName(text, 8));
  EXPECT_STREQ(text, "keep");
  void* data = &model;
  EXPECT_EQ(model.GetProgramData(&data), 0);
  // A size of 0 goes with a data pointer left as the caller set it, so callers must go by the size
  // and not by the pointer.
  EXPECT_EQ(data, &model);
  EXPECT_EQ(model.GetBankData(&data), 0);
  EXPECT_EQ(model.GetNumParameterTypes(), 1);
  EXPECT_EQ(model.GetNumPrograms(), 1);
  EXPECT_EQ(model.GetNumBanks(), 1);
  EXPECT_EQ(model.GetNumParameters(0), 0);
  EXPECT_EQ(model.GetNumInputs(), 1);
  EXPECT_EQ(model.GetNumOutputs(), 1);
  EXPECT_EQ(model.GetSampleRate(), 44100.0f);
  EXPECT_EQ(model.GetBlockSize(), 1);
  EXPECT_EQ(model.GetParameterFloat(0, 0), 0.0f);
  EXPECT_EQ(model.GetParameterPtr(0, 0), nullptr);
  EXPECT_FALSE(model.SetParameterText(0, 0, "1", 0));
  EXPECT_FALSE(model.IsParameterAutomatable(0, 0));
  EXPECT_FALSE(model.CopyProgram(1));
  EXPECT_EQ(model.GetVersion(), 0);
}

}  // namespace
