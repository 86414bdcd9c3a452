// The section template over a small test record: lookups, integer and text
// gets and puts, state flags, notices through the dispatcher, the parameter
// change handed to the MIDI link, the receive path and raw access.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/ISectionSink.h"
#include "model/SectionListImplBaseT.h"
#include "platform/RunLoop.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/TestSection.h"

namespace {

using Z52407::ISection;
using Change = RecordingRemoteMIDI::ParamChange;

// Text gets and puts answer with a long and a short form, each closed by a zero byte. The
// separators are appended as characters, since a literal would be cut at the first zero.
std::string Two(const std::string& longText, const std::string& shortText) {
  return longText + '\0' + shortText + '\0';
}
std::string Two(const std::string& text) { return Two(text, text); }
// The answer for "no text" is therefore two zero bytes and not a string of length 0.
const std::string kEmpty = Two("");

// Records each sink call with the thread it came on.
class RecordingSink : public Z52407::ISectionSink {
public:
  struct Event {
    int32_t type;
    ISection* section;
    int32_t id;
    std::thread::id thread;
    // The thread is left out of the comparison, so an expected event can be written with {} in its
    // place; tests that care about the thread check it separately.
    bool operator==(const Event& o) const {
      return type == o.type && section == o.section && id == o.id;
    }
  };

  void OnSectionReinitialized(ISection* section) override { Add(1, section, 0); }
  void OnSectionParamPropsChanged(ISection* section, int32_t id) override { Add(2, section, id); }
  void OnSectionParamChanged(ISection* section, int32_t id) override { Add(3, section, id); }

  std::vector<Event> events;
  // Runs inside the sink call, which lets a test change the sink list in the middle of a
  // notification.
  std::function<void()> onCall;

private:
  void Add(int32_t type, ISection* section, int32_t id) {
    // The event is stored before the callback runs, so it is counted even if the callback removes
    // this sink.
    events.push_back({type, section, id, std::this_thread::get_id()});
    if (onCall) onCall();
  }
};

class SectionTest : public ::testing::Test {
protected:
  static constexpr int32_t kBase = 0x300;
  static constexpr int32_t Id(int32_t tableId) { return kBase + tableId; }

  void SetUp() override {
    // Makes the test's own thread the main one. Notices raised on it reach the sinks at once, and
    // those from other threads wait for RunPending.
    platform::SetMainThread();
    section.Init(&host, record, nullptr, kBase, eModeProgEdit);
    ASSERT_TRUE(section.AdviseSink(&sink));
  }
  void TearDown() override {
    // Empties the queue while the section and the sink still exist, because members are destroyed
    // only after TearDown. It repeats until nothing ran, as a notice may queue another.
    while (platform::RunPending() > 0) {
    }
  }

  CSectionOwner host;
  // Bound to the host's link, so it has to be declared after host.
  RecordingRemoteMIDI& link = host.Link();
  uint8_t record[TestSection::kRecordSize] = {};
  TestSection section;
  RecordingSink sink;
};

TEST(SectionBeforeInit, HasNoParametersAndNoRecord) {
  TestSection section;
  SParamDesc desc{};
  uint8_t byte = 0;
  EXPECT_EQ(section.GetParamCount(), 0u);
  EXPECT_EQ(section.GetParamIDByIndex(1), -1);
  EXPECT_EQ(section.GetIndexByParamID(1), -1);
  EXPECT_FALSE(section.GetParamDesc(1, &desc));
  EXPECT_EQ(section.GetParamI(1), 0);
  // Even with all 16 flag bits set, override included, a put before Init has nothing to write to
  // and answers 0 and not the 5 it was given.
  EXPECT_EQ(section.PutParamIEx(1, 5, 0xFFFF, eChgSourceEditor), 0);
  EXPECT_EQ(section.GetParamS(1), kEmpty);
  EXPECT_EQ(section.RawSize(), 0u);
  EXPECT_EQ(section.RawGet(&byte, 0, 1), 0u);
  EXPECT_EQ(section.RawPut(&byte, 0, 1), 0u);
}

TEST_F(SectionTest, IdsAndIndexesCarryTheIdBase) {
  EXPECT_EQ(section.GetParamCount(), 13u);
  EXPECT_EQ(section.GetParamIDByIndex(0), -1);  // the label
  EXPECT_EQ(section.GetParamIDByIndex(1), Id(TestSection::kLevel));
  EXPECT_EQ(section.GetParamIDByIndex(13), -1);
  EXPECT_EQ(section.GetIndexByParamID(Id(TestSection::kName)), 6);
  EXPECT_EQ(section.GetIndexByParamID(-1), -1);
  // The caption has an id constant in the test section but cannot be looked up by it.
  EXPECT_EQ(section.GetIndexByParamID(Id(TestSection::kCaption)), -1);
  EXPECT_EQ(section.GetIndexByParamID(TestSection::kLevel), -1);  // without the base
  // Taking the base off must be done in unsigned arithmetic: 0x80000000 - 0x300 gives 0x7FFFFD00,
  // which matches no entry, whereas the signed subtraction would overflow.
  EXPECT_EQ(section.GetIndexByParamID(INT32_MIN), -1);             // wraps, no overflow

  SParamDesc desc{};
  // The descriptor handed out is adjusted for this section: its id carries the base and its data
  // pointer is the section's record.
  ASSERT_TRUE(section.GetParamDesc(Id(TestSection::kSpeed), &desc));
  EXPECT_EQ(desc.id, Id(TestSection::kSpeed));
  EXPECT_EQ(desc.data, record);
  EXPECT_EQ(desc.min, 0);
  EXPECT_EQ(desc.max, 2);  // three list entries
  EXPECT_FALSE(section.GetParamDesc(Id(99), &desc));
  EXPECT_FALSE(section.GetParamDescByIndex(13, &desc));
}

TEST_F(SectionTest, InitialValueComesFromTheInitImageUnlessKeptOutsideTheRecord) {
  uint8_t init[TestSection::kRecordSize] = {};
  init[0] = 33;
  // This 99 must not appear as an initial value: the parameter checked below is kept outside the
  // record, so the image has no say in it.
  init[37] = 99;
  TestSection withImage;
  // No id base is passed here, so this section answers to the bare table ids.
  withImage.Init(&host, record, init);
  SParamDesc desc{};
  ASSERT_TRUE(withImage.GetParamDesc(TestSection::kLevel, &desc));
  EXPECT_EQ(desc.initial, 33);
  ASSERT_TRUE(withImage.GetParamDesc(TestSection::kOutside, &desc));
  EXPECT_EQ(desc.initial, 42);  // the default
  ASSERT_TRUE(section.GetParamDesc(Id(TestSection::kLevel), &desc));
  EXPECT_EQ(desc.initial, 64);  // no image: the default
}

// Integer puts through each storage rule: the value clamped to the range, the
// bits in the record, the value read back.
TEST_F(SectionTest, IntegerPutClampsWritesAndReadsBack) {
  struct Case {
    int32_t id;
    int32_t value;
    int32_t expected;
    uint32_t offset;
    std::vector<uint8_t> bytes;
  };
  // Depth occupies bits 4 to 11 of two bytes with the low byte first. 0xAB leaves the F in the low
  // half of byte 4 and the F in the high half of byte 5, giving BF FA. Time is stored the other
  // way round, high byte first: 1000 = 0x03E8 becomes 03 E8. Pan is a signed byte, so -5 is FB and
  // -64 is C0.
  record[4] = 0x0F;  // bits outside the depth field must survive
  record[5] = 0xF0;
  const Case cases[] = {
      {TestSection::kLevel, 77, 77, 0, {77}},
      {TestSection::kLevel, 150, 100, 0, {100}},
      {TestSection::kLevel, -5, 0, 0, {0}},
      {TestSection::kPan, -5, -5, 1, {0xFB}},
      {TestSection::kPan, -100, -64, 1, {0xC0}},
      {TestSection::kTime, 1000, 1000, 2, {0x03, 0xE8}},
      {TestSection::kDepth, 0xAB, 0xAB, 4, {0xBF, 0xFA}},
      {TestSection::kSpeed, 2, 2, 6, {5}},  // position 2 is stored as code 5
      {TestSection::kSpeed, 9, 2, 6, {5}},
      {TestSection::kSpeed, 1, 1, 6, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    EXPECT_EQ(section.PutParamIEx(Id(c.id), c.value, 0, eChgSourceEditor), c.expected);
    // Only as many bytes are compared as the case lists, starting at the field's offset.
    EXPECT_EQ(std::vector<uint8_t>(record + c.offset, record + c.offset + c.bytes.size()),
              c.bytes);
    EXPECT_EQ(section.GetParamI(Id(c.id)), c.expected);
  }
  EXPECT_TRUE(sink.events.empty());  // flags 0: no hook
  EXPECT_TRUE(link.Calls().empty());
}

TEST_F(SectionTest, GetClampsTheStoredValueWhileTheRawReadAndTheTextDoNot) {
  record[0] = 120;  // within the field's 7 bits, above the maximum of 100
  EXPECT_EQ(section.GetParamI(Id(TestSection::kLevel)), 100);
  // Read after GetParamI on purpose: 120 is still there, so the clamping changed the answer and
  // not the record.
  EXPECT_EQ(section.GetParamI_AvoidToCallISectionsPrepareParamDesc(Id(TestSection::kLevel)), 120);
  EXPECT_EQ(section.GetParamS(Id(TestSection::kLevel)), Two("120"));
}

TEST_F(SectionTest, UnknownIdsAndLayoutEntriesGiveNothing) {
  EXPECT_EQ(section.GetParamI(Id(99)), 0);
  EXPECT_EQ(section.GetParamS(Id(99)), kEmpty);
  EXPECT_EQ(section.PutParamI(Id(99), 5), 0);
  EXPECT_EQ(section.PutParamS(Id(99), "5"), kEmpty);
  // Runs anything that might have been queued, so a late notice would show up in the checks below.
  platform::RunPending();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_TRUE(link.Calls().empty());
}

TEST_F(SectionTest, TextGetsAndPutsGoThroughTheConverter) {
  // A text put answers with the stored value formatted anew, not with the text it was given: "42"
  // comes back with three digits, "500" is clamped to 100, and "slow" finds its list item
  // regardless of case and returns in the list's spelling.
  EXPECT_EQ(section.PutParamSEx(Id(TestSection::kLevel), "42", 0, eChgSourceEditor), Two("042"));
  EXPECT_EQ(record[0], 42);
  EXPECT_EQ(section.PutParamSEx(Id(TestSection::kLevel), "500", 0, eChgSourceEditor), Two("100"));
  EXPECT_EQ(section.PutParamSEx(Id(TestSection::kPan), "-7", 0, eChgSourceEditor), Two("-07"));
  EXPECT_EQ(section.GetParamS(Id(TestSection::kPan)), Two("-07"));
  EXPECT_EQ(section.PutParamSEx(Id(TestSection::kSpeed), "slow", 0, eChgSourceEditor),
            Two("Slow"));
  EXPECT_EQ(record[6], 2);
  EXPECT_EQ(section.GetParamS(Id(TestSection::kSpeed)), Two("Slow"));
}

TEST_F(SectionTest, TextParameterIsStoredPaddedAndReadAsANumber) {
  // 5 letters and 19 spaces fill the 24 bytes of the field.
  const std::string padded = "Hello" + std::string(19, ' ');
  EXPECT_EQ(section.PutParamSEx(Id(TestSection::kName), "Hello", 0, eChgSourceEditor),
            Two(padded));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 8), 24), padded);
  EXPECT_EQ(section.GetParamS(Id(TestSection::kName)), Two(padded));

  // An integer put on a text parameter writes the decimal digits and pads the rest, and the
  // integer get parses them back.
  EXPECT_EQ(section.PutParamIEx(Id(TestSection::kName), 77, 0, eChgSourceEditor), 77);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 8), 24), "77" + std::string(22, ' '));
  EXPECT_EQ(section.GetParamI(Id(TestSection::kName)), 77);
}

// The send flag is given in both puts but has no effect on a text parameter, whether it is set by
// text or by number; the notify flag still works, once per put.
TEST_F(SectionTest, TextParameterIsNeverSentButItsHookRuns) {
  section.PutParamSEx(Id(TestSection::kName), "Piano", kPutNotify | kPutSend, eChgSourceEditor);
  section.PutParamIEx(Id(TestSection::kName), 3, kPutNotify | kPutSend, eChgSourceEditor);
  EXPECT_TRUE(link.ParamChanges().empty());
  EXPECT_EQ(sink.events.size(), 2u);
}

// Disabled (0x1) and read-only (0x2) parameters: refused without the override
// flag (nothing written, sent or told), written with it.
TEST_F(SectionTest, NotEditableParametersNeedTheOverrideFlag) {
  for (int32_t id : {TestSection::kDisabled, TestSection::kReadOnly}) {
    SCOPED_TRACE(id);
    // The disabled byte lies at 32 and the read-only one at 33, so the expression relies on the
    // two ids following each other.
    const uint8_t before = record[32 + id - TestSection::kDisabled];
    EXPECT_EQ(section.PutParamIEx(Id(id), 9, kPutNotify | kPutSend, eChgSourceEditor), 0);
    // The short forms take no flags, so they offer no way to override.
    EXPECT_EQ(section.PutParamI(Id(id), 9), 0);
    EXPECT_EQ(section.PutParamS(Id(id), "9"), kEmpty);
    EXPECT_EQ(record[32 + id - TestSection::kDisabled], before);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(link.Calls().empty());

    EXPECT_EQ(section.PutParamIEx(Id(id), 9, kPutOverride | kPutNotify, eChgSourceEditor), 9);
    // Without the notify flag this second write is silent, which is why only one event is expected
    // below.
    EXPECT_EQ(section.PutParamSEx(Id(id), "11", kPutOverride, eChgSourceEditor), Two("11"));
    EXPECT_EQ(record[32 + id - TestSection::kDisabled], 11);
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_TRUE(link.Calls().empty());  // 0x8001 notifies but does not send
    // Both passes share the sink, so the event of the first must not be counted in the second.
    sink.events.clear();
  }
}

TEST_F(SectionTest, NotifyingPutOnTheMainThreadCallsSinksBeforeItReturns) {
  // There is no RunPending between the put and the checks: the notice has to be delivered within
  // the call.
  section.PutParamIEx(Id(TestSection::kLevel), 5, kPutNotify, eChgSourceEditor);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0], (RecordingSink::Event{3, &section, Id(TestSection::kLevel), {}}));
  EXPECT_EQ(sink.events[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(link.Calls().empty());  // notify alone sends nothing
}

TEST_F(SectionTest, NotifyingPutOnAWorkerReachesSinksOnlyWhenTheMainThreadPumps) {
  std::thread worker([&] {
    section.PutParamIEx(Id(TestSection::kLevel), 5, kPutNotify, eChgSourceEditor);
    section.PutParamSEx(Id(TestSection::kPan), "3", kPutNotify, eChgSourceEditor);
  });
  // After the join both writes are complete and the worker no longer touches the record, so the
  // checks below do not race with it.
  worker.join();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(record[0], 5);  // the write itself is done

  platform::RunPending();
  // The queue keeps the order of the puts, level before pan.
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0].id, Id(TestSection::kLevel));
  EXPECT_EQ(sink.events[1].id, Id(TestSection::kPan));
  for (const auto& e : sink.events) {
    EXPECT_EQ(e.thread, std::this_thread::get_id());
  }
}

TEST_F(SectionTest, SendOnlyPutTellsNobody) {
  std::thread worker([&] {
    section.PutParamIEx(Id(TestSection::kLevel), 5, kPutSend, eChgSourceEditor);
  });
  worker.join();
  section.PutParamIEx(Id(TestSection::kLevel), 6, kPutSend, eChgSourceEditor);
  // Sending works from either thread, but neither put may leave a notice behind, so the queue is
  // run before the sink is checked.
  platform::RunPending();
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(link.ParamChanges().size(), 2u);
}

// The change handed to the link: the section's mode byte, the id with its base,
// the raw value (the stored code for enumerations, the instrument's bus code
// for the three bus classes).
TEST_F(SectionTest, SendHandsTheRawValueWithTheModeByteToTheLink) {
  struct Case {
    int32_t id;
    int32_t value;
    // For the bus parameters the sent code moves up by 6 from a certain position on. In the cases
    // below that is position 1 for the first (1 becomes 7), 6 for the second (6 becomes 12) and 7
    // for the third (7 becomes 13); the position just before is sent unchanged.
    int32_t sent;
  };
  const Case cases[] = {
      {TestSection::kLevel, 77, 77},  {TestSection::kPan, -5, -5},
      {TestSection::kTime, 999, 999}, {TestSection::kSpeed, 2, 5},
      {TestSection::kBus1, 0, 0},     {TestSection::kBus1, 1, 7},
      {TestSection::kBus2, 5, 5},     {TestSection::kBus2, 6, 12},
      {TestSection::kBus3, 6, 6},     {TestSection::kBus3, 7, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    // Each case must produce exactly one change, so those of the case before are dropped.
    link.Clear();
    section.PutParamIEx(Id(c.id), c.value, kPutSend, eChgSourceEditor);
    EXPECT_EQ(link.ParamChanges(),
              (std::vector<Change>{{eModeProgEdit, Id(c.id), c.sent}}));
  }
  link.Clear();
  // "Off" is position 6 of this list, so the text put sends the same 12 as the integer case above.
  section.PutParamS(Id(TestSection::kBus2), "Off");  // flags 255 include send
  EXPECT_EQ(link.ParamChanges(), (std::vector<Change>{{eModeProgEdit, Id(TestSection::kBus2), 12}}));
}

TEST_F(SectionTest, NothingIsSentForNegativeIdsOrASectionThatNeverSends) {
  TestSection globalLike;
  // With this base each id of the section is negative, and a negative id is written but not sent
  // even though 0xFF contains the send flag. The other section has a positive id and is held back
  // by its mode alone.
  globalLike.Init(&host, record, nullptr, INT32_MIN, eModeGlobal);  // ids 0x80000000 up
  TestSection setupLike;
  setupLike.Init(&host, record, nullptr, 0, eModeNoSend);

  EXPECT_EQ(globalLike.PutParamIEx(INT32_MIN + TestSection::kLevel, 9, 0xFF, eChgSourceEditor), 9);
  EXPECT_EQ(setupLike.PutParamIEx(TestSection::kLevel, 10, 0xFF, eChgSourceEditor), 10);
  EXPECT_TRUE(link.ParamChanges().empty());
}

// The receive path writes the raw value as received (bus codes turned back),
// tells the sinks and sends nothing back; not editable entries ignore it.
TEST_F(SectionTest, ReceivedValueIsWrittenRawUnclampedAndNotSentBack) {
  // 120 is above the maximum of 100; an editor's put would have stored 100.
  section.OnRcvMIDIParam(Id(TestSection::kLevel), 120, eChgSourceRemoteParam);
  EXPECT_EQ(record[0], 120);
  section.OnRcvMIDIParam(Id(TestSection::kSpeed), 5, eChgSourceRemoteParam);
  EXPECT_EQ(section.GetParamI(Id(TestSection::kSpeed)), 2);
  section.OnRcvMIDIParam(Id(TestSection::kBus1), 7, eChgSourceRemoteParam);
  // The record keeps the code 7, and the integer get turns it into list position 1.
  EXPECT_EQ(record[34], 7);
  EXPECT_EQ(section.GetParamI(Id(TestSection::kBus1)), 1);
  section.OnRcvMIDIParam(Id(TestSection::kBus2), 12, eChgSourceRemoteParam);
  EXPECT_EQ(section.GetParamI(Id(TestSection::kBus2)), 6);
  EXPECT_EQ(sink.events.size(), 4u);

  section.OnRcvMIDIParam(Id(TestSection::kDisabled), 3, eChgSourceRemoteParam);
  section.OnRcvMIDIParam(Id(TestSection::kReadOnly), 3, eChgSourceRemoteParam);
  // The text parameter ignores a received number as well, so the first byte of the name stays 0
  // and the event count stays at four.
  section.OnRcvMIDIParam(Id(TestSection::kName), 3, eChgSourceRemoteParam);
  EXPECT_EQ(record[32], 0);
  EXPECT_EQ(record[33], 0);
  EXPECT_EQ(record[8], 0);
  EXPECT_EQ(sink.events.size(), 4u);
  EXPECT_TRUE(link.Calls().empty());
}

TEST_F(SectionTest, RawAccessIsClampedToTheRecordAndRawPutReinitialises) {
  uint8_t buffer[10] = {};
  record[63] = 0x5A;
  // The record ends at byte 63, so of the 10 bytes asked for only one is copied, and the return
  // value tells the caller how many.
  EXPECT_EQ(section.RawGet(buffer, 63, 10), 1u);
  EXPECT_EQ(buffer[0], 0x5A);
  EXPECT_EQ(section.RawGet(buffer, 64, 10), 0u);

  // A put that starts past the end writes nothing and so raises no notice. A successful one
  // reports the whole section as reinitialised, with id 0, since raw bytes belong to no single
  // parameter.
  EXPECT_EQ(section.RawPut(buffer, 64, 1), 0u);
  EXPECT_TRUE(sink.events.empty());
  const uint8_t one = 0x11;
  EXPECT_EQ(section.RawPut(&one, 10, 1), 1u);
  EXPECT_EQ(record[10], 0x11);
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{1, &section, 0, {}}}));
}

TEST_F(SectionTest, SinksJoinOnceAndAreCalledInJoiningOrder) {
  RecordingSink second;
  EXPECT_FALSE(section.AdviseSink(&sink));
  EXPECT_FALSE(section.AdviseSink(nullptr));
  EXPECT_TRUE(section.AdviseSink(&second));
  EXPECT_FALSE(section.UnadviseSink(nullptr));
  RecordingSink stranger;
  EXPECT_FALSE(section.UnadviseSink(&stranger));

  // The separate event lists cannot show which sink was called first, so both callbacks write to
  // one common list.
  std::vector<const RecordingSink*> order;
  sink.onCall = [&] { order.push_back(&sink); };
  second.onCall = [&] { order.push_back(&second); };
  section.PutParamIEx(Id(TestSection::kLevel), 1, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(order, (std::vector<const RecordingSink*>{&sink, &second}));

  EXPECT_TRUE(section.UnadviseSink(&sink));
  section.PutParamIEx(Id(TestSection::kLevel), 2, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(second.events.size(), 2u);
}

TEST_F(SectionTest, SinkMayLeaveOrJoinDuringANotification) {
  RecordingSink second;
  RecordingSink third;
  section.AdviseSink(&second);
  sink.onCall = [&] {
    // Removing the running sink must not shift the next one out of the loop, and adding a sink
    // must not disturb it either.
    section.UnadviseSink(&sink);  // leaves from inside its own call
    section.AdviseSink(&third);
  };
  section.PutParamIEx(Id(TestSection::kLevel), 1, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(second.events.size(), 1u);  // not skipped by the removal

  sink.onCall = nullptr;
  section.PutParamIEx(Id(TestSection::kLevel), 2, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(second.events.size(), 2u);
  // Whether a sink that joins during a notification already hears that notice is left open here;
  // it must have heard the following one at the latest.
  EXPECT_FALSE(third.events.empty());
  EXPECT_FALSE(section.AdviseSink(&third));
}

TEST(SectionList, HoldsItsSubSectionsAndAnswersNullPastTheEnd) {
  CSectionListImplBaseT<TestSection> list(16);
  EXPECT_EQ(list.GetCount(), 16u);
  // The cast makes both sides ISection pointers, since a base class part need not start at the
  // address of the whole object.
  EXPECT_EQ(list.GetAt(3), static_cast<ISection*>(&list[3]));
  EXPECT_EQ(list.GetAt(16), nullptr);
  // A list built without a count holds no sections, so even index 0 is past its end.
  CSectionListImplBaseT<TestSection> empty;
  EXPECT_EQ(empty.GetCount(), 0u);
  EXPECT_EQ(empty.GetAt(0), nullptr);
}

}  // namespace
