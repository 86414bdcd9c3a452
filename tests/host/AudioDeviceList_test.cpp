/*
 * Checks how the host scans audio devices, lists their formats, answers look-ups and changes
 * stream formats, all against scripted hardware. A test describes devices as scripts and adds them
 * to a CNullAudioSystem; most then call getAllDevices to fill the global gAudioDeviceList and read
 * it directly or through the look-up functions. The list, the idle tasks, the installed hardware
 * and the clock are shared by the whole process, so the fixtures reset them around each test.
 * Tests that need fresh hardware per case install a local system and put the fixture's back before
 * the local one is destroyed. The timed tests add a manual clock, so a timeout passes only when
 * the test moves it.
 */
#include "host/AudioDeviceList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/TQBException.h"
#include "host/IdleTasks.h"
#include "platform/Clock.h"
#include "platform/NullAudio.h"
#include "tests/support/BoundedWait.h"

namespace {

using platform::CNullAudioSystem;
using platform::ENullAudioCall;
using platform::NullPcmFormat;
using platform::SAudioFormat;
using platform::SNullDeviceScript;
using platform::SNullStreamScript;

constexpr uint64_t kPatience = 10'000'000;  // real time; only a hang reaches it

// The leading false makes this an output stream; the input-only case further down writes the same
// initializer with true.
SNullStreamScript Output(std::vector<SAudioFormat> formats) { return {false, std::move(formats), 0}; }

// Script fields not set here keep their defaults, so a test spells out only what it is about.
SNullDeviceScript Device(const std::string& name, std::vector<SNullStreamScript> streams) {
  SNullDeviceScript script;
  script.name = name;
  script.streams = std::move(streams);
  return script;
}

// The smallest device that gets listed: one output stream with one 16-bit stereo format. The
// default rate of 44100 is the lowest a fixed-rate device may have and still be listed.
SNullDeviceScript Stereo(const std::string& name, double rate = 44100.0) {
  return Device(name, {Output({NullPcmFormat(rate, 16, 2)})});
}

// Keeps the list's order, so comparing the result checks the order of the devices as well as their
// presence.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (const OutputDevice& d : gAudioDeviceList) names.push_back(d.name);
  return names;
}

std::vector<std::string> FormatNames(const OutputDevice& device) {
  std::vector<std::string> names;
  for (const Stream& s : device.formats) names.push_back(s.name);
  return names;
}

// Takes tasks until none is left. The queue is empty afterwards, so a second call reports only
// what was posted since the first.
std::vector<int32_t> DrainIdleTasks() {
  std::vector<int32_t> ids;
  int32_t id = 0;
  while (TakeIdleTask(&id)) ids.push_back(id);
  return ids;
}

// Catches only TQBIfNotException; any other exception escapes and fails the test. The fixed text
// for a call that returns normally makes a missing throw show up as a plain string mismatch.
template <typename Call>
std::string IfNotText(Call call) {
  try {
    call();
  } catch (const TQBIfNotException& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

// Builds the whole text of a failed check: "audioIndex > 0" becomes "(audioIndex > 0) is not".
std::string IfNot(const std::string& expression) { return "(" + expression + ") is not"; }

// These have to match the thrown text byte for byte, spacing and inner parentheses included. IfNot
// adds one more pair around them, so the full text starts with "((0 <=".
const std::string kDeviceCheck = "(0 <= inDeviceIndex) && (inDeviceIndex < (int)gAudioDeviceList.size())";
const std::string kFormatCheck =
    "(0 <= inFormatIndex) && (inFormatIndex < (int)gAudioDeviceList[inDeviceIndex].formats.size())";

// Empties the list and the idle queue both before and after a test. GoogleTest runs TearDown even
// when an ASSERT ends the test body early, so leftovers do not reach the next test.
class AudioDeviceListTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetAudioHardwareForTesting(&mAudio);
    gAudioDeviceList.clear();
    ClearIdleTasks();
  }
  void TearDown() override {
    gAudioDeviceList.clear();
    ClearIdleTasks();
    // mAudio is destroyed with the fixture soon after this, so the pointer handed over in SetUp
    // must not stay installed.
    platform::SetAudioHardwareForTesting(nullptr);
  }

  // Rescans, then returns a reference into the global list, which is good only until the list is
  // next cleared or filled. ASSERT macros need a void function, so a wrong count is only recorded
  // here; at() then throws on an empty list instead of reading past its end.
  const OutputDevice& OnlyDevice() {
    getAllDevices();
    EXPECT_EQ(gAudioDeviceList.size(), 1u);
    return gAudioDeviceList.at(0);
  }

  CNullAudioSystem mAudio;
};

// A script and the reason it cannot be listed.
struct Unlistable {
  const char* what;
  std::function<SNullDeviceScript()> script;
};

// The good devices on either side show that the scan carries on past a bad one and keeps the
// order. The empty idle queue shows that a single unreadable device raises no alert, unlike a
// failed read of the whole device list.
TEST_F(AudioDeviceListTest, DevicesThatCannotBeReadAreLeftOutSilently) {
  // One script serves every failing call: it has a clock source and a format of any rate, so the
  // scan has cause to make each of these calls. Only the call named in failing makes the device
  // unlistable.
  const auto failing = [](ENullAudioCall call) {
    SNullDeviceScript s = Stereo("Bad");
    s.hasClockSource = true;
    s.sampleRates = {{44100.0, 96000.0}};
    s.streams[0].physicalFormats[0].sampleRate = 0.0;  // any rate, so the ranges are read
    s.failing = {call};
    return s;
  };
  const std::vector<Unlistable> cases = {
      {"input only", [] { return Device("Bad", {{true, {NullPcmFormat(44100, 16, 2)}, 0}}); }},
      {"no output stream", [] { return Device("Bad", {}); }},
      {"first output stream without formats", [] { return Device("Bad", {Output({}), Output({NullPcmFormat(44100, 16, 2)})}); }},
      {"name", [&] { return failing(ENullAudioCall::DeviceName); }},
      {"streams", [&] { return failing(ENullAudioCall::Streams); }},
      {"physical formats", [&] { return failing(ENullAudioCall::PhysicalFormats); }},
      {"nominal-rate ranges", [&] { return failing(ENullAudioCall::AvailableSampleRates); }},
      {"clock source list", [&] { return failing(ENullAudioCall::ClockSources); }},
  };
  for (const Unlistable& c : cases) {
    SCOPED_TRACE(c.what);
    CNullAudioSystem audio;
    platform::SetAudioHardwareForTesting(&audio);
    audio.AddDevice(Stereo("Before"));
    audio.AddDevice(c.script());
    audio.AddDevice(Stereo("After"));
    getAllDevices();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(DrainIdleTasks(), std::vector<int32_t>{});
    // The local system ends with this pass, so the fixture's goes back first. The list is left as
    // it is, because the next getAllDevices replaces its contents.
    platform::SetAudioHardwareForTesting(&mAudio);
  }
}

// A failed clock source list drops the whole device in the test above. A failed query for
// writability is milder: the device stays, but shows no clock sources although its script has one.
TEST_F(AudioDeviceListTest, AClockSourceThatCannotBeAskedAboutListsTheDeviceWithoutOne) {
  SNullDeviceScript s = Stereo("Clocked");
  s.hasClockSource = true;
  s.clockSourceWritable = true;
  s.clockSources = {{7, "Internal"}};
  s.failing = {ENullAudioCall::ClockSourceWritable};
  mAudio.AddDevice(s);
  const OutputDevice& d = OnlyDevice();
  EXPECT_FALSE(d.clockSourceSettable);
  EXPECT_TRUE(d.clockSourceIDs.empty());
}

TEST_F(AudioDeviceListTest, ClockSourcesAreReadInTheDevicesOrderAndSettableOnlyWhenWritable) {
  for (const bool writable : {false, true}) {
    SNullDeviceScript s = Stereo("Clocked");
    s.hasClockSource = true;
    s.clockSourceWritable = writable;
    // The ids 9, 3, 5 are in neither rising nor falling order, so sorting them in any direction
    // would fail the comparison below.
    s.clockSources = {{9, "Word Clock"}, {3, "Internal"}, {5, "S/PDIF"}};
    s.clockSource = 3;
    CNullAudioSystem audio;
    platform::SetAudioHardwareForTesting(&audio);
    const AudioDeviceID id = audio.AddDevice(s);
    getAllDevices();
    // Both start as the opposite of the expected answer, so a call that leaves its outputs alone
    // is caught.
    bool has = false, settable = !writable;
    Device_IsSupportClockSource(id, has, settable);
    EXPECT_TRUE(has);
    EXPECT_EQ(settable, writable);
    std::vector<uint32_t> ids;
    Device_GetClockSourceIDList(id, ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{9, 3, 5}));
    uint32_t current = 0;
    Device_GetCurrentClockSourceID(id, current);
    EXPECT_EQ(current, 3u);
    std::string name;
    Device_CopyClockSourceName(id, 5, name);
    EXPECT_EQ(name, "S/PDIF");
    if (writable) {
      Device_SetClockSourceID(id, 9);
      Device_GetCurrentClockSourceID(id, current);
      EXPECT_EQ(current, 9u);
    } else {
      // A source that is not writable can still be listed, named and read; only setting it throws.
      EXPECT_THROW(Device_SetClockSourceID(id, 9), TQBMacOSException);
    }
    platform::SetAudioHardwareForTesting(&mAudio);
    gAudioDeviceList.clear();
  }
}

// Having no clock source is an ordinary answer when asking for support, but asking for the current
// source is then an error and throws.
TEST_F(AudioDeviceListTest, ADeviceWithoutClockSourcesHasNone) {
  const AudioDeviceID id = mAudio.AddDevice(Stereo("Plain"));
  getAllDevices();
  bool has = true, settable = true;
  Device_IsSupportClockSource(id, has, settable);
  EXPECT_FALSE(has);
  EXPECT_FALSE(settable);
  uint32_t current = 0;
  EXPECT_THROW(Device_GetCurrentClockSourceID(id, current), TQBMacOSException);
}

// Formats at the same position in each output stream are merged into one entry whose channels are
// added up: 2 + 2 = 4. The name shows the sum, while the entry's format still describes the first
// stream alone.
TEST_F(AudioDeviceListTest, TwoStereoStreamsGiveFourChannelEntries) {
  const SAudioFormat f16 = NullPcmFormat(44100, 16, 2);
  const SAudioFormat f24 = NullPcmFormat(48000, 24, 2);
  mAudio.AddDevice(Device("Twin", {Output({f16, f24}), Output({f16, f24})}));
  const OutputDevice& d = OnlyDevice();
  EXPECT_EQ(FormatNames(d), (std::vector<std::string>{"16Bits/44,100Hz/4CH", "24Bits/48,000Hz/4CH"}));
  for (const Stream& s : d.formats) {
    EXPECT_EQ(s.channels, 4);
    EXPECT_EQ(s.format.channelsPerFrame, 2u);  // the first stream's own format
  }
}

// Merging goes by position. Entry 0 gets 2 + 6 = 8 channels; the second stream has nothing at
// position 1, so entry 1 keeps its 2. The look-up by format index has to report the same totals.
TEST_F(AudioDeviceListTest, AStreamWithFewerFormatsAddsNothingToTheLaterOnes) {
  const SAudioFormat a = NullPcmFormat(44100, 16, 2);
  const SAudioFormat b = NullPcmFormat(48000, 16, 2);
  mAudio.AddDevice(Device("Uneven", {Output({a, b}), Output({NullPcmFormat(44100, 16, 6)})}));
  const OutputDevice& d = OnlyDevice();
  EXPECT_EQ(FormatNames(d), (std::vector<std::string>{"16Bits/44,100Hz/8CH", "16Bits/48,000Hz/2CH"}));
  EXPECT_EQ(getChannelsByAudioAudioDeviceID(d.deviceID, 0), 8);
  EXPECT_EQ(getChannelsByAudioAudioDeviceID(d.deviceID, 1), 2);
}

// The ranges are what the device reports, the rates what should be left of the list's own set. The
// "everything" case shows that set in full: eight rates from 44100 to 192000.
struct AnyRateCase {
  const char* what;
  std::vector<platform::SAudioValueRange> ranges;
  std::vector<double> rates;
};

TEST_F(AudioDeviceListTest, AnAnyRateDeviceOffersTheListsRatesThatItsRangesHoldInOnePass) {
  const std::vector<AnyRateCase> cases = {
      {"one range", {{44100, 96000}}, {44100, 48000, 64000, 88200, 96000}},
      {"discrete rates", {{44100, 44100}, {48000, 48000}, {96000, 96000}}, {44100, 48000, 96000}},
      {"everything", {{8000, 384000}}, {44100, 48000, 64000, 88200, 96000, 128000, 176400, 192000}},
      {"just below and above the list", {{44099, 44099}, {192001, 200000}}, {}},
      // The pass never goes back: a range after a higher one offers nothing below it.
      {"descending ranges", {{96000, 96000}, {44100, 48000}}, {96000}},
  };
  for (const AnyRateCase& c : cases) {
    SCOPED_TRACE(c.what);
    CNullAudioSystem audio;
    platform::SetAudioHardwareForTesting(&audio);
    // The rate of 0 in these formats is what makes it an any-rate device; the rates on offer then
    // come from sampleRates.
    SNullDeviceScript s = Device("Any", {Output({NullPcmFormat(0, 16, 2), NullPcmFormat(0, 24, 2),
                                                 NullPcmFormat(0, 16, 1)})});
    s.sampleRates = c.ranges;
    audio.AddDevice(s);
    getAllDevices();
    ASSERT_EQ(gAudioDeviceList.size(), 1u);
    const OutputDevice& d = gAudioDeviceList[0];
    EXPECT_TRUE(d.anyRate);
    // Each stereo format is repeated for each rate, so the one-range case gives 2 * 5 = 10
    // entries. A device whose ranges hold none of the rates is still listed, with no entries.
    ASSERT_EQ(d.formats.size(), 2 * c.rates.size());  // the mono format gives none
    for (double rate : c.rates) {
      for (uint32_t bits : {16u, 24u}) {
        SAudioFormat wanted = NullPcmFormat(rate, bits, 2);
        // The look-up answers with a one-based position and 0 for not found, so anything above 0
        // is a hit.
        EXPECT_GT(getAudioStreamIndexByAudioStreamBasicDescription(d.deviceID, &wanted), 0) << bits << " " << rate;
      }
    }
    platform::SetAudioHardwareForTesting(&mAudio);
    gAudioDeviceList.clear();
  }
}

struct FixedFormatCase {
  const char* what;
  SAudioFormat format;
  bool listed;
};

// Works on its own copy, so the shared base format stays the same from case to case.
SAudioFormat With(SAudioFormat f, const std::function<void(SAudioFormat&)>& change) {
  change(f);
  return f;
}

// The lower rate limit is inclusive: 44099 is out, 44100 is in. Two channels are a minimum, since
// three are listed as well. A packet must hold exactly one frame, so both 0 and 2 are turned down.
TEST_F(AudioDeviceListTest, AFixedRateDeviceListsOnlyLinearStereoFormatsFrom44100Hz) {
  const SAudioFormat base = NullPcmFormat(44100, 16, 2);
  const std::vector<FixedFormatCase> cases = {
      {"32000 Hz", NullPcmFormat(32000, 16, 2), false},
      {"44099 Hz", NullPcmFormat(44099, 16, 2), false},
      {"44100 Hz", base, true},
      {"44101 Hz", NullPcmFormat(44101, 16, 2), true},
      {"compressed", With(base, [](SAudioFormat& f) { f.formatId = platform::FourCharCode("aac "); }), false},
      {"two frames a packet", With(base, [](SAudioFormat& f) { f.framesPerPacket = 2; f.bytesPerPacket = 8; }), false},
      {"no frame a packet", With(base, [](SAudioFormat& f) { f.framesPerPacket = 0; }), false},
      {"mono", NullPcmFormat(44100, 16, 1), false},
      {"three channels", NullPcmFormat(44100, 16, 3), true},
  };
  for (const FixedFormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    CNullAudioSystem audio;
    platform::SetAudioHardwareForTesting(&audio);
    // A listed first format keeps the device; the probe is the second one.
    audio.AddDevice(Device("Fixed", {Output({NullPcmFormat(48000, 32, 2, true), c.format})}));
    getAllDevices();
    ASSERT_EQ(gAudioDeviceList.size(), 1u);
    EXPECT_FALSE(gAudioDeviceList[0].anyRate);
    EXPECT_EQ(gAudioDeviceList[0].formats.size(), c.listed ? 2u : 1u);
    // The companion format differs from each probe in rate and bit depth, so a hit can only be the
    // probe itself.
    EXPECT_EQ(getAudioStreamIndexByAudioStreamBasicDescription(gAudioDeviceList[0].deviceID, &c.format) > 0, c.listed);
    platform::SetAudioHardwareForTesting(&mAudio);
    gAudioDeviceList.clear();
  }
}

// Names are compared as text, not as numbers: "192,000" comes before "44,100" because '1' is below
// '4', and "8Bits" comes last because '8' is above '2'. A position in formats is therefore not the
// position in the device's own list.
TEST_F(AudioDeviceListTest, EntriesSortByNameByteWise) {
  mAudio.AddDevice(Device("Sorted", {Output({NullPcmFormat(44100, 16, 2), NullPcmFormat(96000, 24, 2),
                                             NullPcmFormat(192000, 16, 2), NullPcmFormat(48000, 16, 2),
                                             NullPcmFormat(44100, 8, 2)})}));
  const OutputDevice& d = OnlyDevice();
  EXPECT_EQ(FormatNames(d), (std::vector<std::string>{"16Bits/192,000Hz/2CH", "16Bits/44,100Hz/2CH",
                                                      "16Bits/48,000Hz/2CH", "24Bits/96,000Hz/2CH",
                                                      "8Bits/44,100Hz/2CH"}));
  // The script sets no buffer sizes, so these numbers rest on the defaults of SNullDeviceScript.
  // Changing those defaults breaks this test and the look-up test below.
  for (const Stream& s : d.formats) {
    EXPECT_EQ(s.bufferRange.range.minimum, 32.0);
    EXPECT_EQ(s.bufferRange.range.maximum, 8192.0);
    EXPECT_EQ(s.bufferRange.defaultBufferFrameSize, 256u);
  }
}

// Only the maximum is limited; the minimum of 14 and the current size of 512 come through
// unchanged. The call needs just the device id, so no getAllDevices comes first and there is no
// list to clear.
TEST_F(AudioDeviceListTest, TheBufferRangeIsCutAt8192Frames) {
  const std::vector<std::pair<double, double>> cases = {{8191, 8191}, {8192, 8192}, {8193, 8192}, {16384, 8192}};
  for (const auto& [reported, given] : cases) {
    SCOPED_TRACE(reported);
    CNullAudioSystem audio;
    platform::SetAudioHardwareForTesting(&audio);
    SNullDeviceScript s = Stereo("Sizes");
    s.bufferFrameSizeRange = {14, reported};
    s.bufferFrameSize = 512;
    const AudioDeviceID id = audio.AddDevice(s);
    AudioValueRange range;
    uint32_t current = 0;
    Device_GetBufferFrameSizeRangeInCurrentFormat(id, range, current);
    EXPECT_EQ(range.minimum, 14.0);
    EXPECT_EQ(range.maximum, given);
    EXPECT_EQ(current, 512u);
    platform::SetAudioHardwareForTesting(&mAudio);
  }
}

// The look-ups count from different bases. By name the answer is the position plus 2, by id the
// position plus 1, and both give 0 for not found; the other calls take the plain position. Beta,
// at position 1, is thus 3 by name, 2 by id and 1 as an index.
TEST_F(AudioDeviceListTest, LookUpsByIndexIdAndName) {
  const AudioDeviceID a = mAudio.AddDevice(Stereo("Alpha"));
  const AudioDeviceID b = mAudio.AddDevice(Stereo("Beta", 48000));
  mAudio.AddDevice(Stereo("Alpha", 96000));
  getAllDevices();
  ASSERT_EQ(GetDeviceCount(), 3);

  // Two devices are called Alpha. The name finds the first one, so the other can be reached only
  // by id or position.
  uint32_t id = 0;
  EXPECT_EQ(getAudioDeviceIndexByName("Alpha", &id), 2);
  EXPECT_EQ(id, a);
  EXPECT_EQ(getAudioDeviceIndexByName("Beta", &id), 3);
  EXPECT_EQ(id, b);
  // A miss leaves the caller's id alone, which the otherwise meaningless 77 makes visible. The
  // lower-case "alpha" then shows that case matters.
  id = 77;
  EXPECT_EQ(getAudioDeviceIndexByName("Gamma", &id), 0);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(getAudioDeviceIndexByName("alpha", &id), 0);

  EXPECT_EQ(getAudioIndexByAudioDeviceID(a), 1);
  EXPECT_EQ(getAudioIndexByAudioDeviceID(b), 2);
  EXPECT_EQ(getAudioIndexByAudioDeviceID(999), 0);
  // Positions just outside either end give the id 0 here, where GetDeviceName and its like throw.
  EXPECT_EQ(getAudioDeviceIDbyIndex(-1), 0u);
  EXPECT_EQ(getAudioDeviceIDbyIndex(0), a);
  EXPECT_EQ(getAudioDeviceIDbyIndex(2), gAudioDeviceList[2].deviceID);
  EXPECT_EQ(getAudioDeviceIDbyIndex(3), 0u);

  std::string name;
  GetDeviceName(1, name);
  EXPECT_EQ(name, "Beta");
  EXPECT_EQ(GetDeviceFormatCount(1), 1);
  GetDeviceFormatName(1, 0, name);
  EXPECT_EQ(name, "16Bits/48,000Hz/2CH");
  SAudioFormat format;
  GetDeviceFormat(1, 0, format);
  const SAudioFormat beta = NullPcmFormat(48000, 16, 2);
  EXPECT_TRUE(AudioStreamEquals(&format, &beta));
  EXPECT_FALSE(IsDeviceAnyRateAtIndex(1));

  // An unknown device has 0 channels, but a bad format index on a known device throws.
  EXPECT_EQ(getChannelsByAudioAudioDeviceID(999, 0), 0);
  EXPECT_EQ(getChannelsByAudioAudioDeviceID(b, 0), 2);
  for (int bad : {-1, 1}) {
    try {
      getChannelsByAudioAudioDeviceID(b, bad);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      // The whole text is compared, so a message that also carries the index and the size, as
      // libstdc++'s own at() can produce, would fail.
      EXPECT_STREQ(e.what(), "vector::_M_range_check");
    }
  }
  // This look-up answers null for a bad index as well as for an unknown device. ASSERT stops the
  // test before a null pointer reaches the comparison on the next line.
  ASSERT_NE(getStreamDescriptionByAudioDeviceIDAndIndex(b, 0), nullptr);
  EXPECT_TRUE(AudioStreamEquals(getStreamDescriptionByAudioDeviceIDAndIndex(b, 0), &beta));
  EXPECT_EQ(getStreamDescriptionByAudioDeviceIDAndIndex(b, 1), nullptr);
  EXPECT_EQ(getStreamDescriptionByAudioDeviceIDAndIndex(b, -1), nullptr);
  EXPECT_EQ(getStreamDescriptionByAudioDeviceIDAndIndex(999, 0), nullptr);

  EXPECT_EQ(getAudioStreamIndexByAudioStreamBasicDescription(b, &beta), 1);
  EXPECT_EQ(getAudioStreamIndexByAudioStreamBasicDescription(a, &beta), 0);
  AudioValueRangeAndLatency range;
  EXPECT_EQ(getAudioValueAndLatency(b, &beta, &range), 0);
  EXPECT_EQ(range.range.minimum, 32.0);
  EXPECT_EQ(range.range.maximum, 8192.0);
  EXPECT_EQ(range.defaultBufferFrameSize, 256u);
  // On a miss the result is -1 and the output is zeroed. It still held 32, 8192 and 256 from the
  // hit above, so the zeros prove that it was written.
  EXPECT_EQ(getAudioValueAndLatency(a, &beta, &range), -1);
  EXPECT_EQ(range.range.minimum, 0.0);
  EXPECT_EQ(range.range.maximum, 0.0);
  EXPECT_EQ(range.defaultBufferFrameSize, 0u);
}

TEST_F(AudioDeviceListTest, IndexChecksThrowWithTheirTexts) {
  mAudio.AddDevice(Stereo("Only"));
  getAllDevices();
  std::string name;
  SAudioFormat format;
  // With one device and one format, -1 and 1 are the nearest bad values on either side of the only
  // good index, 0.
  for (int bad : {-1, 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(IfNotText([&] { GetDeviceFormatCount(bad); }), IfNot(kDeviceCheck));
    EXPECT_EQ(IfNotText([&] { GetDeviceName(bad, name); }), IfNot(kDeviceCheck));
    EXPECT_EQ(IfNotText([&] { GetDeviceFormatName(bad, 0, name); }), IfNot(kDeviceCheck));
    EXPECT_EQ(IfNotText([&] { GetDeviceFormat(bad, 0, format); }), IfNot(kDeviceCheck));
    EXPECT_EQ(IfNotText([&] { IsDeviceAnyRateAtIndex(bad); }), IfNot(kDeviceCheck));
    // Device 0 passes the device check, so the failure has to come from the format check.
    EXPECT_EQ(IfNotText([&] { GetDeviceFormatName(0, bad, name); }), IfNot(kFormatCheck));
    EXPECT_EQ(IfNotText([&] { GetDeviceFormat(0, bad, format); }), IfNot(kFormatCheck));
  }
  EXPECT_EQ(IfNotText([&] { GetDeviceFormatName(0, 0, name); }), "(nothing thrown)");
  bool has = false, settable = false;
  std::vector<uint32_t> ids;
  // These calls take an id, so what fails is a test on the one-based index, which is 0 for an
  // unknown device.
  EXPECT_EQ(IfNotText([&] { Device_IsSupportClockSource(999, has, settable); }), IfNot("audioIndex > 0"));
  EXPECT_EQ(IfNotText([&] { Device_GetClockSourceIDList(999, ids); }), IfNot("audioIndex > 0"));
}

TEST_F(AudioDeviceListTest, FormatsAreEqualInEveryFieldButTheReservedOne) {
  const SAudioFormat base = NullPcmFormat(44100, 16, 2);
  // Each entry changes a single field to a value that base does not have, so a comparison that
  // skips a field fails under that field's name. The flag is flipped rather than set, so it
  // differs whatever base holds.
  const std::vector<std::pair<const char*, std::function<void(SAudioFormat&)>>> fields = {
      {"rate", [](SAudioFormat& f) { f.sampleRate = 48000; }},
      {"id", [](SAudioFormat& f) { f.formatId = 1; }},
      {"flags", [](SAudioFormat& f) { f.formatFlags ^= platform::kAudioFormatFlagIsNonInterleaved; }},
      {"bytes per packet", [](SAudioFormat& f) { f.bytesPerPacket = 5; }},
      {"frames per packet", [](SAudioFormat& f) { f.framesPerPacket = 2; }},
      {"bytes per frame", [](SAudioFormat& f) { f.bytesPerFrame = 5; }},
      {"channels", [](SAudioFormat& f) { f.channelsPerFrame = 3; }},
      {"bits", [](SAudioFormat& f) { f.bitsPerChannel = 24; }},
  };
  for (const auto& [what, change] : fields) {
    const SAudioFormat other = With(base, change);
    EXPECT_FALSE(AudioStreamEquals(&base, &other)) << what;
  }
  const SAudioFormat reserved = With(base, [](SAudioFormat& f) { f.reserved = 99; });
  EXPECT_TRUE(AudioStreamEquals(&base, &reserved));
}

TEST_F(AudioDeviceListTest, ALongNameIsCutToWholeCharactersWithin1023Bytes) {
  const std::string ascii(1100, 'a');
  std::string accented(1021, 'b');
  // The string is 1021 + 4 = 1025 bytes long. The first character ends exactly at byte 1023 and
  // stays; the second would need two more bytes and is dropped whole.
  accented += "\xC3\xA9\xC3\xA9";  // two two-byte characters from byte 1021 on
  mAudio.AddDevice(Stereo(ascii));
  mAudio.AddDevice(Stereo(accented));
  mAudio.AddDevice(Stereo(std::string(1023, 'c')));
  getAllDevices();
  ASSERT_EQ(gAudioDeviceList.size(), 3u);
  EXPECT_EQ(gAudioDeviceList[0].name, std::string(1023, 'a'));
  EXPECT_EQ(gAudioDeviceList[1].name, std::string(1021, 'b') + "\xC3\xA9");
  EXPECT_EQ(gAudioDeviceList[2].name, std::string(1023, 'c'));
}

// One device is listed first, so there is something to lose. The failure does not throw: it leaves
// an empty list rather than the old one, and the idle task is its only report.
TEST_F(AudioDeviceListTest, AFailedDeviceListEmptiesTheListAndAsksForTheNote) {
  mAudio.AddDevice(Stereo("Here"));
  getAllDevices();
  ASSERT_EQ(GetDeviceCount(), 1);
  mAudio.SetDeviceListFails(true);
  EXPECT_NO_THROW(getAllDevices());
  EXPECT_EQ(GetDeviceCount(), 0);
  EXPECT_EQ(DrainIdleTasks(), std::vector<int32_t>{kIdleTaskDeviceInfoErrorAlert});
}

TEST_F(AudioDeviceListTest, ADeviceArrivingOrLeavingAsksForTheRescan) {
  // The listener has to be in place before the device is added, or that arrival would go
  // unnoticed.
  ASSERT_EQ(SetupHardwareNotificationListener(), 0);
  const AudioDeviceID id = mAudio.AddDevice(Stereo("Plugged"));
  ASSERT_TRUE(mAudio.WaitNoticesDelivered(kPatience));
  EXPECT_EQ(DrainIdleTasks(), std::vector<int32_t>{kIdleTaskHardwareDevicesChanged});
  mAudio.Notify(0, platform::AudioProperty::Other);
  // The wait matters even when no task is expected: without it, an empty queue could just mean
  // that the notice is still on its way.
  ASSERT_TRUE(mAudio.WaitNoticesDelivered(kPatience));
  EXPECT_EQ(DrainIdleTasks(), std::vector<int32_t>{});
  mAudio.RemoveDevice(id);
  ASSERT_TRUE(mAudio.WaitNoticesDelivered(kPatience));
  EXPECT_EQ(DrainIdleTasks(), std::vector<int32_t>{kIdleTaskHardwareDevicesChanged});
}

// Runs a call on a thread of its own, for a call that waits on the clock.
class Background {
public:
  explicit Background(std::function<void()> call)
      : mThread([this, call = std::move(call)] {
          try {
            call();
          } catch (...) {
            // An exception that leaves a thread's function ends the process, so it is caught here
            // and kept as a flag.
            mThrew = true;
          }
          // Set last, so whoever sees Done() return true can rely on Threw() being final.
          mDone = true;
        }) {}
  // Blocks until the call returns. A call waiting on the manual clock needs that clock moved past
  // its deadline first, or this never ends.
  ~Background() { mThread.join(); }
  bool Done() const { return mDone; }
  bool Threw() const { return mThrew; }

private:
  std::atomic<bool> mDone{false};
  std::atomic<bool> mThrew{false};
  // Declared after the flags because members are initialized in order: the thread starts at once
  // and may write them straight away.
  std::thread mThread;
};

// The clock goes in before the base fixture's set-up and comes out after its tear-down, so all the
// base does happens under the manual clock.
class AudioDeviceTimedTest : public AudioDeviceListTest {
protected:
  void SetUp() override {
    platform::SetClockForTesting(&mClock);
    AudioDeviceListTest::SetUp();
  }
  void TearDown() override {
    AudioDeviceListTest::TearDown();
    platform::SetClockForTesting(nullptr);
  }
  // Call this before Advance. If the clock moved before the background call had begun to wait, its
  // deadline would be counted from the later time.
  void AwaitWaiter() {
    testsupport::SpinUntil([this] { return mClock.WaiterCount() > 0; }, "the call to wait on the clock");
  }

  // Time is in microseconds and starts at five seconds, not zero, so a deadline that forgot to add
  // the current time would show.
  platform::CManualClock mClock{5'000'000};
};

// The deadline is 5,000,000 + 1,000,001 = 6,000,001. The first step brings the clock to 6,000,000,
// where the call must still be waiting; one more microsecond releases it.
TEST_F(AudioDeviceTimedTest, AFormatChangeNobodyConfirmsEndsAfterMoreThanOneSecondOfClockTime) {
  SNullDeviceScript s = Device("Silent", {Output({NullPcmFormat(44100, 16, 2), NullPcmFormat(48000, 16, 2)})});
  s.confirmsFormats = false;
  const AudioDeviceID id = mAudio.AddDevice(s);
  const AudioStreamID stream = mAudio.StreamIds(id)[0];
  auto call = std::make_unique<Background>([&] { SetStreamPhysicalFormat(stream, NullPcmFormat(48000, 16, 2)); });
  AwaitWaiter();
  EXPECT_EQ(mClock.NextDeadline(), 5'000'000u + 1'000'001u);
  mClock.Advance(1'000'000);
  AwaitWaiter();
  EXPECT_FALSE(call->Done());  // exactly one second is not yet more than one
  mClock.Advance(1);
  const bool threw = [&] {
    testsupport::SpinUntil([&] { return call->Done(); }, "the call to end after its timeout");
    return call->Threw();
  }();
  // Running out of time is no exception. The call returns, the stream does have the new format,
  // and only gSetOK tells that no confirmation came.
  EXPECT_FALSE(threw);
  // Joins the thread, so the stream and gSetOK are read only after the call has fully ended.
  call.reset();
  SAudioFormat now;
  GetStreamPhysicalFormat(stream, now);
  EXPECT_EQ(now.sampleRate, 48000.0);
  EXPECT_FALSE(gSetOK);
}

TEST_F(AudioDeviceTimedTest, AConfirmedFormatChangeEndsWithoutTheClockMoving) {
  const AudioDeviceID id =
      mAudio.AddDevice(Device("Prompt", {Output({NullPcmFormat(44100, 16, 2), NullPcmFormat(48000, 24, 2)})}));
  const AudioStreamID stream = mAudio.StreamIds(id)[0];
  // Runs on the test's own thread. Nobody moves the clock here, so a call that waited for its
  // timeout would hang the test.
  SetStreamPhysicalFormat(stream, NullPcmFormat(48000, 24, 2));
  EXPECT_TRUE(gSetOK);
  EXPECT_EQ(mClock.NowMicros(), 5'000'000u);
  SAudioFormat now;
  GetStreamPhysicalFormat(stream, now);
  EXPECT_EQ(now.bitsPerChannel, 24u);
}

TEST_F(AudioDeviceTimedTest, ARefusedFormatThrowsAndLeavesNoListener) {
  const AudioDeviceID id = mAudio.AddDevice(Stereo("Strict"));
  const AudioStreamID stream = mAudio.StreamIds(id)[0];
  // Two kinds of refusal: a rate that the stream does not offer, and a stream id that does not
  // exist.
  EXPECT_THROW(SetStreamPhysicalFormat(stream, NullPcmFormat(96000, 16, 2)), TQBMacOSException);
  EXPECT_THROW(SetStreamPhysicalFormat(999, NullPcmFormat(44100, 16, 2)), TQBMacOSException);
  // The listener is gone: adding it again is no duplicate.
  EXPECT_NO_THROW(SetStreamPhysicalFormat(stream, NullPcmFormat(44100, 16, 2)));
}

TEST_F(AudioDeviceTimedTest, AnAnyRateDeviceTakesRateZeroOnItsStreamsAndTheRateAsNominal) {
  SNullDeviceScript s = Device("Any", {Output({NullPcmFormat(0, 16, 2), NullPcmFormat(0, 24, 2)}),
                                       Output({NullPcmFormat(0, 16, 2), NullPcmFormat(0, 24, 4),
                                               NullPcmFormat(0, 24, 2)})});
  s.sampleRates = {{44100, 96000}};
  s.nominalSampleRate = 44100;
  const AudioDeviceID id = mAudio.AddDevice(s);
  SetDevicePhysicalFormat(id, true, NullPcmFormat(88200, 24, 2));
  const std::vector<platform::AudioObjectId> streams = mAudio.StreamIds(id);
  SAudioFormat first, second;
  GetStreamPhysicalFormat(streams[0], first);
  GetStreamPhysicalFormat(streams[1], second);
  // The streams offer only rate 0, so 88200 cannot be set on them. They get the 24-bit format with
  // rate 0, and the 88200 goes to the device as its nominal rate.
  const SAudioFormat wanted = NullPcmFormat(0, 24, 2);
  EXPECT_TRUE(AudioStreamEquals(&first, &wanted));
  EXPECT_TRUE(AudioStreamEquals(&second, &wanted));  // the last of the same kind
  double rate = 0;
  GetDeviceCurrentNominalSampleRate(id, rate);
  EXPECT_EQ(rate, 88200.0);
}

// The second stream has no stereo format at 48000 Hz. The channel count does not have to match, so
// its formats with 8 and with 6 channels both qualify, and the later one, with 6, wins.
TEST_F(AudioDeviceTimedTest, EveryOutputStreamIsBroughtToTheFormatsKind) {
  const AudioDeviceID id =
      mAudio.AddDevice(Device("Fixed", {Output({NullPcmFormat(44100, 16, 2), NullPcmFormat(48000, 16, 2)}),
                                        Output({NullPcmFormat(44100, 16, 2), NullPcmFormat(48000, 16, 8),
                                                NullPcmFormat(48000, 16, 6)})}));
  SetDevicePhysicalFormat(id, false, NullPcmFormat(48000, 16, 2));
  const std::vector<platform::AudioObjectId> streams = mAudio.StreamIds(id);
  SAudioFormat second;
  GetStreamPhysicalFormat(streams[1], second);
  EXPECT_EQ(second.sampleRate, 48000.0);
  EXPECT_EQ(second.channelsPerFrame, 6u);
  AudioStreamID first = 0;
  GetFirstStreamID(id, false, first);
  EXPECT_EQ(first, streams[0]);
  // The flag asks for the input side, where this device has no stream. The variable still held the
  // output stream's id, so the 0 shows that it was overwritten.
  GetFirstStreamID(id, true, first);
  EXPECT_EQ(first, 0u);
}

}  // namespace
