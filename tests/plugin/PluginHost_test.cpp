// The plug-in's shared object in a test host: loading, the answers a host
// reads, programs against the simulated instrument, parameters and the
// single-instance lock across instances and processes (a second instance
// works inert).
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/RemoteSynthLayout.h"
#include "synth/RemoteSynthImage.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using testsupport::PluginHostTest;

constexpr const char* kPlugin = PV_PLUGIN_PATH;
constexpr const char* kHolder = PV_INSTANCE_HOLDER_PATH;

TEST_F(PluginHostTest, ExportsOnlyTheEntryTheFactoryAndTheLockName) {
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
  EXPECT_EQ(names, (std::set<std::string>{"QF8EditorCreateEffectInstance", "QF8EditorSetInstanceLockName",
                                          "VSTPluginMain"}));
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
  // Editor, mono, replacing, chunks, synth.
  EXPECT_EQ(e.flags, kFlagHasEditor | kFlagCanMono | kFlagCanReplacing | kFlagProgramChunks | kFlagIsSynth);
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
  EXPECT_EQ(effect.Send(kEffEditGetRect), 0);  // no place for the rectangle's address
  // The editor is as large as the main window's picture, before it opens.
  ERect* rect = nullptr;
  EXPECT_EQ(effect.Send(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->right, 812);
  EXPECT_EQ(rect->bottom, 600);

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
    // No integer range: hosts would hand setParameter values in it.
    EXPECT_EQ(properties.flags, kParameterUsesFloatStep);
    EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(properties.smallStepFloat, 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(properties.largeStepFloat, 8.0f / 127.0f);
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

// What a second instance writes to standard error when its host starts it
// while another holds the instrument.
std::string InertLine(const std::string& lockPath, const std::string& holder) {
  return "pocketVERSAL Plug-In Editor: this instance stays inert, without MIDI ports or instrument: "
         "another instance of this user is live in " + holder + " (it holds " + lockPath + ")\n";
}

std::string ThisProgram() {
  return std::string(program_invocation_short_name) + " (process " + std::to_string(getpid()) + ")";
}

TEST_F(PluginHostTest, ASecondInstanceWorksInertAndSaysWhy) {
  testsupport::CCapturedStandardError firstError;
  CPluginInstance first(Open());
  ASSERT_NE(first.effect, nullptr);
  first.Send(kEffMainsChanged, 0, 1);
  // Its search for the instrument ends before the second says anything.
  EXPECT_TRUE(Eventually([&] { return firstError.SoFar().find("no instrument connected") != std::string::npos; }, 20))
      << "the first instance's search to end";
  EXPECT_EQ(firstError.Text().find("stays inert"), std::string::npos);
  EXPECT_EQ(first.Send(kEffGetProgramNameIndexed, 0, 0, std::vector<char>(256).data()), 1);

  auto secondError = std::make_unique<testsupport::CCapturedStandardError>();
  CPluginInstance second(Open());
  ASSERT_NE(second.effect, nullptr);
  // Opened, it takes nothing yet; started, it finds the instrument taken.
  EXPECT_EQ(secondError->Text(), "");
  secondError = std::make_unique<testsupport::CCapturedStandardError>();
  second.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  second.Send(kEffSetBlockSize, 0, 64);
  second.Send(kEffMainsChanged, 0, 1);
  EXPECT_EQ(secondError->Text(), InertLine(lock.Path(), ThisProgram()));

  // It declares itself as the first does, so a host takes it for the same plug-in.
  const AEffect& a = *first.effect;
  const AEffect& b = *second.effect;
  EXPECT_EQ(b.magic, a.magic);
  EXPECT_EQ(b.uniqueID, a.uniqueID);
  EXPECT_EQ(b.version, a.version);
  // Its editor too, at the panel's size: the panel says why it does nothing.
  EXPECT_EQ(b.flags, a.flags);
  ERect* rect = nullptr;
  EXPECT_EQ(second.Send(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 812);
  EXPECT_EQ(rect->bottom - rect->top, 600);
  EXPECT_EQ(b.numPrograms, a.numPrograms);
  EXPECT_EQ(b.numParams, a.numParams);
  EXPECT_EQ(b.numInputs, a.numInputs);
  EXPECT_EQ(b.numOutputs, a.numOutputs);
  EXPECT_EQ(second.Send(kEffOpen), 0);
  EXPECT_EQ(second.Text(kEffGetEffectName), "pocketVERSAL Plug-In Editor");
  EXPECT_EQ(second.Send(kEffGetPlugCategory), kCategorySynth);
  EXPECT_EQ(second.Text(kEffGetParamName, 0), "Cutoff");
  EXPECT_EQ(second.Text(kEffGetParamName, 7), "Knob 4");

  // It plays silence, whatever MIDI comes.
  float left[64], right[64];
  std::fill(std::begin(left), std::end(left), 1.0f);
  std::fill(std::begin(right), std::end(right), 1.0f);
  Play(second, {{0x90, 60, 100}, {0xB0, 7, 90}, {0xC0, 5, 0}, {0x80, 60, 0}});
  float* outputs[2] = {left, right};
  second.effect->processReplacing(second.effect, nullptr, outputs, 64);
  EXPECT_TRUE(std::all_of(std::begin(left), std::end(left), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(std::all_of(std::begin(right), std::end(right), [](float v) { return v == 0.0f; }));
  // Started again, it says nothing new.
  secondError = std::make_unique<testsupport::CCapturedStandardError>();
  second.Send(kEffMainsChanged, 0, 0);
  second.Send(kEffMainsChanged, 0, 1);
  EXPECT_EQ(secondError->Text(), "");

  second.Close();
  first.Close();
  testsupport::CCapturedStandardError againError;
  CPluginInstance again(Open());
  EXPECT_NE(again.effect, nullptr);
  again.Send(kEffMainsChanged, 0, 1);
  EXPECT_EQ(againError.Text(), "");
}

// A process that holds one effect of the plug-in under an environment of its
// own; what it writes to standard error goes into a file.
class CHolder {
public:
  CHolder(const std::string& lockName, const std::vector<std::string>& environment, const std::string& errors)
      : mErrors(errors) {
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    mPid = fork();
    if (mPid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      close(out[0]);
      execle(kHolder, kHolder, kPlugin, lockName.c_str(), static_cast<char*>(nullptr), envp.data());
      _exit(127);
    }
    close(out[1]);
    close(err);
    mReader = fdopen(out[0], "r");
  }
  ~CHolder() {
    Kill();
    if (mReader != nullptr) fclose(mReader);
  }
  // The holder's first line: "ready" once it holds its effect.
  std::string Line() {
    char line[32] = {};
    return mReader != nullptr && std::fgets(line, sizeof line, mReader) != nullptr ? line : "";
  }
  std::string Errors() const {
    std::ifstream in(mErrors);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  pid_t Pid() const { return mPid; }
  void Kill() {
    if (mPid <= 0) return;
    kill(mPid, SIGKILL);
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = 0;
  }

private:
  std::string mErrors;
  pid_t mPid = -1;
  FILE* mReader = nullptr;
};

TEST_F(PluginHostTest, ProcessesOfOneUserWithDifferentEnvironmentsShareTheLock) {
  testsupport::CTempFolder folders;
  const std::string runtime = folders / "runtime";
  const std::string tmp = folders / "tmp";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  const std::string config = "XDG_CONFIG_HOME=" + this->config.Path();
  const std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  const char* asan = getenv("ASAN_OPTIONS");
  const std::string sanitizer = std::string("ASAN_OPTIONS=") + (asan ? asan : "");
  // The first with a runtime folder and a temporary folder of its own, the
  // second with neither, as from a shell of another session.
  CHolder first(lock.name,
                {path, config, sanitizer, "PV_MIDI=virtual", "XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + tmp,
                 "HOME=" + folders.Path()},
                folders / "first.err");
  ASSERT_EQ(first.Line(), "ready\n");
  EXPECT_EQ(first.Errors(), "");
  CHolder second(lock.name, {path, config, sanitizer, "PV_MIDI=virtual", "TMPDIR=/var/tmp"}, folders / "second.err");
  ASSERT_EQ(second.Line(), "ready\n");
  // The holder is named by its program and process.
  const std::string holder = "plugin_instance_holder (process " + std::to_string(first.Pid()) + ")";
  EXPECT_EQ(second.Errors(), InertLine(lock.Path(), holder));
  {
    testsupport::CCapturedStandardError error;
    CPluginInstance here(Open());
    EXPECT_NE(here.effect, nullptr);
    here.Send(kEffMainsChanged, 0, 1);
    EXPECT_EQ(error.Text(), InertLine(lock.Path(), holder));
  }

  // The lock goes with the process that held it, killed or not.
  first.Kill();
  testsupport::CCapturedStandardError error;
  CPluginInstance after(Open());
  EXPECT_NE(after.effect, nullptr);
  after.Send(kEffMainsChanged, 0, 1);
  EXPECT_EQ(error.Text(), "");
}

}  // namespace
