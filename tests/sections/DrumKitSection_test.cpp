// The drum-kit section: selection and its announcement, sends of the selected
// kit, changes from the instrument for any kit, keys above 127, the sample
// layers' rules.

#include "sections/DrumKitSectionImpl.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "platform/RunLoop.h"
#include "sections/DrumKitTable.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionTestHelpers.h"

namespace {

namespace layout = Z52407::layout;

// A parameter id carries the key in its high byte and the sub in its low byte: key 5, sub 10 is
// 1290.
int32_t Id(int32_t key, int32_t sub) { return key * 256 + sub; }

// Runs the section on a simulated memory image with a link that records calls instead of sending
// them. Tests change the section through puts or received changes, then compare the image bytes,
// the recorded sends and the notices the sink collected.
class DrumKitSectionTest : public ::testing::Test {
protected:
  DrumKitSectionTest() {
    platform::SetMainThread();
    section.Init(&host, Kit(0), nullptr);
    section.AdviseSink(&sink);
    // Forgets whatever was recorded during set-up, so that Sends() holds only what a test itself
    // causes.
    link.Clear();
  }
  // The sink is declared after the section and so is destroyed before it. It has to be withdrawn
  // here, while both still exist, or the section would keep a pointer to a dead sink.
  ~DrumKitSectionTest() override { section.UnadviseSink(&sink); }

  uint8_t* Kit(uint32_t kit) { return host.Image() + layout::kDrumKitOffset + kit * DRUMKIT_SIZE; }
  // Key k's byte b (a byte number of key 0, as the table gives them).
  uint8_t& KeyByte(uint32_t kit, int32_t key, uint32_t byte) {
    // Byte 84 is key 0's pan, so key 5's pan is at 84 + 5 * DRUMKIT_KEY_SIZE from the start of the
    // kit.
    return Kit(kit)[byte + DRUMKIT_KEY_SIZE * key];
  }
  // Each row is one send: kit, key, sub and value, with the value in the instrument's coding.
  std::vector<std::vector<int64_t>> Sends() { return CallArgs(link, "SendDrumkitParamChange"); }

  // Must stay ahead of link, which is bound to the host's own object while the members are
  // constructed in this order.
  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  CDrumKitSectionImpl section;
  RecordingSectionSink sink;
};

// The kit table is completed when the section is first asked, whichever
// question comes first.
TEST(DrumKitSectionFirstUse, EveryWayInFindsTheCompletedTable) {
  platform::SetMainThread();
  // Each entry asks one question and checks its answer. In the second, index 72 is 1 + 69 + 2,
  // which is key 1's sub 3, as the name takes index 0.
  const std::function<bool(CDrumKitSectionImpl&)> ways[] = {
      [](CDrumKitSectionImpl& s) { return s.GetParamCount() == 1 + 128 * DRUMKIT_SUBS; },
      [](CDrumKitSectionImpl& s) { return s.GetParamIDByIndex(1 + DRUMKIT_SUBS + 2) == Id(1, 3); },
      [](CDrumKitSectionImpl& s) { return s.GetIndexByParamID(Id(127, 69)) == 128 * DRUMKIT_SUBS; },
      [](CDrumKitSectionImpl& s) {
        SParamDesc desc{};
        return s.GetParamDesc(Id(5, 8), &desc) && desc.converter != nullptr && desc.max == 127;
      },
      [](CDrumKitSectionImpl& s) {
        s.PutParamI(Id(3, 7), 9);
        return s.GetParamI(Id(3, 7)) == 9;
      },
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    // A new host and section for each way, because a section that has already been asked would no
    // longer test a first use.
    CSectionOwner host;
    CDrumKitSectionImpl section;
    section.Init(&host, host.Image() + layout::kDrumKitOffset, nullptr);
    EXPECT_TRUE(ways[i](section)) << i;
  }
}

// Threads that ask a new section at once all find the one completed table.
TEST(DrumKitSectionFirstUse, ThreadsAskingAtOnceFindTheSameTable) {
  platform::SetMainThread();
  CSectionOwner host;
  CDrumKitSectionImpl section;
  section.Init(&host, host.Image() + layout::kDrumKitOffset, nullptr);
  // Holds the threads back until all are started, so that their first questions fall as close
  // together as possible.
  std::atomic<bool> go{false};
  // One slot per thread, so the writes need no lock. The slots are read only after the joins.
  std::array<SParamDesc, 4> found{};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < found.size(); ++t) {
    // The index is captured by value, since the loop changes t while the threads are already
    // running.
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      section.GetParamDesc(Id(7, 60), &found[t]);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  for (const SParamDesc& desc : found) {
    EXPECT_EQ(desc.converter, found[0].converter);
    // Sub 60 is at byte 62 of key 0, and key 7 lies seven key blocks further on.
    EXPECT_EQ(desc.offset, 62u + 7 * DRUMKIT_KEY_SIZE);
  }
}

TEST_F(DrumKitSectionTest, SelectionIsKeptInRangeAndAnnouncedOnce) {
  using Sel = Z52407::IGlobalArraySection::Selection;
  struct Case {
    uint32_t kit, key, keptKit, keptKey;
  };
  // Kits above 47 and keys above 127 are brought back to the last valid one, not refused. The
  // first three cases therefore keep to the same selection.
  for (const Case& c : {Case{47, 127, 47, 127}, Case{48, 128, 47, 127}, Case{50, 200, 47, 127},
                        Case{0, 0, 0, 0}, Case{46, 126, 46, 126}}) {
    const Sel sel = section.Select(c.kit, c.key);
    EXPECT_EQ(sel.index, c.keptKit);
    EXPECT_EQ(sel.sub, c.keptKey);
  }
  // Announced: 47/127 once for the three requests that keep to it, 0/0, 46/126.
  const std::vector<std::vector<int64_t>> announced{
      {47, 127, 2, 127}, {0, 0, 2, 0}, {46, 126, 2, 126}};
  EXPECT_EQ(Sends(), announced);
  // The notice comes with each of the five calls, even the two that change nothing and announce
  // nothing.
  EXPECT_EQ(sink.Count(kSectionEventReinitialized), 5u);
  EXPECT_EQ(section.GetCurSel(), 46u);
  EXPECT_EQ(section.GetNames()->GetCount(), 48u);
}

TEST_F(DrumKitSectionTest, PutsGoToTheSelectedKitAndLeaveAsDrumKitChanges) {
  section.Select(7, 5);
  // The selection has just announced itself, which would otherwise stand as the first row of the
  // sends.
  link.Clear();
  const uint8_t kit0Pan = KeyByte(0, 5, 84);
  // Key 5's pan (sub 10) and bus select (sub 11), Off being sent as 12.
  EXPECT_EQ(section.PutParamI(Id(5, 10), 100), 100);
  EXPECT_EQ(KeyByte(7, 5, 84), 100);
  EXPECT_EQ(section.PutParamI(Id(5, 11), 6), 6);
  // The section's value for Off is 6, but the record holds the instrument's code 12 in the low
  // five bits.
  EXPECT_EQ(KeyByte(7, 5, 85) & 0x1F, 12);
  // 5 is stored and sent as it is, which shows that the recoding is not applied to ordinary buses.
  EXPECT_EQ(section.PutParamI(Id(5, 11), 5), 5);
  section.PutParamS(kNameParamId, "Kit Seven");
  // The name was put too but has no row here: it changes the record without a drum-kit message.
  const std::vector<std::vector<int64_t>> sent{{7, 5, 10, 100}, {7, 5, 11, 12}, {7, 5, 11, 5}};
  EXPECT_EQ(Sends(), sent);
  // Only the nine characters written are compared, so whatever follows them in the name field does
  // not matter.
  EXPECT_EQ(section.GetParamS(kNameParamId).substr(0, 9), "Kit Seven");
  EXPECT_EQ(KeyByte(0, 5, 84), kit0Pan) << "kit 0 untouched";
}

TEST_F(DrumKitSectionTest, TheSelectorsSelectAndAreNotSent) {
  EXPECT_EQ(section.PutParamI(Id(0, DRUMKIT_SUB_KIT), 12), 12);
  EXPECT_EQ(section.PutParamI(Id(0, DRUMKIT_SUB_KEY), 64), 64);
  EXPECT_EQ(section.GetSelection().index, 12u);
  EXPECT_EQ(section.GetSelection().sub, 64u);
  // Read through key 3 although it was put through key 0: the selectors give the section's one
  // selection, whichever key's id is used.
  EXPECT_EQ(section.GetParamI(Id(3, DRUMKIT_SUB_KIT)), 12);
  for (const auto& args : Sends()) EXPECT_EQ(args[2], DRUMKIT_SUB_KEY) << "only announcements";
}

TEST_F(DrumKitSectionTest, KeysAbove127AreRefused) {
  SParamDesc desc{};
  EXPECT_TRUE(section.GetParamDesc(Id(127, 10), &desc));
  EXPECT_FALSE(section.GetParamDesc(Id(128, 10), &desc));
  EXPECT_FALSE(section.GetParamDesc(Id(255, 10), &desc));
  // The whole record is kept, so a stray write to any byte of the kit shows, not just one at the
  // expected place.
  const std::vector<uint8_t> before(Kit(0), Kit(0) + DRUMKIT_SIZE);
  // A refused put returns 0 and not the value asked for.
  EXPECT_EQ(section.PutParamI(Id(128, 10), 100), 0);
  section.OnRcvMIDIGlobalArrayParam(Id(128, 10), 0, 100, eChgSourceRemoteParam);
  EXPECT_EQ(std::vector<uint8_t>(Kit(0), Kit(0) + DRUMKIT_SIZE), before);
  EXPECT_TRUE(Sends().empty());
  // The last valid key still works, so the limit lies exactly between 127 and 128.
  EXPECT_EQ(section.PutParamI(Id(127, 10), 100), 100);
  EXPECT_EQ(KeyByte(0, 127, 84), 100);
}

TEST_F(DrumKitSectionTest, ChangesFromTheInstrumentReachTheirKit) {
  section.Select(3, 9);
  // Delivers the notices still queued from the selection before the list is cleared. Otherwise
  // they could arrive later and be counted as effects of the received change.
  platform::RunPending();
  sink.events.clear();
  link.Clear();
  // Another kit: it becomes the selection (key 0), unannounced, reinitialised.
  section.OnRcvMIDIGlobalArrayParam(Id(4, 11), 20, 12, eChgSourceRemoteParam);
  EXPECT_EQ(KeyByte(20, 4, 85) & 0x1F, 12) << "12 stored as Off";
  // The stored 12 is turned back into 6 on reading, the reverse of what a put does.
  EXPECT_EQ(section.GetParamI(Id(4, 11)), 6);
  EXPECT_EQ(section.GetSelection().index, 20u);
  EXPECT_EQ(section.GetSelection().sub, 0u);
  platform::RunPending();
  EXPECT_EQ(sink.Count(kSectionEventReinitialized), 1u);
  // A change that moves the selection is told by the reinitialised notice alone, with no value
  // notice beside it.
  EXPECT_EQ(sink.Count(kSectionEventParamValue), 0u);
  // The selected kit: a value notice, nothing sent back.
  section.OnRcvMIDIGlobalArrayParam(Id(4, 10), 20, 1, eChgSourceRemoteParam);
  platform::RunPending();
  EXPECT_EQ(sink.Count(kSectionEventParamValue, Id(4, 10)), 1u);
  EXPECT_EQ(KeyByte(20, 4, 84), 1);
  EXPECT_TRUE(link.Calls().empty());
  // No user kit 48.
  section.OnRcvMIDIGlobalArrayParam(Id(4, 10), 48, 9, eChgSourceRemoteParam);
  // A received kit number out of range is dropped, unlike in Select, which would have moved to kit
  // 47.
  EXPECT_EQ(section.GetSelection().index, 20u);
}

TEST_F(DrumKitSectionTest, ALayerIsEditableOnlyWhileSwitchedOn) {
  SParamDesc desc{};
  for (int32_t layer = 0; layer < 4; ++layer) {
    // The switches are subs 13, 28, 43 and 58. The second layer, for example, has switch 28 and
    // fields 29 to 42.
    const int32_t sw = 13 + 15 * layer;
    // The fourth layer is shorter: 58 + 14 would give 72, beyond the last sub, 69.
    const int32_t last = layer == 3 ? 69 : sw + 14;
    section.PutParamI(Id(2, sw), 0);
    for (int32_t sub = sw + 1; sub <= last; ++sub) {
      ASSERT_TRUE(section.GetParamDesc(Id(2, sub), &desc));
      // With the switch at 0, both low flag bits are set on every field of the layer. With it at
      // 1, both are clear on the field checked below.
      EXPECT_EQ(desc.flags & 3u, 3u) << sub;
    }
    section.PutParamI(Id(2, sw), 1);
    ASSERT_TRUE(section.GetParamDesc(Id(2, sw + 1), &desc));
    EXPECT_EQ(desc.flags & 3u, 0u) << sw;
  }
}

TEST_F(DrumKitSectionTest, ANewSampleKindRestartsTheLayer) {
  const int32_t kind = Id(1, 29), sample = Id(1, 30), offset = Id(1, 31);  // layer 2
  section.PutParamI(Id(1, 28), 1);
  section.PutParamI(sample, 3);
  // Written straight into the image, so that the section neither sends nor notifies it and the
  // reset below has something to clear.
  KeyByte(0, 1, 29 + 12) = 1;  // start offset
  link.Clear();
  // One put changes three fields: the kind as asked, and the sample number and start offset, which
  // go back to 0.
  section.PutParamI(kind, 1);
  EXPECT_EQ(section.GetParamI(sample), 0);
  EXPECT_EQ(KeyByte(0, 1, 29 + 12) & 0x0F, 0);
  // Kind and sample number sent; the start offset only notified.
  const std::vector<std::vector<int64_t>> sent{{0, 1, 29, 1}, {0, 1, 30, 0}};
  EXPECT_EQ(Sends(), sent);
  platform::RunPending();
  EXPECT_GE(sink.Count(kSectionEventParamValue, offset), 1u);

  // From the instrument only the offset restarts.
  section.PutParamIEx(sample, 3, kPutDefault & ~kPutNotify, eChgSourceEditor);
  KeyByte(0, 1, 29 + 12) = 1;
  link.Clear();
  // The instrument's kind change leaves the sample number at 3, and nothing goes back over the
  // link.
  section.OnRcvMIDIGlobalArrayParam(kind, 0, 0, eChgSourceRemoteParam);
  EXPECT_EQ(section.GetParamI(sample), 3);
  EXPECT_EQ(KeyByte(0, 1, 29 + 12) & 0x0F, 0);
  EXPECT_TRUE(link.Calls().empty());
}

TEST_F(DrumKitSectionTest, SampleNumbersShowTheSampleLists) {
  // The layer is switched on first, since its fields are not editable while it is off.
  section.PutParamI(Id(0, 13), 1);
  SParamDesc mono{}, stereo{};
  section.PutParamI(Id(0, 14), 0);
  ASSERT_TRUE(section.GetParamDesc(Id(0, 15), &mono));
  section.PutParamI(Id(0, 14), 1);
  ASSERT_TRUE(section.GetParamDesc(Id(0, 15), &stereo));
  EXPECT_EQ(mono.ptype, 6);
  EXPECT_EQ(stereo.ptype, 6);
  // The same id is described differently depending on the kind, 0 or 1, put just before. A
  // description fetched earlier is therefore out of date once the kind changes.
  EXPECT_NE(mono.converter, stereo.converter);
  // The upper limit follows the converter's range and so changes with the list that is shown.
  EXPECT_EQ(mono.max, mono.converter->Range().second);
  EXPECT_EQ(stereo.max, stereo.converter->Range().second);
}

TEST(DrumKitInitChunk, TheFactoryKit) {
  const uint8_t* kit = Z52407::INITCHUNK_DRUMKIT();
  // The name fills a field of 24 characters: nine of text and fifteen spaces, with no terminator
  // among them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kit), 24), "Drumkit00               ");
  for (int32_t key = 0; key < 128; ++key) {
    EXPECT_EQ(kit[84 + DRUMKIT_KEY_SIZE * key], 64) << "pan centred";
    EXPECT_EQ(kit[72 + DRUMKIT_KEY_SIZE * key], 1) << "velocity value";
  }
}

// Written key by key from key 0's rows, the factory kit is the record that the
// whole table's rows give.
TEST(DrumKitInitChunk, IsTheRecordOfTheWholeTable) {
  // Defaults fills the record from the rows of all 128 keys and Text then writes the name over it,
  // so the name must come second.
  const std::vector<uint8_t> whole = CInitChunkBuilder(DRUMKIT_SIZE)
                                         .Defaults(Z52407::TABLEDESC_DRUMKIT())
                                         .Text(Z52407::TABLEDESC_DRUMKIT(), kNameParamId, "Drumkit00")
                                         .Record();
  const std::vector<uint8_t> factory(Z52407::INITCHUNK_DRUMKIT(), Z52407::INITCHUNK_DRUMKIT() + DRUMKIT_SIZE);
  EXPECT_EQ(whole, factory);
}

}  // namespace
