/*
 * Plugs virtual MIDI devices and checks the entry lists that getMidiEntry builds from them. The
 * inputs are sorted by the numbers the manager double gives out, while clocks and source records
 * keep the system's order. Lookups into the input and clock lists answer with an item, which is
 * index + 2, or 1 for no match. CheckUpdated works apart from the lists, against a snapshot of its
 * own that each call renews. Both are state of the process, so the fixture resets them before each
 * test.
 */
#include "host/MidiEntryList.h"

#include "platform/VirtualMidi.h"
#include "tests/host/SettingsDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::VirtualMidi;
using platform::VirtualMidiDeviceSpec;

// The caller owns the device and must hold the pointer for as long as it should stay plugged,
// since destroying it removes the source from the system. With no destination, each device adds a
// source only. A nullopt leaves that name unset, which is not the same as an empty one.
std::unique_ptr<platform::CVirtualMidiDevice> Plug(std::optional<std::string> device, std::optional<std::string> port) {
  VirtualMidiDeviceSpec spec;
  spec.name = std::move(device);
  spec.sourceName = std::move(port);
  spec.hasDestination = false;
  return VirtualMidi::Instance().AddDevice(spec);
}

class MidiEntryListTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::ResetSettingsDoubles();
    releaseMidiEntry();
    // Called for its effect: it takes a snapshot with no device plugged, so the first CheckUpdated
    // of a test does not compare with what the previous test left.
    CheckUpdated();
  }
  void TearDown() override { releaseMidiEntry(); }
};

std::vector<std::string> Texts(const std::vector<MidiEntry>& list) {
  std::vector<std::string> texts;
  for (const MidiEntry& e : list) texts.push_back(e.text);
  return texts;
}

TEST_F(MidiEntryListTest, InputsAreSortedByNumberAndClocksKeepTheSystemsOrder) {
  auto a = Plug("Keyboard", "Keys");
  auto b = Plug("Controller", "Knobs");
  auto c = Plug("Box", "Clock");
  auto& numbers = testsupport::MidiManagerDouble().numbers;
  numbers[a->Source()] = 5;
  numbers[b->Source()] = 1;
  numbers[c->Source()] = 3;
  getMidiEntry();
  EXPECT_EQ(testsupport::MidiManagerDouble().rebuilds, 1);
  EXPECT_EQ(Texts(MidiInputEntries()), (std::vector<std::string>{"Controller Knobs", "Box Clock", "Keyboard Keys"}));
  EXPECT_EQ(Texts(MidiClockEntries()), (std::vector<std::string>{"Keyboard Keys", "Controller Knobs", "Box Clock"}));
  const MidiEntry& first = MidiInputEntries()[0];
  EXPECT_EQ(first.name, "Knobs");
  EXPECT_EQ(first.deviceName, "Controller");
  EXPECT_EQ(first.kind, 4);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.endpointCount, 1);
  EXPECT_EQ(first.exclusive, 0);
  EXPECT_EQ(first.endpoint, b->Source());
  EXPECT_NE(first.uniqueID, 0u);
  ASSERT_EQ(MidiSourceRecords().size(), 3u);
  // Index 0 is the device plugged first, although its number 5 sorts it last among the inputs.
  EXPECT_EQ(MidiSourceRecords()[0].endpoint, a->Source());
}

TEST_F(MidiEntryListTest, ASourceWithoutDeviceNameShowsItsOwnName) {
  // The endpoint's own name and no name above it.
  auto plain = Plug(std::nullopt, "Lonely Port");
  getMidiEntry();
  ASSERT_EQ(MidiInputEntries().size(), 1u);
  EXPECT_EQ(MidiInputEntries()[0].text, "Lonely Port");
  EXPECT_FALSE(MidiInputEntries()[0].hasDeviceName);
}

TEST_F(MidiEntryListTest, ReleasedListsAreEmptyAndLookupsGiveNone) {
  auto a = Plug("Keyboard", "Keys");
  getMidiEntry();
  releaseMidiEntry();
  EXPECT_TRUE(MidiInputEntries().empty());
  EXPECT_TRUE(MidiClockEntries().empty());
  // The item lookups say none with 1, while GetClockSourceIndexByMIDIInIndex works in plain
  // indices and says none with -1.
  EXPECT_EQ(getMidiIndexByName("Keys"), 1);
  EXPECT_EQ(getMidiIndexByEndpointRef(nullptr), 1);
  EXPECT_EQ(GetClockSourceIndexByMIDIInIndex(0), -1);
}

TEST_F(MidiEntryListTest, LookupsFindTheFirstMatchingEntry) {
  auto a = Plug("Keyboard", "Keys");
  auto b = Plug("Other", "Keys");  // the same endpoint name
  auto c = Plug("Pads", "Drums");
  auto& numbers = testsupport::MidiManagerDouble().numbers;
  // The other two get no number and so tie; they keep the order in which they were plugged.
  numbers[c->Source()] = -1;  // sorts first among the inputs
  getMidiEntry();
  ASSERT_EQ(Texts(MidiInputEntries()), (std::vector<std::string>{"Pads Drums", "Keyboard Keys", "Other Keys"}));

  // Two inputs are named Keys, at indices 1 and 2. The first wins, so the item is 1 + 2 = 3; in
  // the clock list Keys comes first at index 0, which gives 2.
  EXPECT_EQ(getMidiIndexByName("Keys"), 3);  // item = index + 2
  EXPECT_EQ(getClockMidiIndexByName("Keys"), 2);
  EXPECT_EQ(getMidiIndexByName("Nothing"), 1);
  EXPECT_EQ(getMidiIndexByName(nullptr), 1);

  // A copy, because its fields are changed below while the lists must stay as built. This entry is
  // index 1 among the clocks but 2 among the inputs, hence item 3 in one list and 4 in the other.
  MidiEntry wanted = MidiClockEntries()[1];  // Other Keys
  EXPECT_EQ(getMidiIndexByEndpointRef(&wanted), 4);
  EXPECT_EQ(getMidiIndexByUniqueID(&wanted), 4);
  EXPECT_EQ(getClockMidiIndexByUniqueID(&wanted), 3);
  wanted.exclusive = 1;  // an exclusive request is another entry
  EXPECT_EQ(getMidiIndexByEndpointRef(&wanted), 1);
  EXPECT_EQ(getMidiIndexByUniqueID(&wanted), 1);
  wanted.exclusive = 0;
  wanted.endpoint = 0;  // a stored entry whose endpoint went is found by its unique id only
  EXPECT_EQ(getMidiIndexByEndpointRef(&wanted), 1);
  EXPECT_EQ(getMidiIndexByUniqueID(&wanted), 4);

  std::string name, deviceName;
  EXPECT_TRUE(getMidiNamesByUniqueID(&MidiClockEntries()[2], &name, &deviceName));
  EXPECT_EQ(name, "Drums");
  EXPECT_EQ(deviceName, "Pads");
  EXPECT_TRUE(getClockMidiNamesByUniqueID(&MidiClockEntries()[0], &name, &deviceName));
  EXPECT_EQ(name, "Keys");
  EXPECT_EQ(deviceName, "Keyboard");
  // The endpoint is still 0 here: the index lookup by unique id finds such an entry, the names
  // lookup does not. On failure both strings are emptied, so the names from the call before do not
  // linger.
  EXPECT_FALSE(getMidiNamesByUniqueID(&wanted, &name, &deviceName));
  EXPECT_EQ(name, "");
  EXPECT_EQ(deviceName, "");
  EXPECT_FALSE(getClockMidiNamesByUniqueID(nullptr, &name, &deviceName));
}

TEST_F(MidiEntryListTest, EachInputFindsItsClockEntryByEndpoint) {
  auto a = Plug("Keyboard", "Keys");
  auto b = Plug("Pads", "Drums");
  // The number 9 moves Keys behind Drums among the inputs, so the two lists run in opposite order
  // and an index passed through unchanged would fail. The indices -1 and 2 lie just outside the
  // list at either end.
  testsupport::MidiManagerDouble().numbers[a->Source()] = 9;
  getMidiEntry();
  // Inputs: Drums, Keys. Clocks: Keys, Drums.
  EXPECT_EQ(GetClockSourceIndexByMIDIInIndex(-1), -1);
  EXPECT_EQ(GetClockSourceIndexByMIDIInIndex(0), 1);
  EXPECT_EQ(GetClockSourceIndexByMIDIInIndex(1), 0);
  EXPECT_EQ(GetClockSourceIndexByMIDIInIndex(2), -1);
}

TEST_F(MidiEntryListTest, CheckUpdatedComparesWithTheLastSnapshot) {
  EXPECT_FALSE(CheckUpdated());  // two empty lists are equal
  auto a = Plug("Keyboard", "Keys");
  EXPECT_TRUE(CheckUpdated());
  EXPECT_FALSE(CheckUpdated());
  auto b = Plug("Pads", "Drums");
  a.reset();  // one went, one came: the count is the same, a position differs
  EXPECT_TRUE(CheckUpdated());
  EXPECT_FALSE(CheckUpdated());
  b.reset();
  EXPECT_TRUE(CheckUpdated());
}

}  // namespace
