// The plug-in's shared object in a test host: loading, the answers a host
// reads, programs against the simulated instrument, parameters and the
// single-instance lock across instances and processes.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/RemoteSynthLayout.h"
#include "synth/RemoteSynthImage.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using testsupport::PluginHostTest;

constexpr const char* kPlugin = PV_PLUGIN_PATH;
constexpr const char* kHolder = PV_INSTANCE_HOLDER_PATH;

TEST_F(PluginHostTest, ExportsOnlyTheEntryAndTheFactory) {
  FILE* pipe = popen((std::string("nm -D --defined-only ") + kPlugin).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string address, kind, name;
    fields >> address >> kind >> name;
    if (!name.empty()) names.insert(name);
  }
  pclose(pipe);
  EXPECT_EQ(names, (std::set<std::string>{"QF8EditorCreateEffectInstance", "VSTPluginMain"}));
}

TEST_F(PluginHostTest, AHostThatDoesNotAnswerGetsNothingAndHoldsNoLock) {
  host.answersVersion = false;
  EXPECT_EQ(Open(), nullptr);
  host.answersVersion = true;
  CPluginInstance effect(Open());
  EXPECT_NE(effect.effect, nullptr);
}

TEST_F(PluginHostTest, OpensAndAnswersWhatAHostReads) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  const AEffect& e = *effect.effect;
  EXPECT_EQ(e.magic, kEffectMagic);
  EXPECT_EQ(e.uniqueID, 1414612536);
  EXPECT_EQ(e.numPrograms, 128);
  EXPECT_EQ(e.numParams, 8);
  EXPECT_EQ(e.numInputs, 0);
  EXPECT_EQ(e.numOutputs, 2);
  // Mono, replacing, chunks, synth; no editor yet.
  EXPECT_EQ(e.flags, kFlagCanMono | kFlagCanReplacing | kFlagProgramChunks | kFlagIsSynth);
  EXPECT_EQ(effect.Send(kEffOpen), 0);
  EXPECT_EQ(effect.Send(kEffGetVstVersion), 2400);
  EXPECT_EQ(effect.Text(kEffGetEffectName), "pocketVERSAL Plug-In Editor");
  EXPECT_EQ(effect.Text(kEffGetVendorString), "TAVO");
  EXPECT_EQ(effect.Text(kEffGetProductString), "pocketVERSAL Plug-In Editor");
  EXPECT_EQ(effect.Send(kEffGetVendorVersion), 0x01000200);
  EXPECT_EQ(effect.Send(kEffGetPlugCategory), kCategorySynth);
  EXPECT_EQ(effect.Send(kEffKeysRequired), 1);
  EXPECT_EQ(effect.Send(kEffVendorSpecific, 1, 2, nullptr, 3.0f), 0);
  EXPECT_EQ(effect.Send(kEffSetBypass, 0, 1), 0);
  EXPECT_EQ(effect.Send(kEffSetBypass, 0, 0), 0);
  EXPECT_EQ(effect.Send(kEffEditGetRect), 0);

  struct CanDo {
    const char* text;
    intptr_t answer;
  };
  for (const CanDo& c : {CanDo{"Z52407", 1}, CanDo{"sendVstEvents", 1}, CanDo{"sendVstMidiEvent", 1},
                         CanDo{"receiveVstEvents", 1}, CanDo{"receiveVstMidiEvent", 1},
                         CanDo{"receiveVstTimeInfo", 1}, CanDo{"ReceiveVstTimeInfo", 0},
                         CanDo{"receiveVstMidiEvents", 0}, CanDo{"bypass", 0}, CanDo{"", 0},
                         CanDo{nullptr, 0}}) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    EXPECT_EQ(effect.Send(kEffCanDo, 0, 0, const_cast<char*>(c.text)), c.answer);
  }

  for (int32_t pin = -1; pin <= 2; ++pin) {
    SCOPED_TRACE(pin);
    VstPinProperties properties;
    EXPECT_EQ(effect.Send(kEffGetOutputProperties, pin, 0, &properties), pin == 0 || pin == 1);
    if (pin == 0 || pin == 1) {
      EXPECT_STREQ(properties.label, "pocketVERSAL Plug-In Editor");
      EXPECT_EQ(properties.flags, kPinIsActive | kPinIsStereo);
    }
    EXPECT_EQ(effect.Send(kEffGetInputProperties, pin, 0, &properties), 0);
  }

  // Resuming asks for MIDI and starts the connection: without an instrument
  // the effect keeps running and answers as before.
  effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect.Send(kEffSetBlockSize, 0, 64);
  effect.Send(kEffMainsChanged, 0, 1);
  float left[64], right[64];
  float* outputs[2] = {left, right};
  std::fill(std::begin(left), std::end(left), 1.0f);
  std::fill(std::begin(right), std::end(right), 1.0f);
  effect.effect->processReplacing(effect.effect, nullptr, outputs, 64);
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(left[i], 0.0f);
    ASSERT_EQ(right[i], 0.0f);
  }
  EXPECT_EQ(effect.Text(kEffGetEffectName), "pocketVERSAL Plug-In Editor");
  effect.Send(kEffMainsChanged, 0, 0);
}

TEST_F(PluginHostTest, NamesAreBoundedByTheirBuffers) {
  // The effect name fits 32 bytes, vendor and product 64, program names 24
  // and parameter texts 8, each with its NUL.
  host.product = "pocketVERSAL Plug-In EditorHost";
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  EXPECT_EQ(effect.Text(kEffGetProductString), "pocketVERSAL Editor");
  for (int32_t program : {0, 1, 64, 127}) {
    SCOPED_TRACE(program);
    char name[kProgramNameBytes + 8];
    std::memset(name, 0x7F, sizeof name);
    EXPECT_EQ(effect.Send(kEffGetProgramNameIndexed, program, 0, name), 1);
    EXPECT_LT(std::strlen(name), kProgramNameBytes);
    for (size_t i = kProgramNameBytes; i < sizeof name; ++i) EXPECT_EQ(name[i], 0x7F);
  }
  char unused[kProgramNameBytes] = {};
  EXPECT_EQ(effect.Send(kEffGetProgramNameIndexed, 128, 0, unused), 0);
  EXPECT_EQ(effect.Send(kEffGetProgramNameIndexed, -1, 0, unused), 0);
  for (int32_t opcode : {kEffGetParamName, kEffGetParamLabel, kEffGetParamDisplay}) {
    for (int32_t index = 0; index < 8; ++index) {
      char text[kParamStringBytes + 8];
      std::memset(text, 0x7F, sizeof text);
      effect.Send(opcode, index, 0, text);
      EXPECT_LT(std::strlen(text), kParamStringBytes);
      for (size_t i = kParamStringBytes; i < sizeof text; ++i) EXPECT_EQ(text[i], 0x7F);
    }
  }
  EXPECT_EQ(effect.Text(kEffGetParamName, 0), "Cutoff");
  EXPECT_EQ(effect.Text(kEffGetParamName, 4), "Knob 1");
  EXPECT_EQ(effect.Text(kEffGetParamLabel, 0), "");
  EXPECT_EQ(effect.Text(kEffGetParamName, 8), "");
}

TEST_F(PluginHostTest, ParametersAreToldApartAndTheirPropertiesCarryTheFullNames) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  std::set<std::string> shortNames;
  const char* const full[8] = {"Filter Cutoff", "Filter Resonance", "EG-Intensity", "EG-Release",
                               "Knob 1",        "Knob 2",           "Knob 3",       "Knob 4"};
  for (int32_t index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    const std::string name = effect.Text(kEffGetParamName, index);
    EXPECT_FALSE(name.empty());
    shortNames.insert(name);
    VstParameterProperties properties;
    std::memset(static_cast<void*>(&properties), 0x7F, sizeof properties);
    ASSERT_EQ(effect.Send(kEffGetParameterProperties, index, 0, &properties), 1);
    EXPECT_STREQ(properties.label, full[index]);
    EXPECT_EQ(std::string(properties.shortLabel), name);
    EXPECT_EQ(properties.flags & kParameterUsesIntegerMinMax, kParameterUsesIntegerMinMax);
    EXPECT_EQ(properties.minInteger, 0);
    EXPECT_EQ(properties.maxInteger, 127);
  }
  EXPECT_EQ(shortNames.size(), 8u);
  VstParameterProperties none;
  EXPECT_EQ(effect.Send(kEffGetParameterProperties, 8, 0, &none), 0);
  EXPECT_EQ(effect.Send(kEffGetParameterProperties, -1, 0, &none), 0);
  EXPECT_EQ(effect.Send(kEffGetParameterProperties, 0, 0, nullptr), 0);
  // The scanner reads the version from the effect's record.
  EXPECT_EQ(effect.effect->version, 0x01000200);
}

TEST_F(PluginHostTest, ProgramNamesComeWithoutTheirPaddingBlanks) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  for (int32_t program : {0, 1, 64, 127}) {
    SCOPED_TRACE(program);
    char name[kProgramNameBytes] = {};
    ASSERT_EQ(effect.Send(kEffGetProgramNameIndexed, program, 0, name), 1);
    const std::string text = name;
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), ' ');
  }
  const std::string current = effect.Text(kEffGetProgramName);
  EXPECT_FALSE(current.empty());
  EXPECT_NE(current.back(), ' ');
}

TEST_F(PluginHostTest, ProgramsSelectTheCurrentSoundInItsBankOnTheInstrument) {
  // The plug-in and the test share one virtual MIDI system, so the simulated
  // instrument is the one the plug-in finds when the host resumes it.
  CSimulatedInstrument instrument;
  const uint32_t program3 = Z52407::layout::kProgramBankOffset + 3 * Z52407::layout::kProgramSize;
  const std::string name = "FROM THE INSTRUMENT     ";
  instrument.WriteImage(program3, CSimulatedInstrument::Bytes(name.begin(), name.end()));
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffMainsChanged, 0, 1);
  // Connected and synchronised: the instrument's program names reach the
  // host without the blanks that pad them.
  EXPECT_TRUE(Eventually([&] {
    char indexed[kProgramNameBytes] = {};
    effect.Send(kEffGetProgramNameIndexed, 3, 0, indexed);
    return std::string(indexed) == "FROM THE INSTRUMENT";
  }));

  // A program change sends the instrument to the program and stays once the
  // synchronisation has ended.
  const size_t before = instrument.Received().size();
  EXPECT_TRUE(Eventually([&] {
    effect.Send(kEffSetProgram, 0, 5);
    const auto received = instrument.Received();
    return effect.Send(kEffGetProgram) == 5 &&
           std::find(received.begin() + static_cast<long>(before), received.end(),
                     CSimulatedInstrument::Bytes{0xC0, 5}) != received.end();
  }));
  char indexed[kProgramNameBytes] = {};
  effect.Send(kEffGetProgramNameIndexed, 5, 0, indexed);
  EXPECT_EQ(effect.Text(kEffGetProgramName), indexed);
  effect.Send(kEffSetProgram, 0, 128);  // not a program: nothing changes
  EXPECT_EQ(effect.Send(kEffGetProgram), 5);

}

TEST_F(PluginHostTest, ParametersReachTheModelOnTheMessageThread) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  AEffect* e = effect.effect;
  // Hosts automate from the audio thread: the value is answered at once and
  // reaches the model on the message thread.
  e->setParameter(e, 0, 1.0f);
  EXPECT_EQ(e->getParameter(e, 0), 1.0f);
  EXPECT_TRUE(Eventually([&] { return effect.Text(kEffGetParamDisplay, 0) == "127"; }));
  e->setParameter(e, 0, NAN);   // no value: nothing changes
  e->setParameter(e, 0, -1.0f);  // clamped to the bottom
  e->setParameter(e, 1, 2.0f);   // clamped to the top
  EXPECT_TRUE(Eventually([&] { return effect.Text(kEffGetParamDisplay, 1) == "127"; }));
  EXPECT_EQ(e->getParameter(e, 0), 0.0f);
  EXPECT_EQ(e->getParameter(e, 1), 1.0f);
  EXPECT_NE(effect.Text(kEffGetParamDisplay, 0), "127");
  e->setParameter(e, 8, 0.5f);
  e->setParameter(e, -1, 0.5f);
  EXPECT_EQ(e->getParameter(e, 8), 0.0f);
  EXPECT_EQ(effect.Send(kEffCanBeAutomated, 7), 1);
  EXPECT_EQ(effect.Send(kEffCanBeAutomated, 8), 0);
}

TEST_F(PluginHostTest, ASecondInstanceIsRefusedUntilTheFirstIsGoneOrKilled) {
  {
    CPluginInstance first(Open());
    ASSERT_NE(first.effect, nullptr);
    EXPECT_EQ(Open(), nullptr);
  }
  {
    CPluginInstance again(Open());
    EXPECT_NE(again.effect, nullptr);
  }

  // Another process holds the instance; once it is killed the lock is free.
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(kHolder, kHolder, kPlugin, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char line[16] = {};
  FILE* reader = fdopen(out[0], "r");
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  EXPECT_STREQ(line, "ready\n");
  EXPECT_EQ(Open(), nullptr);
  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  fclose(reader);
  CPluginInstance after(Open());
  EXPECT_NE(after.effect, nullptr);
}

}  // namespace
