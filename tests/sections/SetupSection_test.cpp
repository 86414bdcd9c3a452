// The software setup: its table, the factory record, load and save through the
// preferences, texts kept whole, the filter record and which entries are
// enabled.

#include "sections/SetupSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/HfcPreferences.h"
#include "model/ParamTable.h"
#include "platform/RunLoop.h"
#include "sections/IPlugInHost.h"
#include "tests/sections/SectionChecks.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SectionOwner.h"

using namespace Z52407;
using namespace Z52407::setup;

namespace {

// Drives a setup section over a record the test owns, with a fake plug-in shell and recording
// sinks around it. Most tests call PersistLoad first, which fills the record from the preferences,
// then put values and look at the result from three sides: the section's getters, the raw record
// bytes, and the preferences opened separately. Entry states depend on other entries and on the
// shell, so the order of the puts matters in many tests.
class FakePlugInHost : public IPlugInHost {
public:
  bool standalone = false, au = false, rtas = false;
  bool IsHostStandalone() override { return standalone; }
  bool IsHostAUWrapper() override { return au; }
  bool IsHostRTASWrapper() override { return rtas; }
};

std::string ReadStored(const char* key) {
  CHfcPreferences prefs;
  prefs.Open(CSetupSectionImpl::kPreferencesDomain);
  char text[512];
  prefs.ReadString(key, text, sizeof(text), "<none>");
  return text;
}

// The fallback -999 lies outside the -1 to 127 of the number entries and the 0 or 1 of the
// switches, so it can only mean that the key is missing.
int32_t ReadStoredInteger(const char* key) {
  CHfcPreferences prefs;
  prefs.Open(CSetupSectionImpl::kPreferencesDomain);
  return prefs.ReadInteger(key, -999);
}

// What the object passes on to the plug-in effect.
class RecordingRTSink : public IRTMIDISink {
public:
  void OnRTMIDIIn(int64_t, const void*, uint32_t) override {}
  // Each call is appended, so a test can tell one call from two with the same value, which a
  // single flag could not.
  void SetMIDIOUTtoDAW(bool on) override { midiOutToDaw.push_back(on); }
  void SetAudioOutCh(int32_t) override {}
  std::vector<bool> midiOutToDaw;
};

// The section works on the host, shell and record by pointer, so they are declared before it and
// outlive it. The sink is declared after the section and goes first, which is why the destructor
// body takes it off the section before any member is destroyed.
class SetupSectionTest : public ::testing::Test {
protected:
  SetupSectionTest() {
    host.SetRTMIDISink(&rt);
    std::memset(record.bytes, 0, sizeof(record.bytes));
    section.Init(&host, &record, &plugIn);
    section.AdviseSink(&sink);
  }
  ~SetupSectionTest() override { section.UnadviseSink(&sink); }

  // True only for disabled and read-only together (1 + 2) with the hidden flag (4) clear. An entry
  // with just one of the two counts as not disabled here.
  bool Disabled(int32_t id) { return StateFlags(section, id) == 3; }

  CSectionOwner host;
  RecordingRTSink rt;
  FakePlugInHost plugIn;
  CHUNK_SETUP record;
  CSetupSectionImpl section;
  RecordingSectionSink sink;
};

TEST(SetupTable, CountsFieldsAndFormats) {
  EXPECT_EQ(29u, TABLEDESC_SETUP.count);
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_SETUP, 0).empty());
  const CParamTable* table = CParamTable::GetInstance(TABLEDESC_SETUP, 0);  // fields fit 404 bytes
  // Entry 0 carries the id -1, which belongs to no parameter, so the loop below starts at 1.
  EXPECT_EQ(-1, table->GetAt(0)->id);
  for (uint32_t i = 1; i < table->GetCount(); ++i) {
    const SParamDesc& row = *table->GetAt(i);
    // Looking up an id must lead back to the entry it came from. Two entries sharing an id would
    // fail here, because one lookup can give only one index.
    EXPECT_EQ(static_cast<int32_t>(i), table->GetIndex(row.id)) << row.name;
    // The mask drops bits 8 to 15, so ids may differ only in that byte and must have the top bit
    // set: 0x80000500 would pass, 0x80000501 would not.
    EXPECT_EQ(0x80000000u, static_cast<uint32_t>(row.id) & 0xFFFF00FFu) << row.name;
    if (row.ptype == 8) {
      EXPECT_EQ(0, row.min);
      EXPECT_EQ(1, row.max);
    }
  }
}

TEST(SetupTable, FactoryRecordReadsAValidValueInEveryRow) {
  const uint8_t* factory = INITCHUNK_SETUP().bytes;
  ExpectValidInitialValues(TABLEDESC_SETUP, factory, 0);
  EXPECT_EQ(0, factory[3]);
  EXPECT_EQ(0, factory[7]);
  EXPECT_EQ(0, factory[402]);
  EXPECT_EQ(0, factory[403]);
  // Text fields are padded with blanks, not zeros. Byte 273 is the last of the 256-byte file name
  // field that starts at 18 (18 + 256 = 274), so the check after the loop shows that the default
  // text is padded in the same way.
  for (uint32_t b = 274; b < 402; ++b) EXPECT_EQ(' ', factory[b]) << b;
  EXPECT_EQ(' ', factory[273]);
}

TEST_F(SetupSectionTest, FreshPreferencesLoadTheFactoryValues) {
  ASSERT_TRUE(section.PersistLoad());
  // The comparison ends at 338, which takes in the first 64 bytes of the text area at 274; the
  // rest of the record is not compared.
  EXPECT_EQ(0, std::memcmp(INITCHUNK_SETUP().bytes, record.bytes, 338));
  for (int32_t id : {kAllSw, kProgSw, kProgASw, kProgASw + 3 * kBankStep, kProgESw, kCombiSw,
                     kCombiASw + 3 * kBankStep, kMultiSw, kDrumkitSw, kArpPatSw, kAutoLocalCtrl}) {
    EXPECT_EQ(1, section.GetParamI(id)) << std::hex << id;
  }
  for (int32_t id : {kGlobalSw, kAutoLoadData, kPlugInMIDIOut, kPrgChgToGUI}) {
    EXPECT_EQ(0, section.GetParamI(id)) << std::hex << id;
  }
  for (int32_t id : {kProgNum, kCombiNum, kMultiNum, kDrumkitNum, kArpPatNum}) {
    EXPECT_EQ(-1, section.GetParamI(id)) << std::hex << id;
  }
  // The blank-padded fields read as empty texts, without their padding.
  EXPECT_EQ("", section.GetParamS(kMIDIInName));
  EXPECT_EQ("", section.GetParamS(kMIDIOutName));
  EXPECT_EQ("(no file. Do \"Select Auto Load File\" menu)",
            std::string(section.GetParamS(kAutoLoadFileName).c_str()));
  // The event is counted after the run loop has handled what is pending. The whole load is
  // reported as one reinitialisation, not entry by entry.
  platform::RunPending();
  EXPECT_EQ(1u, sink.Count(kSectionEventReinitialized));
}

TEST_F(SetupSectionTest, StoredValuesSurviveARestart) {
  section.PersistLoad();
  // This switch goes off first. While it is on, the bank switches and numbers are disabled and
  // would refuse the plain puts that follow.
  section.PutParamI(kAllSw, 0);
  section.PutParamI(kGlobalSw, 1);
  section.PutParamI(kProgNum, 12);
  section.PutParamI(kCombiASw, 0);
  section.PutParamS(kMIDIInName, "Instrument In");
  section.PutParamS(kAutoLoadFileName, "/home/user/set.pvl");
  ASSERT_TRUE(section.PersistSave());

  // The second section gets its own zeroed record and shares only the host and the preferences
  // with the first, so the values it reads must have come through the store.
  CHUNK_SETUP again;
  std::memset(again.bytes, 0, sizeof(again.bytes));
  CSetupSectionImpl restarted;
  restarted.Init(&host, &again, nullptr);
  ASSERT_TRUE(restarted.PersistLoad());
  EXPECT_EQ(0, restarted.GetParamI(kAllSw));
  EXPECT_EQ(1, restarted.GetParamI(kGlobalSw));
  EXPECT_EQ(12, restarted.GetParamI(kProgNum));
  EXPECT_EQ(0, restarted.GetParamI(kCombiASw));
  // Only bank A was switched off. The next bank still reading 1 shows that each of the two is
  // stored under a key of its own.
  EXPECT_EQ(1, restarted.GetParamI(kCombiASw + kBankStep));
  EXPECT_EQ("Instrument In", restarted.GetParamS(kMIDIInName));
  EXPECT_EQ("", restarted.GetParamS(kMIDIOutName));
  EXPECT_EQ("/home/user/set.pvl", std::string(restarted.GetParamS(kAutoLoadFileName).c_str()));
  EXPECT_EQ(0, std::memcmp(record.bytes, again.bytes, 338));
}

TEST_F(SetupSectionTest, SavingOneEntryStoresOnlyThatOne) {
  section.PersistLoad();
  section.PutParamS(kMIDIOutName, "Instrument Out");
  section.PutParamI(kGlobalSw, 1);
  ASSERT_TRUE(section.PersistSave(kMIDIOutName));
  EXPECT_EQ("Instrument Out", ReadStored("MIDIOutName"));
  // The switch was put into the record but not saved, so its key must still be missing. A save of
  // the whole setup would have stored 1.
  EXPECT_EQ(-999, ReadStoredInteger("Filter.GlobalSw"));
  // An id that the table does not have is reported as a failure.
  EXPECT_FALSE(section.PersistSave(0x12345));
}

TEST_F(SetupSectionTest, AFailedWriteIsReportedAndKeepsTheStoredSetup) {
  section.PersistLoad();
  section.PutParamS(kMIDIInName, "Saved Port");
  ASSERT_TRUE(section.PersistSave());
  // At 2001 characters this text alone is larger than the 1024 bytes a file may have in the block
  // below, so neither the full save nor the single one can succeed.
  section.PutParamS(kAutoLoadFileName, ("/" + std::string(2000, 'x')).c_str());
  {
    testsupport::CFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.Applied());
    // The failing saves may print errors. They are captured to keep the test output readable and
    // then dropped, as their wording is not checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(section.PersistSave());
    EXPECT_FALSE(section.PersistSave(kAutoLoadFileName));
    testing::internal::GetCapturedStderr();
  }
  // Both texts come from the first save: the port name put before it, and the default file name
  // that the load had filled in. Neither the long path nor a cut-off part of it may have replaced
  // them.
  EXPECT_EQ("Saved Port", ReadStored("MIDIInName"));
  EXPECT_EQ("(no file. Do \"Select Auto Load File\" menu)", ReadStored("AutoLoadFileName"));
}

TEST_F(SetupSectionTest, TrailingBlanksAndZerosAreNotStored) {
  section.PersistLoad();
  // The bytes are written straight into the record, past the put methods. Six characters are
  // followed by two blanks, two zeros and two blanks, so trimming must go back through both kinds
  // in any mix, yet keep the blank inside "Port A".
  std::memcpy(record.bytes + 274, "Port A  \0\0  ", 12);  // the rest stays blank
  std::memset(record.bytes + 18, ' ', 256);
  std::memcpy(record.bytes + 18, "/tmp/a.pvl", 10);
  section.PersistSave();
  EXPECT_EQ("Port A", ReadStored("MIDIInName"));
  EXPECT_EQ("/tmp/a.pvl", ReadStored("AutoLoadFileName"));
  EXPECT_EQ("", ReadStored("MIDIOutName"));
  EXPECT_EQ(1, ReadStoredInteger("Filter.AllSw"));
  EXPECT_EQ(-1, ReadStoredInteger("Filter.ArpPatNum"));
}

TEST_F(SetupSectionTest, TextsLongerThanTheirFieldAreKeptWhole) {
  section.PersistLoad();
  // The first text fills the 32-byte field exactly, leaving no room for a terminating zero; the
  // second is five characters too long.
  const std::string port32(32, 'p');
  const std::string port33 = "pocketVERSAL:pocketVERSAL MIDI 1 24:0";  // 37 characters
  section.PutParamS(kMIDIInName, port32.c_str());
  EXPECT_EQ(port32, section.GetParamS(kMIDIInName));
  section.PutParamS(kMIDIInName, port33.c_str());
  EXPECT_EQ(port33, section.GetParamS(kMIDIInName));
  EXPECT_EQ(0, std::memcmp(record.bytes + 274, port33.data(), 32)) << "the field holds what fits";
  // The path has 1 + 300 + 8 = 309 characters, more than the 256 its field holds.
  const std::string path = "/" + std::string(300, 'd') + "/set.pvl";
  section.PutParamS(kAutoLoadFileName, path.c_str());
  EXPECT_EQ(path, std::string(section.GetParamS(kAutoLoadFileName).c_str()));
  section.PersistSave();
  EXPECT_EQ(port33, ReadStored("MIDIInName"));

  CHUNK_SETUP again;
  CSetupSectionImpl restarted;
  restarted.Init(&host, &again, nullptr);
  restarted.PersistLoad();
  EXPECT_EQ(port33, restarted.GetParamS(kMIDIInName));
  EXPECT_EQ(path, std::string(restarted.GetParamS(kAutoLoadFileName).c_str()));

  // A record changed behind the section's back shows its own text.
  restarted.RawPut("Other", 274, 5);
  // Five bytes are replaced in the field, so the text is now those five and characters 5 to 31 of
  // the old one, 32 in all. The five characters that never fitted must vanish, since the longer
  // text no longer agrees with the field.
  EXPECT_EQ("Other" + port33.substr(5, 27), restarted.GetParamS(kMIDIInName));
  // A short text after a long one must leave nothing of the long one behind.
  section.PutParamS(kMIDIInName, "Short");
  EXPECT_EQ("Short", section.GetParamS(kMIDIInName));
}

TEST_F(SetupSectionTest, StoredNumbersAreWrittenUncheckedAndClampedWhenRead) {
  {
    // The values go into the store directly, as no put would let -5 through. The block ends the
    // life of this preferences object before the section loads.
    CHfcPreferences prefs;
    prefs.Open(CSetupSectionImpl::kPreferencesDomain);
    prefs.WriteInteger("Filter.ProgNum", -5);
    prefs.WriteInteger("Filter.CombiNum", 127);
  }
  section.PersistLoad();
  // This getter shows the record's value as loaded, -5. GetParamI applies the entry's range to the
  // same value and gives -1, while 127 is the upper limit and passes unchanged.
  EXPECT_EQ(-5, section.GetParamI_AvoidToCallISectionsPrepareParamDesc(kProgNum));
  EXPECT_EQ(-1, section.GetParamI(kProgNum));
  EXPECT_EQ(127, section.GetParamI(kCombiNum));
}

TEST_F(SetupSectionTest, NumberRangesArePinnedAtBothEnds) {
  section.PersistLoad();
  // The numbers take plain puts only with this switch off and their category switches on, and the
  // factory values already have the latter on.
  section.PutParamI(kAllSw, 0);
  for (int32_t id : {kProgNum, kCombiNum, kMultiNum, kDrumkitNum, kArpPatNum}) {
    // The put returns the value after limiting, so -2 gives -1 and 128 gives 127.
    EXPECT_EQ(-1, section.PutParamI(id, -2));
    EXPECT_EQ(-1, section.PutParamI(id, -1));
    EXPECT_EQ(0, section.PutParamI(id, 0));
    EXPECT_EQ(127, section.PutParamI(id, 127));
    EXPECT_EQ(127, section.PutParamI(id, 128));
  }
}

// A case lists the puts made, in order, on cleared switches, and the 12 bytes the filter must then
// hold.
struct FilterCase {
  const char* what;
  std::vector<std::pair<int32_t, int32_t>> switches;  // on top of all switches off
  std::vector<uint8_t> expected;
};

TEST_F(SetupSectionTest, FilterRecordFromTheSwitches) {
  const int32_t progB = kProgASw + kBankStep, progC = kProgASw + 2 * kBankStep,
                progD = kProgASw + 3 * kBankStep, combiB = kCombiASw + kBankStep,
                combiC = kCombiASw + 2 * kBankStep;
  // Each bank is one bit: combination banks A to C in byte 0, program banks A to D in byte 5.
  // Programs A and C thus give 1 + 4 = 0x05, and combination bank B gives 0x02. The switch for
  // everything adds 0x80 to both bytes, which makes 0x87 and 0x8F when every bank is on.
  const std::vector<FilterCase> cases = {
      {"all, every bank",
       {{kAllSw, 1}, {kProgASw, 1}, {progB, 1}, {progC, 1}, {progD, 1}, {kCombiASw, 1},
        {combiB, 1}, {combiC, 1}, {kProgSw, 1}, {kCombiSw, 1}, {kMultiSw, 1}, {kDrumkitSw, 1},
        {kArpPatSw, 1}},
       {0x87, 0x80, 0x80, 0xFF, 0x80, 0x8F, 0x80, 0x80, 0x30, 0xFF, 0, 0}},
      {"all, categories off", {{kAllSw, 1}},
       {0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x30, 0xFF, 0, 0}},
      {"programs of banks A and C", {{kProgSw, 1}, {kProgASw, 1}, {progC, 1}},
       {0x00, 0x00, 0x00, 0xFF, 0x00, 0x05, 0x00, 0x80, 0x00, 0x00, 0, 0}},
      {"combination bank D and program E take part in nothing",
       {{kCombiASw + 3 * kBankStep, 1}, {kProgESw, 1}, {kGlobalSw, 1}},
       {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0}},
      {"each category alone", {{kCombiSw, 1}, {combiB, 1}, {kMultiSw, 1}, {kDrumkitSw, 1},
                               {kArpPatSw, 1}},
       {0x02, 0x00, 0x80, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x30, 0xFF, 0, 0}},
  };
  for (const FilterCase& c : cases) {
    // Clears the switches of the case before; without this they would add their bits to the next
    // result.
    std::memset(record.bytes, 0, 16);
    // The override is needed because the first case turns kAllSw on before the others, which
    // disables them, and a plain put would then be refused.
    for (const auto& [id, value] : c.switches) section.PutParamIEx(id, value, kPutOverride, eChgSourceEditor);
    FXBFILTERINFO filter;
    // The fill value occurs in no expected row, so a byte that BuildFilter left unwritten would
    // show, even where 0 is expected.
    std::memset(&filter, 0x55, sizeof(filter));
    EXPECT_EQ(1, section.BuildFilter(&filter));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&filter);
    EXPECT_EQ(c.expected, std::vector<uint8_t>(bytes, bytes + 12)) << c.what;
  }
}

TEST_F(SetupSectionTest, PlugInMIDIOutIsDisabledUnderTheStandaloneHostAndWrappers) {
  section.PersistLoad();
  struct Case { bool standalone, au, rtas, disabled; };
  // One case has no flag set and the other three set one flag each, so every flag is shown to
  // disable the entry by itself.
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                        Case{false, true, false, true}, Case{false, false, true, true}}) {
    plugIn.standalone = c.standalone;
    plugIn.au = c.au;
    plugIn.rtas = c.rtas;
    EXPECT_EQ(c.disabled, Disabled(kPlugInMIDIOut));
  }
  // The fake says standalone, but the next section is initialised without a shell and has nothing
  // to ask, so its entry must stay enabled.
  plugIn.standalone = true;
  CSetupSectionImpl withoutShell;
  withoutShell.Init(&host, &record, nullptr);
  SParamDesc desc{};
  ASSERT_TRUE(withoutShell.GetParamDesc(kPlugInMIDIOut, &desc));
  EXPECT_EQ(0u, desc.flags & 1);
}

TEST_F(SetupSectionTest, FilterSwitchesEnableTheirBanksAndNumbers) {
  section.PersistLoad();
  // Delivers and drops the event of the load, so that the count below belongs to the put alone.
  platform::RunPending();
  sink.events.clear();
  EXPECT_TRUE(Disabled(kProgSw));
  EXPECT_TRUE(Disabled(kProgASw));
  EXPECT_TRUE(Disabled(kAutoLoadData));
  section.PutParamI(kAllSw, 0);
  EXPECT_EQ(1u, sink.Count(kSectionEventReinitialized)) << "a notifying put on the main thread";
  EXPECT_EQ(0u, sink.Count(kSectionEventParamValue));
  EXPECT_FALSE(Disabled(kProgSw));
  EXPECT_FALSE(Disabled(kAutoLoadData));
  // The switch is on from the factory values, so the pass with 0 is the one that brings a change.
  // Program E follows neither value.
  for (int32_t progSw : {1, 0}) {
    section.PutParamI(kProgSw, progSw);
    for (int32_t bank = 0; bank < 4; ++bank) {
      EXPECT_EQ(progSw == 0, Disabled(kProgASw + bank * kBankStep)) << bank;
    }
    EXPECT_EQ(progSw == 0, Disabled(kProgNum));
    EXPECT_FALSE(Disabled(kProgESw));
  }
  struct Pair { int32_t sw, number; };
  for (const Pair& p : {Pair{kCombiSw, kCombiNum}, Pair{kMultiSw, kMultiNum},
                        Pair{kDrumkitSw, kDrumkitNum}, Pair{kArpPatSw, kArpPatNum}}) {
    // Off and then on leaves every category switch on at the end, so when kCombiNum is disabled
    // further down, the cause can only be kAllSw.
    section.PutParamI(p.sw, 0);
    EXPECT_TRUE(Disabled(p.number));
    section.PutParamI(p.sw, 1);
    EXPECT_FALSE(Disabled(p.number));
  }
  section.PutParamI(kAllSw, 1);
  EXPECT_TRUE(Disabled(kCombiNum));
  // The 0 is the answer to a refused put, not the value of the entry, which is still -1 from the
  // factory record.
  EXPECT_EQ(0, section.PutParamI(kCombiNum, 5)) << "a disabled entry refuses a plain put";
}

TEST_F(SetupSectionTest, SwitchesReachTheRemoteInstrumentObject) {
  section.PersistLoad();
  platform::RunPending();
  sink.events.clear();
  // Forgets the calls made while loading, so the list below holds only what the three puts caused.
  host.Link().Clear();
  section.PutParamI(kPlugInMIDIOut, 1);
  section.PutParamI(kPrgChgToGUI, 1);
  section.PutParamI(kPrgChgToGUI, 0);
  EXPECT_EQ(std::vector<bool>{true}, rt.midiOutToDaw);
  std::vector<int64_t> prgChgToGui;
  for (const auto& call : host.Link().Calls())
    if (call.name == "SetPrgChgToGUI") prgChgToGui.push_back(call.args.at(0));
  // Both puts must arrive, in order, although the second takes the switch back to where it began.
  EXPECT_EQ((std::vector<int64_t>{1, 0}), prgChgToGui);
  EXPECT_EQ(1u, sink.Count(kSectionEventParamValue, kPlugInMIDIOut));
  EXPECT_EQ(2u, sink.Count(kSectionEventParamValue, kPrgChgToGUI));
  // These two switches change no other entry's state, so each put is told as a single value and
  // not as a reinitialisation.
  EXPECT_EQ(0u, sink.Count(kSectionEventReinitialized));

  host.SetRTMIDISink(nullptr);  // no plug-in effect to tell: nothing reaches one
  EXPECT_EQ(0, section.PutParamI(kPlugInMIDIOut, 0));
  EXPECT_EQ(std::vector<bool>{true}, rt.midiOutToDaw);
}

}  // namespace
