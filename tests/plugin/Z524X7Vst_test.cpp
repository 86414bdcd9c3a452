// The plug-in effect in process: host recognition and what it decides (the
// program changes ignored after a chunk, the RTAS record with its handle, the
// product string), display updates that never reach the host under the run
// loop's lock, and the host's chunks: bounded, and refused whole when they do
// not load.
#include "plugin/Z524X7Vst.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "platform/RunLoop.h"
#include "plugin/Z5X47VstEditor.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/TempConfigFolder.h"

namespace {

using namespace platform::vst2;

struct SHost {
  std::string product;
  int32_t version = 0;
  // The host's user-interface thread: the one that makes the effect.
  std::thread::id thread;
  std::atomic<int> updates{0};
  std::atomic<int> updatesUnderLock{0};
  std::atomic<int> updatesElsewhere{0};
  // The automation calls: opcode, index, value, whether the loop's lock was
  // free meanwhile and whether the call came on the host's thread.
  struct SAutomation {
    int32_t opcode;
    int32_t index;
    float value;
    bool lockFree;
    bool onHostThread;
    bool operator==(const SAutomation&) const = default;
  };
  std::mutex automationLock;
  std::vector<SAutomation> automation;
  std::vector<SAutomation> Automation() {
    std::lock_guard<std::mutex> hold(automationLock);
    return automation;
  }
};
SHost* gHost = nullptr;

// Whether the host is called without the loop's lock held by the calling
// thread; another thread (the message thread's own pass) may hold it meanwhile.
bool LoopLockFree() { return !platform::HoldsLoop(); }

intptr_t Host(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt) {
  switch (opcode) {
    case kHostVersion: return kVstVersion;
    case kHostGetProductString:
      std::snprintf(static_cast<char*>(ptr), kVendorStringBytes, "%s", gHost->product.c_str());
      return 1;
    case kHostGetVendorVersion: return gHost->version;
    case kHostUpdateDisplay:
      if (!LoopLockFree()) ++gHost->updatesUnderLock;
      if (std::this_thread::get_id() != gHost->thread) ++gHost->updatesElsewhere;
      ++gHost->updates;
      return 1;
    case kHostAutomate:
    case kHostBeginEdit:
    case kHostEndEdit: {
      const bool free = LoopLockFree();
      std::lock_guard<std::mutex> hold(gHost->automationLock);
      gHost->automation.push_back({opcode, index, opt, free, std::this_thread::get_id() == gHost->thread});
      return 1;
    }
    default: return 0;
  }
}

class EffectTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str()));
    gHost = &host;
  }
  void TearDown() override {
    gHost = nullptr;
    CAtomicInstance::SetName(CAtomicInstance::kDefaultName);
  }
  // An effect for a host of this product and version; closed by the test.
  AEffect* Open(const std::string& product, int32_t version) {
    host.product = product;
    host.version = version;
    host.thread = std::this_thread::get_id();
    return QF8EditorCreateEffectInstance(Host);
  }
  static Z524X7Vst* Of(AEffect* e) { return static_cast<Z524X7Vst*>(e->object); }
  static intptr_t Send(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                       void* ptr = nullptr) {
    return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
  }
  // The bank (or program) chunk the effect hands to the host, copied.
  static std::string GetChunk(AEffect* e, bool preset) {
    void* data = nullptr;
    const intptr_t size = Send(e, kEffGetChunk, preset, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  static intptr_t SetChunk(AEffect* e, const std::string& bytes, bool preset) {
    return Send(e, kEffSetChunk, preset, static_cast<intptr_t>(bytes.size()), const_cast<char*>(bytes.data()));
  }
  // Closes the effect at the end of the scope.
  struct SClose {
    AEffect* e;
    ~SClose() {
      if (e != nullptr) Send(e, kEffClose);
    }
  };
  // Waits until the message thread has handled everything posted before (a
  // program change from the host reaches the model there).
  static bool WaitForMessageThread() {
    static const platform::CustomEventKind kind = platform::NewCustomEventKind();
    std::atomic<bool> done{false};
    const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
      done = true;
      return true;
    });
    platform::PostCustomEvent(kind, 0);
    for (int i = 0; i < 12000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::RemoveCustomEventHandler(handler);
    return done;
  }
  static void SetProgram(AEffect* e, int32_t program) {
    Send(e, kEffSetProgram, 0, program);
    ASSERT_TRUE(WaitForMessageThread());
  }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  SHost host;
};

TEST(EffectHostTable, HostsThatSendAProgramChangeAfterAChunk) {
  // How many host program changes are ignored after setChunk and getChunk.
  struct Case {
    const char* product;
    int32_t version;
    int32_t afterSet;
    int32_t afterGet;
  };
  const Case cases[] = {
      {"Cubase VST 5.1", 8199, 1, 0}, {"Cubase VST 5.1", 8200, 2, 0}, {"Cubase VST 5.1", 8201, 2, 0},
      {"Ableton Live", 0, 2, 0},      {"Live", -1, 0, 0},             {"Live", 1, 2, 0},
      {"Ardour", 900, 0, 0},
      {"", 0, 0, 0},                  {"cubase vst", 9000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.version));
    EXPECT_EQ(Z524X7Vst::CheckHostSetChunkBaseCount(c.product, c.version), c.afterSet);
    EXPECT_EQ(Z524X7Vst::CheckHostGetChunkBaseCount(c.product, c.version), c.afterGet);
  }
}

TEST_F(EffectTest, TheRTASWrapperReceivesARecordThatNamesTheEffectByHandle) {
  AEffect* record = Open("pocketVERSAL Plug-In EditorRTAS", 1);
  ASSERT_NE(record, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  uint32_t tag1, tag2, keyed, stamp;
  std::memcpy(&tag1, bytes + 8, 4);
  std::memcpy(&tag2, bytes + 12, 4);
  std::memcpy(&keyed, bytes + 16, 4);
  std::memcpy(&stamp, bytes + 24, 4);
  EXPECT_EQ(tag1, Z524X7Vst::kRTASTag1);
  EXPECT_EQ(tag2, Z524X7Vst::kRTASTag2);
  AEffect* e = Z524X7Vst::EffectFromHandle(keyed ^ stamp);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_TRUE(Of(e)->IsHostRTASWrapper());
  EXPECT_EQ(Of(e)->GetRTASInfo(), record);
  Send(e, kEffClose);
  EXPECT_EQ(Z524X7Vst::EffectFromHandle(keyed ^ stamp), nullptr);
}

TEST_F(EffectTest, TheProductStringNamesTheHostKind) {
  struct Case {
    const char* product;
    bool standalone;
    bool au;
    const char* ours;
  };
  const Case cases[] = {
      {"pocketVERSAL Plug-In EditorHost", true, false, "pocketVERSAL Editor"},
      {"pocketVERSAL Plug-In EditorAU", false, true, "pocketVERSAL Plug-In Editor"},
      {"pocketVERSAL Plug-In Editor", false, false, "pocketVERSAL Plug-In Editor"},
      {"", false, false, "pocketVERSAL Plug-In Editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    AEffect* e = Open(c.product, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Of(e)->IsHostStandalone(), c.standalone);
    EXPECT_EQ(Of(e)->IsHostAUWrapper(), c.au);
    EXPECT_FALSE(Of(e)->IsHostRTASWrapper());
    EXPECT_EQ(Of(e)->GetRTASInfo(), nullptr);
    char text[kVendorStringBytes] = {};
    Send(e, kEffGetProductString, 0, 0, text);
    EXPECT_STREQ(text, c.ours);
    Send(e, kEffClose);
  }
}

bool EditorServicesRunning() {
  return ResourceManager::GetInstance() != nullptr && UIFormManager::GetInstance() != nullptr &&
         FontManager::mInstance != nullptr;
}
bool EditorServicesStopped() {
  return ResourceManager::GetInstance() == nullptr && UIFormManager::GetInstance() == nullptr &&
         FontManager::mInstance == nullptr;
}

TEST_F(EffectTest, TheEditorServicesRunFromInstantiationToClose) {
  ASSERT_TRUE(EditorServicesStopped());
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(EditorServicesRunning());
  // The registry's fonts carry their strips from the running bitmap cache.
  EXPECT_NE(FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_Geneva9), nullptr);
  Send(e, kEffClose);
  EXPECT_TRUE(EditorServicesStopped());
}

TEST_F(EffectTest, EachNewInstanceStartsTheEditorServicesAgain) {
  for (int round = 0; round < 3; ++round) {
    AEffect* e = Open("Test Host", 1);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(EditorServicesRunning()) << "round " << round;
    Send(e, kEffClose);
    EXPECT_TRUE(EditorServicesStopped()) << "round " << round;
  }
}

TEST_F(EffectTest, AnInertSecondInstanceLeavesTheEditorServicesToTheFirst) {
  AEffect* first = Open("Test Host", 1);
  ASSERT_NE(first, nullptr);
  Send(first, kEffMainsChanged, 0, 1);
  AEffect* second = Open("Test Host", 1);
  ASSERT_NE(second, nullptr);
  Send(second, kEffMainsChanged, 0, 1);
  ASSERT_TRUE(Of(second)->IsInert());
  Send(second, kEffClose);
  EXPECT_TRUE(EditorServicesRunning());
  Send(first, kEffClose);
  EXPECT_TRUE(EditorServicesStopped());
}

// Hosts take display updates and automation on their user-interface thread
// only: what the plug-in's own thread asks for waits for the host's next call
// on that thread (its editor's idle call, say), and reaches it outside the
// loop's lock.
// A host shows a track's parameters and editor as the plug-in declares them:
// a second track, whose instance stays inert, declares the same.
TEST_F(EffectTest, AnInertSecondInstanceDeclaresItsParametersAndEditorAsTheFirstDoes) {
  AEffect* first = Open("Test Host", 1);
  ASSERT_NE(first, nullptr);
  SClose closeFirst{first};
  Send(first, kEffMainsChanged, 0, 1);
  AEffect* second = Open("Test Host", 1);
  ASSERT_NE(second, nullptr);
  SClose closeSecond{second};
  Send(second, kEffMainsChanged, 0, 1);
  ASSERT_TRUE(Of(second)->IsInert());
  EXPECT_EQ(second->flags, first->flags);
  EXPECT_NE(second->flags & kFlagHasEditor, 0);
  for (int32_t index = -1; index <= Z524X7Vst::kNumParams; ++index) {
    SCOPED_TRACE(index);
    VstParameterProperties ours{}, theirs{};
    const intptr_t answer = Send(first, kEffGetParameterProperties, index, 0, &ours);
    EXPECT_EQ(answer, index >= 0 && index < Z524X7Vst::kNumParams ? 1 : 0);
    EXPECT_EQ(Send(second, kEffGetParameterProperties, index, 0, &theirs), answer);
    EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0);
    for (int32_t opcode : {kEffGetParamName, kEffGetParamLabel}) {
      char a[kParamStringBytes] = {}, b[kParamStringBytes] = {};
      Send(first, opcode, index, 0, a);
      Send(second, opcode, index, 0, b);
      EXPECT_STREQ(a, b) << opcode;
    }
  }
}

TEST_F(EffectTest, DisplayUpdatesReachTheHostOnItsOwnThreadOutsideTheLoopLock) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose close{e};
  // A program change makes the instrument's current sound change, which the
  // message thread hears of.
  Send(e, kEffSetProgram, 0, 7);
  ASSERT_TRUE(WaitForMessageThread());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Told at the end of the program change when the notice came in time,
  // else at the next call; once either way.
  Send(e, kEffEditIdle);
  Send(e, kEffEditIdle);
  EXPECT_EQ(host.updates.load(), 1);
  EXPECT_EQ(host.updatesUnderLock.load(), 0);
  EXPECT_EQ(host.updatesElsewhere.load(), 0);
}

TEST_F(EffectTest, TheHostsIdleCallDoesNotWaitWhileAnotherThreadHoldsTheLoop) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose close{e};
  std::atomic<bool> held{false}, release{false}, idled{false};
  std::thread holder([&] {
    platform::CLoopLock lock;
    held = true;
    for (int i = 0; i < 1000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  for (int i = 0; i < 1000 && !held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(held.load()) << "the other thread never took the loop";
  std::thread hostUi([&] {
    Send(e, kEffEditIdle);
    idled = true;
  });
  for (int i = 0; i < 200 && !idled; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(idled.load()) << "the host's idle call waited 2 s for the loop another thread held";
  release = true;
  holder.join();
  hostUi.join();
  // With the loop free the idle call runs as before.
  Send(e, kEffEditIdle);
}

TEST_F(EffectTest, AutomationAskedOnThePlugInsThreadReachesTheHostOnItsThreadInItsOrder) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose close{e};
  static const platform::CustomEventKind kind = platform::NewCustomEventKind();
  std::atomic<bool> asked{false};
  const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
    Z524X7Vst* effect = Of(e);
    effect->beginEdit(5);
    effect->CallHost(kHostAutomate, 5, 0, nullptr, 0.75f);
    effect->endEdit(5);
    asked = true;
    return true;
  });
  platform::PostCustomEvent(kind, 0);
  for (int i = 0; i < 12000 && !asked; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform::RemoveCustomEventHandler(handler);
  ASSERT_TRUE(asked.load());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(host.Automation().empty());
  // The host's next call on its thread hands them over, once.
  Send(e, kEffEditIdle);
  Send(e, kEffGetProgram);
  using A = SHost::SAutomation;
  EXPECT_EQ(host.Automation(), (std::vector<A>{{kHostBeginEdit, 5, 0.0f, true, true},
                                               {kHostAutomate, 5, 0.75f, true, true},
                                               {kHostEndEdit, 5, 0.0f, true, true}}));
}

TEST_F(EffectTest, AutomationOnTheHostsThreadReachesTheHostAtOnceAndFromElsewhereWithItsNextCall) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose close{e};
  using A = SHost::SAutomation;
  Of(e)->beginEdit(1);
  EXPECT_EQ(host.Automation(), (std::vector<A>{{kHostBeginEdit, 1, 0.0f, true, true}}));
  std::thread([&] { Of(e)->endEdit(1); }).join();
  EXPECT_EQ(host.Automation().size(), 1u);
  // The audio thread's calls hand nothing over: they take no lock.
  Send(e, kEffProcessEvents, 0, 0, nullptr);
  EXPECT_EQ(host.Automation().size(), 1u);
  Send(e, kEffGetProgram);
  EXPECT_EQ(host.Automation(), (std::vector<A>{{kHostBeginEdit, 1, 0.0f, true, true},
                                               {kHostEndEdit, 1, 0.0f, true, true}}));
}

// The effect's editor shows the MIDI the plug-in sends the instrument: the
// panel's own notes come back to it through the worker.
TEST_F(EffectTest, TheEffectReportsItsEditorAndShowsThePanelsMidiThere) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose close{e};
  EXPECT_NE(e->flags & kFlagHasEditor, 0);
  Z5X47VstEditor* editor = Of(e)->GetEditorObject();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Of(e)->getEditor(), editor);
  IGUIMidiIn* panelPath = Of(e);
  panelPath->MidiInFromGUI(0x90, 60, 100);
  panelPath->MidiInFromGUI(0x80, 60, 0);
  for (int i = 0; i < 12000 && editor->PendingMidi() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(editor->PendingMidi(), 2u);
}

TEST_F(EffectTest, ParameterValuesMapToTheAutomationRange) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  // The display shows the value at once, though the model takes it later on
  // the message thread.
  auto shows = [&](int wanted) {
    char text[kParamStringBytes] = {};
    Send(e, kEffGetParamDisplay, 0, 0, text);
    return std::atoi(text) == wanted;
  };
  e->setParameter(e, 0, 1.0f);
  EXPECT_TRUE(shows(127));
  e->setParameter(e, 0, 0.0f);
  EXPECT_TRUE(shows(0));
  e->setParameter(e, 0, 64.0f / 127.0f);
  EXPECT_TRUE(shows(64));
  EXPECT_FLOAT_EQ(e->getParameter(e, 0), 64.0f / 127.0f);
  Send(e, kEffClose);
}

// The host's song holds the current program and program bank A (compressed).
// A chunk that does not load, or is no size at all, answers 0 and changes
// nothing; the size is bounded, and a chunk that loads is taken whole.
TEST_F(EffectTest, ChunksThatDoNotLoadAreRefusedWhole) {
  ASSERT_TRUE(testsupport::StoreShortSong(false));
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  SClose closing{e};
  const std::string bank0 = GetChunk(e, false);
  ASSERT_FALSE(bank0.empty());
  SetProgram(e, 7);
  const std::string bank7 = GetChunk(e, false), preset7 = GetChunk(e, true);
  ASSERT_FALSE(bank0 == bank7);
  ASSERT_FALSE(preset7.empty());

  const int32_t limit = Z524X7Vst::kMaxChunkBytes;
  auto padded = [&](int32_t size) { return bank0 + std::string(static_cast<size_t>(size) - bank0.size(), 0); };
  auto changed = [&](size_t at, uint8_t flip) {
    std::string bytes = bank0;
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ flip);
    return bytes;
  };
  // The 32-byte header, the 12-byte filter, then the length of program bank
  // A's compressed block and the block: its own 16-byte header, its code.
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"four bytes", bank0.substr(0, 4)},
      {"five bytes", bank0.substr(0, 5)},
      {"the header alone", bank0.substr(0, 32)},
      {"half", bank0.substr(0, bank0.size() / 2)},
      {"without its last byte", bank0.substr(0, bank0.size() - 1)},
      {"another kind's tag", changed(0, 0x20)},
      {"another plug-in's id", changed(19, 0x01)},
      {"programs past a bank's end", changed(32 + 7, 0x01)},
      {"a compressed block damaged", changed(32 + 12 + 4 + 16 + 100, 0x5A)},
      {"one byte over the limit", padded(limit + 1)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetChunk(e, c.bytes, false), 0);
    EXPECT_TRUE(GetChunk(e, false) == bank7);
    EXPECT_TRUE(GetChunk(e, true) == preset7);
  }
  // No data, and sizes that are none.
  for (intptr_t size : {intptr_t{0}, intptr_t{-1}, intptr_t{INT32_MIN}, intptr_t{INT32_MAX} + 1}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Send(e, kEffSetChunk, 0, size, const_cast<char*>(bank0.data())), 0);
  }
  EXPECT_EQ(Send(e, kEffSetChunk, 0, static_cast<intptr_t>(bank0.size()), nullptr), 0);
  EXPECT_TRUE(GetChunk(e, false) == bank7);

  // Up to the limit a chunk that loads is taken, whatever follows it.
  for (int32_t size : {limit - 1, limit}) {
    SCOPED_TRACE(size);
    SetProgram(e, 7);
    ASSERT_TRUE(GetChunk(e, false) == bank7);
    EXPECT_EQ(SetChunk(e, padded(size), false), 1);
    EXPECT_TRUE(GetChunk(e, false) == bank0);
  }
}

// After a setChunk the two hosts that follow it with program changes of
// their own have those ignored: one or two by version (the table's
// thresholds are pinned above). A getChunk arms nothing for them.
TEST_F(EffectTest, ProgramChangesAfterASetChunkAreIgnoredForTheHostsThatSendThem) {
  const struct {
    const char* product;
    int32_t version;
    int32_t ignored;
  } cases[] = {
      {"Cubase VST", 8199, 1}, {"Cubase VST", 8200, 2}, {"Live", 0, 2}, {"Test Host", 9000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.version));
    AEffect* e = Open(c.product, c.version);
    ASSERT_NE(e, nullptr);
    SClose closing{e};
    ASSERT_EQ(SetChunk(e, GetChunk(e, false), false), 1);
    const intptr_t before = Send(e, kEffGetProgram);
    for (int32_t i = 0; i < 3; ++i) {
      SetProgram(e, 10 + i);
      EXPECT_EQ(Send(e, kEffGetProgram), i < c.ignored ? before : 10 + i) << i;
    }
    GetChunk(e, false);
    GetChunk(e, true);
    SetProgram(e, 20);
    EXPECT_EQ(Send(e, kEffGetProgram), 20);
  }
}

}  // namespace
