// The page layout table: the forms in their order with their ids and names,
// the lookups, the manager's start and stop, and the items of the forms
// that are laid out so far against the counts and headings they must have.

#include "editor/controls/UIFormManager.h"

#include "model/SParamDesc.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalTables.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgramTables.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Compares the form table behind UIFormManager with expectations written out by hand. Most tests
// walk kListing, look each form up by its id and then count its items, collect its headings,
// resolve its parameter ids or check the order of its labels. The fixture starts the manager
// before a test and stops it afterwards, and Forms() relies on that. SectionOf and Resolves turn a
// form id and a parameter id into a search of the parameter tables, while the mixer and timbre
// page tests compute the expected ids themselves as base + 256 t + sub.
struct SListedForm {
  int id;
  // Appears only in failure messages; no test compares it with the form table.
  const char* name;
  int items;
  // The number of items whose paramId is not -1, as Bound() counts them.
  int bound;
  // Kept in item order, because the comparison is by sequence. An empty list, as for 0x452, means
  // the form must have no such heading at all.
  std::vector<const char*> headings;  // in "FontArialB12", column numbers left out
};

// The 61 forms in table order, with the item and bound counts they must reach.
const SListedForm kListing[] = {
    {0x40B, "ID_PROG_PLAY_MIXER", 48, 19, {"Audition Riff", "Knob Assign", "Arpeggiator Setup"}},
    {0x40D, "ID_PROG_PLAY_SUBTAB0", 37, 13, {"OSC Common", "Filter/Amp"}},
    {0x40E, "ID_PROG_PLAY_SUBTAB1", 65, 25, {"OSC EG", "OSC LFO"}},
    {0x40F, "ID_PROG_PLAY_SUBTAB2", 47, 22, {"OSC 1"}},
    {0x410, "ID_PROG_PLAY_SUBTAB3", 47, 22, {"OSC 2"}},
    {0x400, "ID_PROG_BASIC_PROGBASIC", 29, 10, {"Voice Assign Mode", "Poly", "Mono"}},
    {0x411, "ID_PROG_BASIC_CONTROLLERS", 11, 4, {"Realtime Control Knob Assign"}},
    {0x412, "ID_PROG_BASIC_ARP", 32, 13, {"Arpeggiator Setup", "Scan Zone"}},
    {0x413, "ID_PROG_OSC_OSC1", 57, 21, {"High", "Mid-High", "Mid-Low", "Low"}},
    {0x414, "ID_PROG_OSC_OSC2", 57, 21, {"High", "Mid-High", "Mid-Low", "Low"}},
    {0x415, "ID_PROG_OSC_COMMON", 51, 18, {"Frequency", "Note On Control", "Velocity Zone"}},
    {0x416, "ID_PROG_PITCH_OSC1", 57, 21, {"Pitch", "Pitch EG", "Portamento", "LFO1", "LFO2"}},
    {0x417, "ID_PROG_PITCH_OSC2", 57, 21, {"Pitch", "Pitch EG", "Portamento", "LFO1", "LFO2"}},
    {0x418, "ID_PROG_PITCH_EG", 66, 26, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}},
    {0x421, "ID_PROG_LFOs_OSC1_LFO1", 43, 16, {"OSC1 LFO1", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}},
    {0x422, "ID_PROG_LFOs_OSC1_LFO2", 43, 16, {"OSC1 LFO2", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}},
    {0x423, "ID_PROG_LFOs_OSC2_LFO1", 43, 16, {"OSC2 LFO1", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}},
    {0x424, "ID_PROG_LFOs_OSC2_LFO2", 43, 16, {"OSC2 LFO2", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}},
    {0x425, "ID_PROG_LFOs_COMMMON_LFO", 34, 12, {"Common LFO", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}},
    {0x426, "ID_PROG_AMSMIXKEYTRK_OSC1AMSMIX", 94, 86, {"AMS Mixer 1", "AMS Mixer 2"}},
    {0x427, "ID_PROG_AMSMIXKEYTRK_OSC2AMSMIX", 94, 86, {"AMS Mixer 1", "AMS Mixer 2"}},
    {0x428, "ID_PROG_AMSMIXKEYTRK_COMMONKEYTRK", 42, 16, {"Keyboard Track1", "Keyboard Track2"}},
    {0x419, "ID_PROG_FILTER1_BASIC", 50, 18, {"Filter A", "Filter B"}},
    {0x41A, "ID_PROG_FILTER1_MOD", 66, 25, {"Keyboard Track", "Filter EG", "Filter Modulation"}},
    {0x41B, "ID_PROG_FILTER1_LFO_MOD", 51, 21, {"LFO1", "LFO2", "Common LFO"}},
    {0x41C, "ID_PROG_FILTER1_EG", 77, 34, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}},
    {0x41D, "ID_PROG_FILTER2_BASIC", 50, 18, {"Filter A", "Filter B"}},
    {0x41E, "ID_PROG_FILTER2_MOD", 66, 25, {"Keyboard Track", "Filter EG", "Filter Modulation"}},
    {0x41F, "ID_PROG_FILTER2_LFO_MOD", 51, 21, {"LFO1", "LFO2", "Common LFO"}},
    {0x420, "ID_PROG_FILTER2_EG", 77, 34, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}},
    {0x429, "ID_PROG_AMP1_MOD", 47, 17, {"Keyboard Track", "Amp Modulation"}},
    {0x42A, "ID_PROG_AMP1_EG", 75, 33, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}},
    {0x42B, "ID_PROG_AMP2_MOD", 47, 17, {"Keyboard Track", "Amp Modulation"}},
    {0x42C, "ID_PROG_AMP2_EG", 75, 33, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}},
    {0x42D, "ID_PROG_IFX_ROUTING", 7, 2, {"Bus Select"}},
    {0x42E, "ID_PROG_IFX_SETUP", 54, 41, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}},
    {0x42F, "ID_PROG_MFX_ROUTING", 7, 2, {"Chain"}},
    {0x430, "ID_COMBI_PLAY_MIXER", 92, 64, {"Timbre Mixer"}},
    {0x433, "ID_COMBI_COMMON_ARP", 67, 28, {"Arpeggiator Setup A", "Arpeggiator Setup B", "Scan Zone"}},
    {0x434, "ID_COMBI_TIMBPARAM_MIDIOSC", 243, 160, {"Timbre"}},
    {0x435, "ID_COMBI_TIMBPARAM_PITCHOTHER", 211, 128, {"Timbre", "Other"}},
    {0x436, "ID_COMBI_TIMBPARAM_FILTER1", 256, 208, {"Timbre"}},
    {0x437, "ID_COMBI_TIMBPARAM_FILTER2", 171, 128, {"Timbre"}},
    {0x438, "ID_COMBI_TIMBPARAM_FILTERADSR", 190, 128, {"Timbre"}},
    {0x439, "ID_COMBI_IFX_ROUTING", 207, 144, {"Timbre"}},
    {0x43A, "ID_COMBI_IFX_SETUP", 60, 46, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}},
    {0x43C, "ID_COMBI_MFX_ROUTING", 16, 5, {"Chain", "Control Channel"}},
    {0x43D, "ID_MULTI_PLAY_MIXER", 92, 64, {"Track Mixer"}},
    {0x440, "ID_MULTI_COMMON_CONTROLLER", 11, 4, {"Realtime Control Knob Assign"}},
    {0x441, "ID_MULTI_COMMON_ARP", 67, 28, {"Arpeggiator Setup A", "Arpeggiator Setup B", "Scan Zone"}},
    {0x442, "ID_MULTI_TIMBPARAM_MIDIOSC", 175, 112, {"Track"}},
    {0x443, "ID_MULTI_TIMBPARAM_PITCHOTHER", 211, 128, {"Track", "Other"}},
    {0x444, "ID_MULTI_TIMBPARAM_FILTER1", 256, 208, {"Track"}},
    {0x445, "ID_MULTI_TIMBPARAM_FILTER2", 171, 128, {"Track"}},
    {0x446, "ID_MULTI_TIMBPARAM_FILTERADSR", 190, 128, {"Track"}},  // a track of a song, as on every SEQ page
    {0x447, "ID_MULTI_IFX_ROUTING", 207, 144, {"Track"}},
    {0x448, "ID_MULTI_IFX_SETUP", 60, 46, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}},
    {0x449, "ID_MULTI_MFX_ROUTING", 16, 5, {"Chain", "Control Channel"}},
    {0x451, "ID_GLOBAL_MIDI_EXTERNAL", 24, 8, {"External"}},
    {0x452, "ID_GLOBAL_DRUMKIT_SAMPLEPARAM", 73, 46, {}},
    {0x454, "ID_GLOBAL_DRUMKIT_VOICEMIXER", 24, 9, {"Voice Assign Mode", "Mixer"}},
};

class UIFormManagerTest : public ::testing::Test {
protected:
  // A failed assertion here makes gtest skip the test body, so the bodies can use Forms() without
  // testing for a running manager.
  void SetUp() override { ASSERT_TRUE(UIFormManager::Initialize()); }
  void TearDown() override { UIFormManager::Uninitialize(); }
  // Dereferences the instance unchecked, so it may be called only while the manager runs; after
  // the last stop GetInstance() gives null.
  static const UIFormManager& Forms() { return *UIFormManager::GetInstance(); }
};

TEST_F(UIFormManagerTest, TheTableHoldsTheSixtyOneFormsInOrder) {
  // Guards the loop below, which reads kListing[i] up to index 60.
  ASSERT_EQ(std::size(kListing), 61u);
  // The count is taken both through the manager and from the global table, so the two must agree.
  ASSERT_EQ(Forms().GetLayerFormInfoCount(), 61);
  ASSERT_EQ(g_uiFormTable.formCount, 61);
  for (int i = 0; i < 61; ++i) {
    const UI_FORMINFO* form = Forms().GetLayerFormInfoByIndex(i);
    ASSERT_NE(form, nullptr) << i;
    // Pins the order of the table, not just its content: the form at place i must be the one in
    // row i of the listing.
    EXPECT_EQ(form->id, kListing[i].id) << i;
    EXPECT_STREQ(form->className, "Layer") << i;
    EXPECT_STREQ(form->caption, "");
    EXPECT_STREQ(form->resource, "");
    // A form record has the same type as an item record but binds no parameter itself; -1 is the
    // mark for that.
    EXPECT_EQ(form->paramId, -1);
    EXPECT_EQ(form->x, 0);
    EXPECT_EQ(form->y, 0);
    // All forms share one size. The item positions are checked elsewhere against the larger limits
    // 791 and 303, not against this width and height.
    EXPECT_EQ(form->w, 559);
    EXPECT_EQ(form->h, 230);
  }
}

TEST_F(UIFormManagerTest, LookupsFindFormsOnlyByTheirIdAndPlace) {
  const auto at = [](int index) { return Forms().GetLayerFormInfoByIndex(index); };
  ASSERT_NE(at(0), nullptr);
  // Table order is not id order: 0x400 is the lowest id yet stands at index 5, after 0x40B and
  // 0x40D to 0x410. A lookup that derived the index from the id would fail here.
  EXPECT_EQ(Forms().GetLayerFormInfoById(0x400), at(5));
  EXPECT_EQ(Forms().GetLayerFormInfoById(0x40B), at(0));
  EXPECT_EQ(Forms().GetLayerFormInfoById(0x454), at(60));
  EXPECT_EQ(Forms().GetLayerFormInfoById(0x401), nullptr);
  // These are 0x401 to 0x40A, the gap between the form ids 0x400 and 0x40B. Items use 1025 to 1033
  // as their own ids, so a search that also matched items would wrongly find something.
  for (int kind = 1025; kind <= 1034; ++kind) EXPECT_EQ(Forms().GetLayerFormInfoById(kind), nullptr) << kind;
  // One step outside each end of the valid range 0 to 60 must give null and not a neighbouring
  // record.
  EXPECT_EQ(at(-1), nullptr);
  EXPECT_EQ(at(61), nullptr);
  EXPECT_EQ(at(60), at(60)) << "the same record each time";
}

TEST_F(UIFormManagerTest, OnlyTheCreatingStartCounts) {
  UIFormManager* first = UIFormManager::GetInstance();
  // The repeated start still reports success, but it needs no stop of its own: the single
  // Uninitialize() below already removes the instance.
  EXPECT_TRUE(UIFormManager::Initialize());  // a second start does not count
  EXPECT_EQ(UIFormManager::GetInstance(), first);
  UIFormManager::Uninitialize();
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);
  UIFormManager::Uninitialize();  // below zero: nothing happens
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);
  // Shows that the surplus stop left nothing behind that blocks a new start, and gives TearDown a
  // running manager to stop.
  ASSERT_TRUE(UIFormManager::Initialize());
  EXPECT_NE(UIFormManager::GetInstance(), nullptr);
}

int Bound(const UI_FORMINFO& form) {
  int bound = 0;
  // The comparison adds 1 or 0. Items are counted, not distinct parameters, so two items bound to
  // the same id count twice.
  for (int i = 0; i < form.itemCount; ++i) bound += form.items[i].paramId != -1;
  return bound;
}

std::vector<std::string> Headings(const UI_FORMINFO& form) {
  std::vector<std::string> headings;
  for (int i = 0; i < form.itemCount; ++i) {
    const UI_FORMINFO& item = form.items[i];
    // Both the id and the font must match. In form 0x400 "Voice Assign Mode" has id 1025 and
    // FontArialB12 and is taken, while "Mode" has id 1026 and FontGeneva10 and is passed over.
    if (item.id == 1025 && std::strcmp(item.resource, "FontArialB12") == 0) headings.push_back(item.caption);
  }
  return headings;
}

TEST_F(UIFormManagerTest, EveryFormHasItsListedCountsAndHeadings) {
  for (const SListedForm& listed : kListing) {
    const UI_FORMINFO* form = Forms().GetLayerFormInfoById(listed.id);
    ASSERT_NE(form, nullptr) << listed.name;
    // Bound() and Headings() index into items without a check, so a missing array has to end the
    // test first.
    ASSERT_NE(form->items, nullptr) << listed.name;
    EXPECT_EQ(form->itemCount, listed.items) << listed.name;
    EXPECT_EQ(Bound(*form), listed.bound) << listed.name;
    // The listed headings are turned into strings so that the text is compared; comparing the
    // const char* values would compare addresses.
    EXPECT_EQ(Headings(*form), std::vector<std::string>(listed.headings.begin(), listed.headings.end()))
        << listed.name;
  }
}

TEST_F(UIFormManagerTest, ItemsAreFlatAndOnTheirPage) {
  // The forms are dereferenced without a null check, which rests on the table holding 61 of them,
  // as the first test asserts.
  for (int f = 0; f < 61; ++f) {
    const UI_FORMINFO& form = *Forms().GetLayerFormInfoByIndex(f);
    for (int i = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      // Names the form by its decimal id, so 0x400 shows up as 1024 in a failure message.
      SCOPED_TRACE(std::to_string(form.id) + " item " + std::to_string(i));
      // Forms and items share one record type, so an item could carry items of its own. The other
      // tests look one level deep and would miss anything nested.
      EXPECT_EQ(item.itemCount, 0);
      EXPECT_EQ(item.items, nullptr);
      EXPECT_GE(item.id, 1025);
      EXPECT_LE(item.id, 1033);
      EXPECT_GE(item.x, 0);
      EXPECT_GE(item.y, 0);
      // Limits the top left corner only. Whether the whole control fits on its page is tested
      // where the controls are really made.
      EXPECT_LE(item.x, 791);
      EXPECT_LE(item.y, 303);
    }
  }
}

// All forms together, by class, as the page designs add up.
TEST_F(UIFormManagerTest, TheFormsTogetherHoldTheirItemsByClass) {
  std::map<std::string, int> classes;
  int items = 0;
  for (int f = 0; f < 61; ++f) {
    const UI_FORMINFO& form = *Forms().GetLayerFormInfoByIndex(f);
    items += form.itemCount;
    // A class seen for the first time starts from zero, since operator[] inserts the missing
    // entry.
    for (int i = 0; i < form.itemCount; ++i) ++classes[form.items[i].className];
  }
  // Equals the sum of the class counts below, so a change to one of those numbers has to be
  // carried over here.
  EXPECT_EQ(items, 4987);
  const std::map<std::string, int> kClasses = {
      {"text", 1432},      {"checkbox", 823},  {"bmp", 712},       {"edittext", 537},   {"popupmenu", 499},
      {"valuebar", 430},   {"knob", 256},      {"paramselAMS", 102}, {"push", 84},      {"valuebar2", 33},
      {"paramselSS", 32},  {"paramsel", 15},   {"paramselL", 12},  {"paramselLL", 6},   {"keytrk", 6},
      {"paramselS", 4},    {"velozone", 3},    {"audriffsel", 1},
  };
  // Comparing whole maps also fails on a class name that is not listed, such as a misspelt one,
  // and not only on a wrong count.
  EXPECT_EQ(classes, kClasses);
}

// The first rows of 0x400 are the ones the page design starts from.
TEST_F(UIFormManagerTest, VoiceAssignFormStartsWithItsGivenRows) {
  // Its numbers follow the order id, paramId, x, y, w, h: the popup menu row has id 1027, binds
  // parameter 2 and lies at 70, 28 with a size of 65 by 13.
  struct SRow {
    const char *className, *caption, *resource;
    int id, paramId, x, y, w, h;
  };
  const SRow kRows[] = {
      {"bmp", "", "Container_Horizontal_Sub4", 1033, -1, 10, 4, 0, 0},
      {"text", "Voice Assign Mode", "FontArialB12", 1025, -1, 15, 8, 120, 13},
      {"bmp", "", "Container_SubTab_Base", 1032, -1, 10, 24, 193, 200},
      {"text", "Mode", "FontGeneva10", 1026, -1, 20, 28, 70, 13},
      {"popupmenu", "", "", 1027, 2, 70, 28, 65, 13},
      {"checkbox", "", "", 1028, 4, 216, 28, 13, 13},
      {"valuebar", "", "", 1029, 10, 482, 118, 96, 13},
  };
  const UI_FORMINFO* form = Forms().GetLayerFormInfoById(0x400);
  ASSERT_NE(form, nullptr);
  // Seven is the number of rows above; with fewer items the loop would read past the end of the
  // form's array.
  ASSERT_GE(form->itemCount, 7);
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const SRow& row = kRows[i];
    const UI_FORMINFO& item = form->items[i];
    // The index here counts both the rows and the form's items, as the two start together at 0.
    SCOPED_TRACE(i);
    EXPECT_STREQ(item.className, row.className);
    EXPECT_STREQ(item.caption, row.caption);
    EXPECT_STREQ(item.resource, row.resource);
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(item.paramId, row.paramId);
    EXPECT_EQ(item.x, row.x);
    EXPECT_EQ(item.y, row.y);
    EXPECT_EQ(item.w, row.w);
    EXPECT_EQ(item.h, row.h);
  }
}

bool InTable(const TABLEDESC& table, int id) {
  // A plain search from the front that makes no assumption about the order of the entries; an
  // empty table gives false.
  for (uint32_t i = 0; i < table.count; ++i) {
    if (table.entries[i].id == id) return true;
  }
  return false;
}

// Where a form's parameter ids must be found: the tables of its mode's
// section, and for timbre or track ids (base + 256 t + sub) the timbre table.
// The quick oscillator tabs bind the oscillators' volume, play and solo
// (0x10B-0x110) in the play data, everything else in the edit buffer.
struct SFormSection {
  // Searched in turn for ids that neither the play range nor the timbre range has claimed.
  std::vector<const TABLEDESC*> tables;
  // Means something only when timbre is set; Resolves() tests that pointer before it uses the
  // base.
  int timbreBase = -1;
  const TABLEDESC* timbre = nullptr;
  // Set only for 0x40F and 0x410, the two quick oscillator tabs.
  const TABLEDESC* play = nullptr;
};

SFormSection SectionOf(int formId) {
  using namespace Z52407;
  switch (formId) {
    case 0x400:
    case 0x40D:
    case 0x40E:
    case 0x413:
    case 0x414:
    case 0x415:
    case 0x416:
    case 0x417:
    case 0x418:
    case 0x419:
    case 0x41A:
    case 0x41B:
    case 0x41C:
    case 0x41D:
    case 0x41E:
    case 0x41F:
    case 0x420:
    case 0x421:
    case 0x422:
    case 0x423:
    case 0x424:
    case 0x425:
    case 0x426:
    case 0x427:
    case 0x428:
    case 0x429:
    case 0x42A:
    case 0x42B:
    case 0x42C:
      return {{&TABLEDESC_PROGEDIT, &TABLEDESC_PROGEDITPCM}};
    case 0x40F:
    case 0x410:
      // The -1 and nullptr fill the two timbre fields, so that the last value lands in play.
      return {{&TABLEDESC_PROGEDIT, &TABLEDESC_PROGEDITPCM}, -1, nullptr, &TABLEDESC_PROGPLAY};
    case 0x40B:
    case 0x411:
    case 0x412:
    case 0x42D:
    case 0x42E:
    case 0x42F:
      return {{&TABLEDESC_PROGPLAY}};
    case 0x430:
    case 0x433:
    case 0x434:
    case 0x435:
    case 0x436:
    case 0x437:
    case 0x438:
    case 0x439:
    case 0x43A:
    case 0x43C:
      // Timbre 0 starts at 0x500 here, while the tracks of the multi forms below start at 0x400.
      // The same sub id therefore gives different parameter ids in the two modes.
      return {{&TABLEDESC_COMBIPLAY}, 0x500, &TABLEDESC_COMBIPLAYTRK};
    case 0x43D:
    case 0x440:
    case 0x441:
    case 0x442:
    case 0x443:
    case 0x444:
    case 0x445:
    case 0x446:
    case 0x447:
    case 0x448:
    case 0x449:
      return {{&TABLEDESC_MULTI}, 0x400, &TABLEDESC_MULTITRK};
    case 0x451:
      return {{&TABLEDESC_EXTCONTROL}};
    case 0x452:
    case 0x454:
      // This table comes from a call, unlike the others. Its address is kept in the result and
      // read after this function has returned, so the table has to outlive the call.
      return {{&TABLEDESC_DRUMKIT()}};
    default:
      // An unknown form gets no tables. The test asserts that the list is not empty, so a newly
      // listed form needs a case here.
      return {};
  }
}

bool Resolves(const SFormSection& section, int id) {
  // Decides at once: an id from 0x10B to 0x110 that is absent from the play table is not looked
  // for in the edit tables.
  if (section.play && id >= 0x10B && id <= 0x110) return InTable(*section.play, id);
  // Covers 16 blocks of 256 ids, which is 0x500 to 0x14FF for a combi. This range takes
  // precedence, so an id inside it is never looked up in the section's own tables.
  if (section.timbre && id >= section.timbreBase && id < section.timbreBase + 16 * 256) {
    // Strips the timbre number and leaves the sub id. For a combi, 0x62A less 0x500 is 0x12A, and
    // its low byte 0x2A is what the timbre table must hold.
    return InTable(*section.timbre, (id - section.timbreBase) & 0xFF);
  }
  for (const TABLEDESC* table : section.tables) {
    if (InTable(*table, id)) return true;
  }
  return false;
}

// Every bound item names a parameter of its page's section; a bound label
// names its parameter's id + 0x10B00, a graph its graph id. A label above
// 0x1000000 is the title that goes with the label 0x1000000 below it.
TEST_F(UIFormManagerTest, EveryParameterIdResolvesInItsModesSection) {
  for (const SListedForm& listed : kListing) {
    const int formId = listed.id;
    const UI_FORMINFO* form = Forms().GetLayerFormInfoById(formId);
    ASSERT_NE(form, nullptr);
    const SFormSection section = SectionOf(formId);
    ASSERT_FALSE(section.tables.empty()) << formId << " has no section to check against";
    for (int i = 0; i < form->itemCount; ++i) {
      const UI_FORMINFO& item = form->items[i];
      if (item.paramId == -1) continue;
      // Held as a string so that == below compares text and not pointers.
      const std::string cls = item.className;
      int id = item.paramId;
      if (cls == "keytrk") {
        // Graph ids lie outside the parameter tables, so they are checked by range and skip the
        // lookup. The six ids match the six keytrk items counted over all forms.
        EXPECT_TRUE(id >= 75008 && id <= 75013) << formId << " item " << i;
        continue;
      }
      if (cls == "velozone") {
        EXPECT_TRUE(id >= 75264 && id <= 75266) << formId << " item " << i;
        continue;
      }
      // Brings a label back to the id of its parameter. Label 72449 less 0x10B00 (68352) gives
      // 4097; a title label first loses another 0x1000000 and then resolves the same way.
      if (cls == "text") id -= (id >= 0x1000000 ? 0x1000000 : 0) + 0x10B00;
      EXPECT_TRUE(Resolves(section, id)) << std::hex << "form 0x" << formId << " item " << std::dec << i << " id 0x"
                                         << std::hex << id;
    }
  }
}

// A bound label comes before its parameter's control: building a page
// synchronises each control as it is made, hiding the labels that exist by
// then, so a label made later would stay shown beside a hidden control.
TEST_F(UIFormManagerTest, BoundLabelsComeBeforeTheirControls) {
  for (const SListedForm& listed : kListing) {
    const UI_FORMINFO* form = Forms().GetLayerFormInfoById(listed.id);
    ASSERT_NE(form, nullptr);
    // Starts empty for each form, since different forms may bind the same parameter.
    std::set<int> controlsSoFar;
    for (int i = 0; i < form->itemCount; ++i) {
      const UI_FORMINFO& item = form->items[i];
      if (item.paramId == -1) continue;
      if (std::strcmp(item.className, "text") != 0) {
        // Everything bound that is not text goes in, graphs included.
        controlsSoFar.insert(item.paramId);
      } else if (item.paramId < 0x1000000) {
        // Title labels are left out of this check. For the others, a label 68356 after a control
        // bound to 4 fails, because 68356 - 68352 = 4 is already in the set.
        EXPECT_EQ(controlsSoFar.count(item.paramId - 0x10B00), 0u)
            << listed.name << " item " << i << " labels a control made before it";
      }
    }
  }
}

// Timbre and track rows repeat one timbre's items with its parameters 256
// apart: mute, solo, pan, volume.
TEST_F(UIFormManagerTest, MixerRowsStepTheirParametersByTimbre) {
  for (int id : {0x430, 0x43D}) {
    const UI_FORMINFO* form = Forms().GetLayerFormInfoById(id);
    ASSERT_NE(form, nullptr);
    std::vector<int> params;
    for (int i = 0; i < form->itemCount; ++i) {
      // Keeps the bound ids in item order, because the slices below depend on it.
      if (form->items[i].paramId != -1) params.push_back(form->items[i].paramId);
    }
    // 16 rows of 4 parameters. The iterator arithmetic below would run past the end with fewer.
    ASSERT_EQ(params.size(), 64u) << id;
    const int base = id == 0x430 ? 0x500 : 0x400;
    for (int t = 0; t < 16; ++t) {
      const int b = base + 256 * t;
      // Takes the four ids of row t. The order matters as much as the values, since it fixes which
      // control comes first in the row.
      EXPECT_EQ(std::vector<int>(params.begin() + 4 * t, params.begin() + 4 * t + 4),
                (std::vector<int>{b + 0x29, b + 0x2A, b + 0x01, b + 0x02}))
          << id << " timbre " << t;
    }
  }
  const UI_FORMINFO* combi = Forms().GetLayerFormInfoById(0x430);
  std::vector<int> firstTwo;
  // Stops after eight bound ids, which are the first two timbres.
  for (int i = 0; i < combi->itemCount && firstTwo.size() < 8; ++i) {
    if (combi->items[i].paramId != -1) firstTwo.push_back(combi->items[i].paramId);
  }
  // The same rule in plain numbers: 0x500 + 0x29 = 1321 for the first timbre, and 1321 + 256 =
  // 1577 for the second.
  EXPECT_EQ(firstTwo, (std::vector<int>{1321, 1322, 1281, 1282, 1577, 1578, 1537, 1538}));
}

// The timbre and track parameter sub-pages and the routing pages show every
// one of their parameters once for each of the 16 timbres or tracks, and
// nothing else.
TEST_F(UIFormManagerTest, TimbrePagesBindEachOfTheirParametersOncePerTimbre) {
  struct SPage {
    int formId;
    int base;
    // Offsets within one timbre's block of 256; the base and the timbre number are added when the
    // expected ids are built.
    std::vector<int> subs;
  };
  // 0x09 is not in the list, so a page that bound it would fail, just as one that left out a
  // listed offset would.
  const std::vector<int> kMidiOsc = {0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A};
  const std::vector<int> kPitch = {0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};
  const std::vector<int> kFilter = {0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x24, 0x25, 0x26, 0x27, 0x28};
  const std::vector<int> kKnobs = {0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};
  const std::vector<int> kOffsets = {0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44};
  const std::vector<int> kRouting = {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C};
  std::vector<int> combiMidiOsc = kMidiOsc;
  combiMidiOsc.insert(combiMidiOsc.end(), {0x01, 0x02, 0x29});  // the mixer's switch, pan and volume
  const SPage kPages[] = {
      {0x434, 0x500, combiMidiOsc}, {0x435, 0x500, kPitch},   {0x436, 0x500, kFilter},
      {0x437, 0x500, kKnobs},       {0x438, 0x500, kOffsets}, {0x439, 0x500, kRouting},
      {0x442, 0x400, kMidiOsc},     {0x443, 0x400, kPitch},   {0x444, 0x400, kFilter},
      {0x445, 0x400, kKnobs},       {0x446, 0x400, kOffsets}, {0x447, 0x400, kRouting},
  };
  for (const SPage& page : kPages) {
    const UI_FORMINFO* form = Forms().GetLayerFormInfoById(page.formId);
    ASSERT_NE(form, nullptr) << page.formId;
    // A multiset keeps repeats, so a parameter bound twice fails just like a missing one. Item
    // order does not matter here.
    std::multiset<int> bound;
    for (int i = 0; i < form->itemCount; ++i) {
      if (form->items[i].paramId != -1) bound.insert(form->items[i].paramId);
    }
    std::multiset<int> expected;
    for (int t = 0; t < 16; ++t) {
      // Adds up to the bound counts in kListing: 0x434 has 10 offsets for 16 timbres, which makes
      // 160, and 0x442 has 7, which makes 112.
      for (int sub : page.subs) expected.insert(page.base + 256 * t + sub);
    }
    EXPECT_EQ(bound, expected) << std::hex << "form 0x" << page.formId;
  }
}

}  // namespace
