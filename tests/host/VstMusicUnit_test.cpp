// The music unit over a VST plug-in: where units are found, what the plug-in
// sees of its host, MIDI handed to it before each render, the render itself,
// the exchanged tables and the chunk files. The small plug-in of these tests
// (FakeUnitPlugin.cpp) records what its host did.
#include "platform/VstMusicUnit.h"

#include "platform/Alert.h"
#include "platform/FileDialog.h"
#include "platform/RunLoop.h"
#include "platform/UnitInterfaceTables.h"
#include "platform/Vst2Abi.h"
#include "tests/host/FakeUnitRecord.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using platform::FourCharCode;
using testsupport::SFakeUnitRecord;

const platform::SMusicUnitDescription kEditorUnit{platform::kMusicDeviceType, FourCharCode("TQF8"),
                                                  FourCharCode("TAVO")};

// One of the test plug-ins, loaded by the test for as long as it lives so
// that its record stays and starts empty.
class CFake {
public:
  // Opening the path first means that the unit under test, opened later from the same file, shares
  // this image and writes into the same record.
  explicit CFake(const std::string& path) : mHandle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (mHandle != nullptr) {
      auto record = reinterpret_cast<SFakeUnitRecord* (*)()>(dlsym(mHandle, "FakeUnitRecord"));
      mRecord = record != nullptr ? record() : nullptr;
    }
    // The image may already have been in the process with an older record, so it is emptied when
    // the test takes it.
    if (mRecord != nullptr) *mRecord = SFakeUnitRecord{};
  }
  ~CFake() {
    if (mHandle != nullptr) dlclose(mHandle);
  }
  // Both operators use the pointer unchecked, so a test asks Ok first.
  SFakeUnitRecord& operator*() const { return *mRecord; }
  SFakeUnitRecord* operator->() const { return mRecord; }
  bool Ok() const { return mRecord != nullptr; }

private:
  void* mHandle;
  SFakeUnitRecord* mRecord = nullptr;
};

// Opens a unit by path and name without searching. On failure the check is only recorded and a
// null pointer comes back, so the caller has to test it.
std::unique_ptr<platform::IMusicUnit> Open(const std::string& path, const std::string& name) {
  platform::SMusicUnitFound found;
  found.path = path;
  found.name = name;
  std::string error;
  auto unit = platform::OpenMusicUnit(found, &error);
  EXPECT_TRUE(unit) << error;
  return unit;
}

class VstMusicUnitTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The fake was built together with the fixture, so its record was emptied before the unit
    // opened below writes to it.
    ASSERT_TRUE(fake.Ok());
    platform::SetMainThread();
    unit = Open(PV_FAKE_UNIT_MATCH, "pocketVERSAL Plug-In Editor");
    ASSERT_TRUE(unit);
  }

  // Renders one block; the two channels it filled.
  std::pair<std::vector<float>, std::vector<float>> RenderBlock(uint32_t frames, double sampleTime = 0.0) {
    // Both channels start at 9.0, a value the fake does not render, so that frames left alone can
    // be told apart.
    std::vector<float> left(frames, 9.0f), right(frames, 9.0f);
    float* channels[2] = {left.data(), right.data()};
    // Starts non-zero because Render has to reset the flags itself, not just leave them alone.
    uint32_t flags = 7;
    platform::SAudioTimeStamp time;
    time.sampleTime = sampleTime;
    time.flags = platform::kAudioTimeStampSampleTimeValid;
    EXPECT_EQ(platform::kMusicUnitOk, unit->Render(&flags, time, 0, frames, channels));
    EXPECT_EQ(0u, flags);
    return {left, right};
  }

  // Declared before the unit, so that the unit is destroyed first, while the library and its
  // record are still held.
  CFake fake{PV_FAKE_UNIT_MATCH};
  std::unique_ptr<platform::IMusicUnit> unit;
};

TEST(MusicUnitSearch, FoldersComeBesideTheProgramThenVstPathThenTheUsersThenTheSystems) {
  // On Linux /proc/self/exe is a link to the running program; resolving it gives the folder
  // expected first in every case.
  const std::string beside = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  struct SCase {
    const char* vstPath;  // null: unset
    const char* home;
    std::vector<std::string> expected;
  };
  // Empty entries in VST_PATH are skipped: "::/a::" adds just /a. Without HOME the user's folder
  // is left out altogether.
  const SCase cases[] = {
      {"/a:/b", "/h", {beside, "/a", "/b", "/h/.vst", "/usr/lib/vst"}},
      {"::/a::", "/h", {beside, "/a", "/h/.vst", "/usr/lib/vst"}},
      {nullptr, "/h", {beside, "/h/.vst", "/usr/lib/vst"}},
      {"/a", nullptr, {beside, "/a", "/usr/lib/vst"}},
  };
  for (const SCase& c : cases) {
    // Each case sets or unsets both variables, so nothing from the case before or from the machine
    // running the test gets through.
    testsupport::CScopedEnvironment environment;
    if (c.vstPath) environment.Set("VST_PATH", c.vstPath);
    else environment.Unset("VST_PATH");
    if (c.home) environment.Set("HOME", c.home);
    else environment.Unset("HOME");
    EXPECT_EQ(c.expected, platform::MusicUnitSearchFolders()) << (c.vstPath ? c.vstPath : "(unset)");
  }
}

// Lays out the folders of a bundle below the given folder, with its shared object as a link to one
// of the test plug-ins. The loader recognises the file behind a link, so a plug-in run through the
// bundle still writes into the record that a CFake of the real path reads.
void PutBundle(const std::filesystem::path& folder, const std::string& sharedObject) {
  std::filesystem::create_directories(folder / "pocketVERSAL.vst/Contents/x86_64-linux");
  std::filesystem::create_symlink(sharedObject, folder / "pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so");
}

// Only our bundle, known by its name, is loaded: other plug-ins beside it
// (even one of our id, or one that aborts as it starts) are never run; a
// bundle that answers as another unit is passed over, and the search ends at
// the first that is ours.
TEST(MusicUnitSearch, OnlyTheBundleIsAskedAndTheFirstThatIsOursEndsTheSearch) {
  // Each folder holds one situation: a bundle with another id, a loose object with our name, our
  // bundle, and a second bundle that would also match but comes later.
  testsupport::CTempFolder wrong, plain, ours, later;
  namespace fs = std::filesystem;
  PutBundle(wrong.Path(), PV_FAKE_UNIT_WRONG_ID);
  // Running this one would end the whole test process, so getting to the checks below already
  // shows that it was left alone.
  fs::create_symlink(PV_FAKE_UNIT_ABORT, wrong / "a.so");
  fs::create_symlink(PV_FAKE_UNIT_MATCH, plain / "pocketVERSAL.so");
  fs::create_symlink(PV_FAKE_UNIT_ABORT, plain / "b.so");
  PutBundle(ours.Path(), PV_FAKE_UNIT_MATCH);
  fs::create_symlink(PV_FAKE_UNIT_ABORT, ours / "c.so");
  PutBundle(later.Path(), PV_FAKE_UNIT_MATCH_2);
  // These hold both libraries open so that their counts can be read after the search has closed
  // its own handles.
  CFake match(PV_FAKE_UNIT_MATCH), second(PV_FAKE_UNIT_MATCH_2);
  ASSERT_TRUE(match.Ok() && second.Ok());

  // The folder that does not exist is passed over and the search goes on to the next.
  const auto found =
      platform::FindMusicUnitsIn(kEditorUnit, {wrong.Path(), "/nonexistent", plain.Path(), ours.Path(), later.Path()});
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(ours / "pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so", found[0].path);
  EXPECT_EQ("pocketVERSAL Plug-In Editor", found[0].name);
  EXPECT_EQ(kEditorUnit.subType, found[0].description.subType);
  EXPECT_EQ(kEditorUnit.manufacturer, found[0].description.manufacturer);
  EXPECT_EQ(platform::kMusicDeviceType, found[0].description.type);
  // The loose object in the plain folder is the same library as the one in the bundle, so running
  // both would count 2 here.
  EXPECT_EQ(1, match->opens) << "the plain object of our name was run, or the bundle was not";
  EXPECT_EQ(0, second->opens) << "the search went on after our unit";

  // Fields left 0 match anything: the first bundle there, whatever its id.
  const auto any = platform::FindMusicUnitsIn({}, {wrong.Path(), ours.Path()});
  ASSERT_EQ(1u, any.size());
  EXPECT_EQ(wrong / "pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so", any[0].path);
  // Without a matching bundle the answer is empty, even though the plain folder holds a loose
  // object with the right id.
  EXPECT_TRUE(platform::FindMusicUnitsIn(kEditorUnit, {wrong.Path(), plain.Path()}).empty());
}

TEST(MusicUnitSearch, ACandidateAskedIsClosedAgain) {
  testsupport::CTempFolder folder;
  PutBundle(folder.Path(), PV_FAKE_UNIT_MATCH);
  CFake fake(PV_FAKE_UNIT_MATCH);
  ASSERT_TRUE(fake.Ok());
  // One open and one close: the search creates the plug-in only to ask what it is, and does not
  // keep it for a later OpenMusicUnit.
  ASSERT_EQ(1u, platform::FindMusicUnitsIn(kEditorUnit, {folder.Path()}).size());
  EXPECT_EQ(1, fake->opens);
  EXPECT_EQ(1, fake->closes);
}

TEST(MusicUnitSearch, APluginThatGivesNoEffectCannotBeOpened) {
  platform::SMusicUnitFound found;
  // This library loads but gives no effect, which is reported in other words than a file that
  // cannot be loaded at all.
  found.path = PV_FAKE_UNIT_NONE;
  std::string error;
  EXPECT_FALSE(platform::OpenMusicUnit(found, &error));
  EXPECT_NE(std::string::npos, error.find("refused")) << error;
  found.path = "/nonexistent/unit.so";
  EXPECT_FALSE(platform::OpenMusicUnit(found, &error));
  EXPECT_NE(std::string::npos, error.find("/nonexistent/unit.so")) << error;
}

TEST_F(VstMusicUnitTest, ThePluginSeesItsOwnNameAndHostAsTheProductFromTheStart) {
  // The plug-in already asks for the product name while it is being created, so the host has to
  // know the unit's name before it calls the plug-in's entry point. The answer is that name with
  // "Host" added.
  EXPECT_EQ("pocketVERSAL Plug-In EditorHost", fake->productWhenMade);
  EXPECT_EQ("pocketVERSAL Plug-In EditorHost", fake->productWhenOpened);
  EXPECT_EQ("TAVO", fake->vendor);
  EXPECT_EQ(2400, fake->hostVersion);
  EXPECT_EQ("pocketVERSAL Plug-In Editor", unit->Name());
  EXPECT_EQ("1.2.3", unit->Version());
}

TEST_F(VstMusicUnitTest, TheFormatAndTheSliceAreTakenOnlyBeforeInitialising) {
  EXPECT_EQ(platform::kMusicUnitOk, unit->SetOutputFormat(platform::RenderFormat(48000.0)));
  platform::SAudioFormat interleaved = platform::RenderFormat(48000.0);
  // Interleaved samples are refused because Render fills one buffer per channel.
  interleaved.formatFlags &= ~platform::kAudioFormatFlagIsNonInterleaved;
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->SetOutputFormat(interleaved));
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->SetOutputFormat(platform::RenderFormat(0.0)));
  // Slices from 1 to 8,192 frames are accepted. A refused size leaves the last accepted one
  // standing, and the list ends with 256 so that this is the value read back below.
  const std::pair<uint32_t, platform::MusicUnitStatus> slices[] = {
      {0, platform::kMusicUnitErrFailed},    {1, platform::kMusicUnitOk},
      {8191, platform::kMusicUnitOk},        {8192, platform::kMusicUnitOk},
      {8193, platform::kMusicUnitErrFailed}, {256, platform::kMusicUnitOk}};
  for (const auto& [frames, status] : slices) EXPECT_EQ(status, unit->SetMaximumFramesPerSlice(frames)) << frames;
  uint32_t frames = 0;
  EXPECT_EQ(platform::kMusicUnitOk, unit->GetMaximumFramesPerSlice(&frames));
  EXPECT_EQ(256u, frames);

  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  EXPECT_FLOAT_EQ(48000.0f, fake->sampleRate);
  EXPECT_EQ(256, fake->blockSize);
  EXPECT_EQ(1, fake->mains);
  // While the unit is initialised both settings are locked, even to values that were fine before.
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->SetMaximumFramesPerSlice(512));
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->SetOutputFormat(platform::RenderFormat(44100.0)));
  EXPECT_EQ(platform::kMusicUnitOk, unit->Uninitialize());
  EXPECT_EQ(0, fake->mains);
}

TEST_F(VstMusicUnitTest, RenderFillsBothChannelsWithTheSamplePositionAndTheHostsTempo) {
  // The callback reads this through userData at each render, so a change made here takes effect
  // without installing the callbacks again.
  struct STempo {
    double beat = 3.5, tempo = 120.0;
    int32_t answer = 0;
  } tempo;
  platform::SMusicUnitHostCallbacks callbacks;
  callbacks.userData = &tempo;
  callbacks.beatAndTempo = [](void* data, double* beat, double* bpm) {
    auto* t = static_cast<STempo*>(data);
    *beat = t->beat;
    *bpm = t->tempo;
    return t->answer;
  };
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetHostCallbacks(callbacks));
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());

  const auto [left, right] = RenderBlock(64, 4096.0);
  // The fake plug-in fills its two outputs with different constants, so swapped or doubled
  // channels would show.
  EXPECT_EQ(std::vector<float>(64, 0.25f), left);
  EXPECT_EQ(std::vector<float>(64, -0.5f), right);
  EXPECT_DOUBLE_EQ(4096.0, fake->timeSamplePos);
  EXPECT_DOUBLE_EQ(120.0, fake->timeTempo);
  EXPECT_DOUBLE_EQ(3.5, fake->timePpq);
  EXPECT_NE(0, fake->timeFlags & platform::vst2::kTimeTempoValid);

  // Without a tempo from the host, none is claimed.
  tempo.answer = -1;
  RenderBlock(64, 4160.0);
  EXPECT_EQ(0, fake->timeFlags & platform::vst2::kTimeTempoValid);
  // A failed tempo question does not stop the render itself.
  EXPECT_EQ(2, fake->renders);
}

TEST_F(VstMusicUnitTest, ABlockTooLargeOrBeforeInitialisingIsRefusedUntouched) {
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  // One frame more than the slice, so that even a render of 65 frames would stay within the
  // buffers.
  std::vector<float> left(65, 9.0f), right(65, 9.0f);
  float* channels[2] = {left.data(), right.data()};
  uint32_t flags = 0;
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->Render(&flags, {}, 0, 64, channels));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  // One after the other: a frame more than the slice, a bus other than 0, and a block of no
  // frames. Each is refused before the plug-in is called, which the count of 0 renders confirms.
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->Render(&flags, {}, 0, 65, channels));
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->Render(&flags, {}, 1, 64, channels));
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->Render(&flags, {}, 0, 0, channels));
  EXPECT_EQ(std::vector<float>(65, 9.0f), left);
  EXPECT_EQ(0, fake->renders);
  EXPECT_EQ(platform::kMusicUnitOk, unit->Render(&flags, {}, 0, 64, channels));
}

TEST_F(VstMusicUnitTest, MidiReachesTheNextRenderAtItsOffsetsAndALoneSysExByteIsDropped) {
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(256));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0x90, 60, 100, 5));
  // The start and end bytes of a system exclusive message report success but are dropped. Only the
  // status and two data bytes fit an event here, so the message itself could not be passed on.
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xF0, 0, 0, 6));
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xF7, 0, 0, 7));
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xF8, 0, 0, 0));
  // Data bytes are cut to seven bits: 0x80 | 60 arrives as 60. Offset 255 is the last frame of the
  // block and is kept as it is.
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0x80, 0x80 | 60, 0, 255));
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xB0, 7, 64, 256));  // beyond the block: its last frame
  // A status must lie between 0x80 and 0xFF; the values just outside on either side are refused.
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->MidiEvent(0x7F, 0, 0, 0));
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->MidiEvent(0x100, 0, 0, 0));
  EXPECT_TRUE(fake->events.empty());

  RenderBlock(256);
  ASSERT_EQ(4u, fake->events.size());
  // Events keep the order in which they were queued and are not sorted by offset: the clock byte
  // at frame 0 comes after the note at frame 5.
  const std::vector<std::pair<int32_t, std::array<uint8_t, 3>>> expected = {
      {5, {0x90, 60, 100}}, {0, {0xF8, 0, 0}}, {255, {0x80, 60, 0}}, {255, {0xB0, 7, 64}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(platform::vst2::kEventMidi, fake->events[i].type);
    EXPECT_EQ(expected[i].first, fake->events[i].deltaFrames) << i;
    EXPECT_EQ(expected[i].second, fake->events[i].bytes) << i;
  }
  RenderBlock(256);
  // The second render adds no entry to this list, because the plug-in's event call is left out
  // when the queue is empty.
  EXPECT_EQ(std::vector<int32_t>{4}, fake->eventsPerBlock) << "a render without MIDI hands over no block";
}

TEST_F(VstMusicUnitTest, TheQueueHoldsItsCapacityAndRefusesOneMore) {
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  for (uint32_t i = 0; i < platform::kMusicUnitEventCapacity; ++i) {
    // Nothing is rendered inside this loop, so nothing empties the queue and every slot of it gets
    // used.
    ASSERT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xF8, 0, 0, 0)) << i;
  }
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->MidiEvent(0xF8, 0, 0, 0));
  RenderBlock(64);
  EXPECT_EQ(std::vector<int32_t>{static_cast<int32_t>(platform::kMusicUnitEventCapacity)}, fake->eventsPerBlock);
  // The render has emptied the queue, so there is room again.
  EXPECT_EQ(platform::kMusicUnitOk, unit->MidiEvent(0xF8, 0, 0, 0));
}

TEST_F(VstMusicUnitTest, MidiFromTwoThreadsWhileRenderingArrivesOnceEachInTheOrderOfItsThread) {
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  constexpr int kPerThread = 3000;
  std::atomic<int> running{2};
  // Each event carries its own number in its two data bytes, seven bits in each, and its thread in
  // the channel. Number 2,999 goes out as 23 and 55, since 23 * 128 + 55 = 2,999. Fourteen bits
  // hold up to 16,383, so kPerThread must stay at or below 16,384.
  const auto produce = [&](uint32_t channel) {
    for (int i = 0; i < kPerThread;) {
      if (unit->MidiEvent(0xB0 | channel, static_cast<uint32_t>(i >> 7), static_cast<uint32_t>(i & 0x7F), 0) ==
          platform::kMusicUnitOk) {
        ++i;
      } else {
        std::this_thread::yield();  // full until the next render
      }
    }
    // Counted down only after the thread's last event has been accepted, so the renders go on for
    // as long as a producer may be waiting for room.
    --running;
  };
  std::thread first(produce, 0), second(produce, 1);
  while (running.load() > 0) RenderBlock(64);
  first.join();
  second.join();
  // Picks up events queued after the last render of the loop had taken its share.
  RenderBlock(64);
  int next[2] = {0, 0};
  for (const auto& event : fake->events) {
    const int channel = event.bytes[0] & 0x0F;
    // The next number expected is kept per thread, because the two streams may mix in any way. A
    // lost, repeated or swapped event breaks the sequence at once.
    ASSERT_EQ(next[channel], event.bytes[1] << 7 | event.bytes[2]);
    ++next[channel];
  }
  EXPECT_EQ(kPerThread, next[0]);
  EXPECT_EQ(kPerThread, next[1]);
}

TEST_F(VstMusicUnitTest, TheExchangeGetsTheUnitsTableWhichPassesTheKnobModeOn) {
  // Without an exchange to fill in, the call is refused.
  EXPECT_EQ(platform::kMusicUnitErrFailed, unit->SetInterfaceExchange(nullptr));
  SInterfaceExchange exchange;
  exchange.version = kInterfaceExchangeVersion;
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetInterfaceExchange(&exchange));
  ASSERT_NE(nullptr, exchange.unit);
  for (int32_t mode : {0, 1, 2}) {
    exchange.unit->SetKnobMode_velmorvstinterface1(mode);
    EXPECT_EQ(mode, fake->knobMode);
  }
  // A null pointer for the answer must be tolerated.
  exchange.unit->GetCombiMIDIChannel_velmorvstinterface1(nullptr);
}

// The host's table as the controllers' protocol would take its calls.
struct SRecordingHost : IVELMORHOST_velmorvstinterface1 {
  struct SCall {
    char what;  // 'D' display text, 'L' light
    int32_t endpoint, id, second;
    std::string text;
    int32_t value;
    bool operator==(const SCall&) const = default;
  };
  void SetLed_velmorvstinterface1(int32_t endpoint, CONSTANT_velmorvstinterface1::LED_ID id,
                                  CONSTANT_velmorvstinterface1::LED_STATE state, int32_t value) override {
    calls.push_back({'L', endpoint, id, state, "", value});
  }
  void SetLcd_velmorvstinterface1(int32_t endpoint, CONSTANT_velmorvstinterface1::LCD_ID id,
                                  CONSTANT_velmorvstinterface1::LCD_COLOR colour, unsigned char* text) override {
    // Exactly eight characters are copied, as the text of one display need not end with a zero.
    // The copy also keeps the record valid after the caller's buffer is gone.
    calls.push_back({'D', endpoint, id, colour, std::string(reinterpret_cast<char*>(text), 8), 0});
  }
  void SetLedHt48_velmorvstinterface1(int32_t, CONSTANT_velmorvstinterface1::LED_Ht48_ID,
                                      CONSTANT_velmorvstinterface1::LED_STATE, int32_t) override {
    ++ht48;
  }
  void GetCpuCost_velmorvstinterface1(bool*, double*, bool*, double*, bool*) override {}
  void SetCombiMIDIChannel_velmorvstinterface1(int32_t channel) override { channels.push_back(channel); }

  std::vector<SCall> Texts() const {
    std::vector<SCall> out;
    for (const SCall& c : calls)
      if (c.what == 'D') out.push_back(c);
    return out;
  }
  std::vector<SCall> Lights() const {
    std::vector<SCall> out;
    for (const SCall& c : calls)
      if (c.what == 'L') out.push_back(c);
    return out;
  }

  std::vector<SCall> calls;
  std::vector<int32_t> channels;
  int32_t ht48 = 0;
};

// The controllers as the unit serves them: the instrument's channel, knobs
// that move the plug-in's parameters by their steps, and the program's name
// and number on the display and the parameters' levels on the lights, sent
// when a controller comes and when they change.
TEST_F(VstMusicUnitTest, ControllersGetTheChannelTurnTheParametersAndShowTheProgram) {
  SRecordingHost host;
  SInterfaceExchange exchange;
  // The exchange works both ways: the unit takes the host's table from here and puts its own into
  // exchange.unit.
  exchange.host = &host;
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetInterfaceExchange(&exchange));
  IVELMORVST_velmorvstinterface1& table = *exchange.unit;

  // The channel: the plug-in's answer less one; none known gives 0.
  for (const auto& [answer, channel] : std::vector<std::pair<intptr_t, int32_t>>{
           {0, 0}, {1, 0}, {6, 5}, {16, 15}, {17, 0}, {-1, 0}}) {
    fake->globalChannelAnswer = answer;
    // Starts at a value that is no channel, so that the call is seen to write its answer.
    int32_t asked = 77;
    table.GetCombiMIDIChannel_velmorvstinterface1(&asked);
    EXPECT_EQ(channel, asked) << answer;
  }

  // Nothing is shown before a controller comes.
  fake->globalChannelAnswer = 6;
  fake->program = 12;
  fake->programName = "Grand Piano Bright Hall";
  fake->parameters = {0.0f, 0.5f, 1.0f, 0.25f, 0, 0, 0, 0};
  EXPECT_FALSE(unit->IdleView()) << "without controllers a slow pace of idle calls will do";
  EXPECT_TRUE(host.calls.empty());

  constexpr platform::MidiRef kSource = 0x1234;
  table.AttachController_velmorvstinterface1(0, kSource);
  table.AttachController_velmorvstinterface1(1, 0x99);  // the Ht48zP controller: no display
  EXPECT_TRUE(unit->IdleView()) << "the controllers follow the plug-in at every idle call";
  using C = SRecordingHost::SCall;
  // The name is spread over the first three displays, eight characters each and padded with
  // spaces: 23 characters fill two displays and seven places of the third. The program number
  // follows with three digits, and the remaining displays are blanked so that nothing old stays on
  // them.
  EXPECT_EQ(host.Texts(), (std::vector<C>{{'D', 0x1234, 1, 0, "Grand Pi", 0},
                                          {'D', 0x1234, 2, 0, "ano Brig", 0},
                                          {'D', 0x1234, 3, 0, "ht Hall ", 0},
                                          {'D', 0x1234, 4, 0, "Prog 012", 0},
                                          {'D', 0x1234, 5, 0, "        ", 0},
                                          {'D', 0x1234, 6, 0, "        ", 0},
                                          {'D', 0x1234, 7, 0, "        ", 0},
                                          {'D', 0x1234, 8, 0, "        ", 0}}));
  const std::vector<C> lights = host.Lights();
  ASSERT_EQ(8u, lights.size());
  // Levels from 0 to 1 become 0 to 31, rounded to the nearest: 0.5 gives 15.5 and so 16, and 0.25
  // gives 7.75 and so 8. Light n shows parameter n, both counted from 0.
  EXPECT_EQ(lights[0], (C{'L', 0x1234, 0, 0, "", 0}));
  EXPECT_EQ(lights[1], (C{'L', 0x1234, 1, 0, "", 16}));
  EXPECT_EQ(lights[2], (C{'L', 0x1234, 2, 0, "", 31}));
  EXPECT_EQ(lights[3], (C{'L', 0x1234, 3, 0, "", 8}));
  EXPECT_EQ(0, host.ht48);
  EXPECT_TRUE(host.channels.empty()) << "the controller came on the channel it was given";

  // Nothing changed, nothing sent.
  host.calls.clear();
  unit->IdleView();
  EXPECT_TRUE(host.calls.empty());

  // A knob turns its parameter by steps of 1/127 (none told) and stops at the
  // ends; knobs beyond the eight, and the ninth control (id 0), turn nothing.
  table.OnControllerMessage03_velmorvstinterface1(kSource, 1, 5);
  EXPECT_FLOAT_EQ(5.0f / 127.0f, fake->parameters[0]);
  table.OnControllerMessage03_velmorvstinterface1(kSource, 1, -64);
  EXPECT_FLOAT_EQ(0.0f, fake->parameters[0]);
  table.OnControllerMessage03_velmorvstinterface1(kSource, 3, 63);
  EXPECT_FLOAT_EQ(1.0f, fake->parameters[2]);
  const std::array<float, 8> before = fake->parameters;
  for (const int32_t id : {0, 9, -1}) table.OnControllerMessage03_velmorvstinterface1(kSource, id, 10);
  EXPECT_EQ(before, fake->parameters);
  // Its light follows.
  table.OnControllerMessage03_velmorvstinterface1(kSource, 4, 8);
  unit->IdleView();
  EXPECT_EQ(host.calls, (std::vector<C>{{'L', 0x1234, 3, 0, "", 10}}));

  // A program change: display and every light again, and the knobs take the
  // new program's steps.
  host.calls.clear();
  fake->program = 13;
  fake->programName = "Strings";
  fake->parameterStep = 0.25f;
  unit->IdleView();
  // Eight texts and eight lights: a new program sends everything again, including values that
  // happen to be the same.
  ASSERT_EQ(16u, host.calls.size());
  EXPECT_EQ(host.Texts()[0], (C{'D', 0x1234, 1, 0, "Strings ", 0}));
  EXPECT_EQ(host.Texts()[1], (C{'D', 0x1234, 2, 0, "        ", 0}));
  EXPECT_EQ(host.Texts()[3], (C{'D', 0x1234, 4, 0, "Prog 013", 0}));
  EXPECT_EQ(8u, host.Lights().size());
  // One step is now 0.25, taking parameter 1 from 0.5 to 0.25. The idle call above had to come
  // first, as it is there that the new program's step is picked up.
  table.OnControllerMessage03_velmorvstinterface1(kSource, 2, -1);
  EXPECT_FLOAT_EQ(0.25f, fake->parameters[1]);

  // The instrument's channel changes: the host moves the controllers to it.
  fake->globalChannelAnswer = 10;
  unit->IdleView();
  // The plug-in's channel 10 is passed on as 9, counted from 0 as in the channel question above.
  EXPECT_EQ(host.channels, (std::vector<int32_t>{9}));

  // Gone, nothing more is sent to it.
  table.DetachController_velmorvstinterface1(kSource);
  table.DetachController_velmorvstinterface1(0x99);
  host.calls.clear();
  fake->program = 14;
  // The program has changed again, so a controller still attached would be sent its displays and
  // lights now.
  unit->IdleView();
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(VstMusicUnitTest, TheViewOpensInTheGivenWindowIdlesAndClosesBeforeTheUnit) {
  int32_t width = 0, height = 0;
  // The size can be asked for before the view is open, so that a window can be made to fit first.
  ASSERT_EQ(platform::kMusicUnitOk, unit->GetViewSize(&width, &height));
  EXPECT_EQ(200, width);
  EXPECT_EQ(120, height);
  unit->IdleView();
  EXPECT_EQ(0, fake->editorIdles) << "no view, no idle";
  ASSERT_EQ(platform::kMusicUnitOk, unit->OpenView(0x1234));
  EXPECT_EQ(0x1234u, fake->editorParent);
  unit->IdleView();
  EXPECT_EQ(1, fake->editorIdles);
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());
  // Destroying the unit with its view open and still initialised must close the view, switch the
  // plug-in off and close it. The record can be read afterwards because the fixture's own handle
  // keeps the library loaded.
  unit.reset();
  EXPECT_EQ(1, fake->editorCloses);
  EXPECT_EQ(0, fake->mains);
  EXPECT_EQ(1, fake->closes);
}

// The file commands, played through scripted dialogs and alerts.
class VstMusicUnitFilesTest : public VstMusicUnitTest {
protected:
  void SetUp() override {
    VstMusicUnitTest::SetUp();
    // The presenters are process-wide pointers to members of this fixture, so TearDown takes them
    // back before those members are destroyed.
    platform::SetFileDialogPresenter(&dialogs);
    platform::SetAlertPresenter(&alerts);
    exchange.version = kInterfaceExchangeVersion;
    ASSERT_EQ(platform::kMusicUnitOk, unit->SetInterfaceExchange(&exchange));
    table = exchange.unit;
  }
  void TearDown() override {
    platform::SetFileDialogPresenter(nullptr);
    platform::SetAlertPresenter(nullptr);
  }

  // Runs the command with the user choosing path (empty: cancelling).
  void Run(void (IVELMORVST_velmorvstinterface1::*command)(), const std::string& path) {
    platform::SFileDialogAnswer answer;
    answer.confirmed = !path.empty();
    answer.path = path;
    // The answer must be queued before the command runs; with none queued the dialog would simply
    // stay up.
    dialogs.QueueAnswer(answer);
    const size_t shown = dialogs.Requests().size();
    (table->*command)();
    // Counts the requests instead of asking whether a dialog is shown, since an answered dialog
    // may already be gone again.
    ASSERT_EQ(shown + 1, dialogs.Requests().size());
    platform::RunUntil([&] { return !dialogs.Shown(); }, 2'000'000);
    // The file is read or written, and an alert shown, in work that may be posted after the dialog
    // has closed. A few passes of the loop let that finish before the test looks at the result.
    for (int i = 0; i < 3; ++i) platform::RunPending();
  }

  // A file that is missing or cannot be opened reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  platform::CScriptedFileDialogPresenter dialogs;
  platform::CScriptedAlertPresenter alerts;
  SInterfaceExchange exchange;
  IVELMORVST_velmorvstinterface1* table = nullptr;
  testsupport::CTempFolder folder;
};

TEST_F(VstMusicUnitFilesTest, ABankSavedAndOpenedAgainComesBackWhole) {
  using T = IVELMORVST_velmorvstinterface1;
  fake->bankChunk = {1, 2, 3, 0, 255};
  Run(&T::BankSaveAs_velmorvstinterface1, folder / "mine.pvbank");
  // Refers to an entry in the presenter's list, so it is used only before the next command adds
  // another.
  const platform::SFileDialogRequest& save = dialogs.Requests().back();
  EXPECT_EQ(platform::EFileDialogKind::kSave, save.kind);
  EXPECT_EQ("Untitled.pvbank", save.saveName);
  ASSERT_EQ(1u, save.types.size());
  EXPECT_EQ("*.pvbank", save.types[0].pattern);
  // The file is a four-letter tag, the data's length as four bytes with the lowest first, and then
  // the data: 4 + 4 + 5 = 13 bytes. The length is given to std::string because the text holds zero
  // bytes, which would otherwise end it early.
  EXPECT_EQ(std::string("PVBK\x05\0\0\0\x01\x02\x03\0\xFF", 13), Read(folder / "mine.pvbank"));

  // The bank is replaced so that the old data can only come back from the file.
  fake->bankChunk = {9};
  Run(&T::BankOpen_velmorvstinterface1, folder / "mine.pvbank");
  EXPECT_EQ(platform::EFileDialogKind::kOpen, dialogs.Requests().back().kind);
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 0, 255}), fake->bankChunk);
  EXPECT_TRUE(alerts.Requests().empty());
}

TEST_F(VstMusicUnitFilesTest, AProgramExportedAndImportedComesBackWholeAndNotAsABank) {
  using T = IVELMORVST_velmorvstinterface1;
  // The fake's program chunk is still empty here. That is reported once the dialog is confirmed,
  // and no file is created.
  Run(&T::PresetExport_velmorvstinterface1, folder / "none.pvprog");
  ASSERT_EQ(1u, alerts.Requests().size()) << "the plug-in had no program to export";
  EXPECT_EQ("The preset could not be exported.", alerts.Requests()[0].title);
  EXPECT_FALSE(std::filesystem::exists(folder / "none.pvprog"));

  fake->programChunk = {'p', 'r', 'o'};
  Run(&T::PresetExport_velmorvstinterface1, folder / "one.pvprog");
  EXPECT_EQ("Untitled.pvprog", dialogs.Requests().back().saveName);
  // The dialogs carry the File menu's word for what they move.
  EXPECT_EQ("Export Preset", dialogs.Requests().back().title);
  EXPECT_EQ("pocketVERSAL preset", dialogs.Requests().back().types.at(0).name);
  // The same layout as a bank under another tag, which is what tells the two kinds apart when a
  // file is opened.
  EXPECT_EQ(std::string("PVPG\x03\0\0\0pro", 11), Read(folder / "one.pvprog"));
  fake->programChunk.clear();
  Run(&T::PresetImport_velmorvstinterface1, folder / "one.pvprog");
  EXPECT_EQ("Import Preset", dialogs.Requests().back().title);
  EXPECT_EQ((std::vector<uint8_t>{'p', 'r', 'o'}), fake->programChunk);

  // A program file is no bank.
  const std::vector<uint8_t> bank = fake->bankChunk;
  Run(&T::BankOpen_velmorvstinterface1, folder / "one.pvprog");
  EXPECT_EQ(bank, fake->bankChunk);
  // Counts both alerts of this test: the failed export at its start and this refused file.
  EXPECT_EQ(2u, alerts.Requests().size());
}

TEST_F(VstMusicUnitFilesTest, ADamagedFileIsReportedAndChangesNothing) {
  using T = IVELMORVST_velmorvstinterface1;
  fake->bankChunk = {7, 7};
  struct SCase {
    std::string bytes;
    const char* says;
  };
  // The length in the header must equal the number of bytes after it exactly. E8 03 with the
  // lowest byte first is 0x03E8, or 1,000, and E7 03 is 999. Numbers in the message get a comma
  // from 1,000 on.
  const SCase cases[] = {
      {std::string("PVBK\x04\0\0\0abc", 11), "cut short"},    // one byte short
      {std::string("PVBK\x04\0\0\0abcde", 13), "cut short"},  // one byte over
      {std::string("PVBK\0\0\0\0", 8), "holds no data: it ends after its 8-byte header"},
      {std::string("PVBK\0\0\0\0z", 9), "cut short or damaged: it says 0 bytes and holds 1."},
      // Both sizes in the same words.
      {std::string("PVBK\xE8\x03\0\0", 8) + std::string(999, 'z'), "it says 1,000 bytes and holds 999."},
      {std::string("PVBK\xE7\x03\0\0", 8) + std::string(1000, 'z'), "it says 999 bytes and holds 1,000."},
      {std::string("PVBK\x04\0\0", 7), "not a file"},        // no whole header
      {std::string("XXXX\x04\0\0\0abcd", 12), "not a file"},
  };
  for (const SCase& c : cases) {
    const size_t alertsBefore = alerts.Requests().size();
    Run(&T::BankOpen_velmorvstinterface1, folder.Put("bad.pvbank", c.bytes));
    ASSERT_EQ(alertsBefore + 1, alerts.Requests().size()) << c.says;
    EXPECT_EQ("The bank could not be opened.", alerts.Requests().back().title);
    EXPECT_NE(std::string::npos, alerts.Requests().back().message.find(c.says)) << alerts.Requests().back().message;
    // The bank set at the top must survive every case, so a file is checked in full before
    // anything is handed to the plug-in.
    EXPECT_EQ((std::vector<uint8_t>{7, 7}), fake->bankChunk);
  }
  // Larger than any file of ours: too large, by its size, from one byte
  // above the limit on; one of another kind is not taken for one.
  for (const auto& [magic, says] : {std::pair<std::string, std::string>{"PVBK", "is too large: it holds 67,108,865 bytes, and a file of this kind at most 67,108,864."},
                                    {"XXXX", "is not a file of this kind"}}) {
    const std::string large = folder.Put("large.pvbank", magic + std::string("\x04\0\0\0abcd", 8));
    // Resizing fills the file up with zeros to one byte above the limit, so the test need not
    // build that much data itself.
    std::filesystem::resize_file(large, uint64_t{platform::kMaxChunkFileBytes} + 1);
    const size_t alertsBefore = alerts.Requests().size();
    Run(&T::BankOpen_velmorvstinterface1, large);
    ASSERT_EQ(alertsBefore + 1, alerts.Requests().size());
    EXPECT_NE(std::string::npos, alerts.Requests().back().message.find(says)) << alerts.Requests().back().message;
  }
  // Exactly as long as it says loads.
  Run(&T::BankOpen_velmorvstinterface1, folder.Put("good.pvbank", std::string("PVBK\x04\0\0\0abcd", 12)));
  EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'c', 'd'}), fake->bankChunk);

  // A refusal says the plug-in's reason, or that it gave none.
  fake->refuseChunks = true;
  fake->refusal = "the instrument is playing a song";
  Run(&T::BankOpen_velmorvstinterface1, folder / "good.pvbank");
  // The plug-in's reason is put after the colon and the host adds the full stop, so a reason has
  // to come without one.
  EXPECT_EQ("The plug-in did not take the bank of \"" + folder / "good.pvbank" + "\": the instrument is playing a song.",
            alerts.Requests().back().message);
  fake->refusal.clear();
  Run(&T::BankOpen_velmorvstinterface1, folder / "good.pvbank");
  EXPECT_EQ("The plug-in did not take the bank of \"" + folder / "good.pvbank" + "\": it gave no reason.",
            alerts.Requests().back().message);
  // A file's chunk the plug-in's own check refuses is never set.
  fake->refuseChunks = false;
  // This refusal comes from the plug-in's check of a chunk read from a file, made before the chunk
  // is set, unlike refuseChunks above. The bank is put back to a known value first so that any
  // change would show.
  fake->refuseFileChunks = true;
  fake->refusal = "its data does not load (the program's parameter 0414 (byte 94) holds 128, outside 0 to 127)";
  fake->bankChunk = {7, 7};
  Run(&T::BankOpen_velmorvstinterface1, folder / "good.pvbank");
  EXPECT_EQ((std::vector<uint8_t>{7, 7}), fake->bankChunk);
  EXPECT_EQ("The plug-in did not take the bank of \"" + folder / "good.pvbank" + "\": " + fake->refusal + ".",
            alerts.Requests().back().message);
}

TEST_F(VstMusicUnitFilesTest, ACancelledDialogDoesNothingAndASecondCommandWaitsForTheFirst) {
  using T = IVELMORVST_velmorvstinterface1;
  const std::string before = folder.Put("keep.pvbank", std::string("PVBK\x01\0\0\0z", 9));
  // An empty path makes Run answer the dialog as cancelled, which must write nothing and raise no
  // alert.
  Run(&T::BankSaveAs_velmorvstinterface1, "");
  EXPECT_TRUE(alerts.Requests().empty());
  EXPECT_EQ(std::string("PVBK\x01\0\0\0z", 9), Read(before));

  table->BankOpen_velmorvstinterface1();  // no answer queued: the dialog stays
  ASSERT_TRUE(dialogs.Shown());
  table->PresetImport_velmorvstinterface1();
  // One request from the cancelled save and one from the open still waiting; the import adds none.
  EXPECT_EQ(2u, dialogs.Requests().size()) << "the second command shows nothing while the first dialog is up";
  // The first command is still alive after the second was turned away, and goes on to load the
  // file once it gets its answer.
  dialogs.Answer({true, before, 0});
  for (int i = 0; i < 3; ++i) platform::RunPending();
  EXPECT_EQ(std::vector<uint8_t>{'z'}, fake->bankChunk);
}

}  // namespace
