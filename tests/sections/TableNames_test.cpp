// The names of the instrument tables' entries: a single space, except for
// the page captions, the realtime page switch and the automation names.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sections/ArpPatternTable.h"
#include "sections/AutomationSectionImpl.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalTables.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgramTables.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace {

// Pairs a table with the title that a failure is reported under, since an entry's index alone
// would not tell which table it is in.
struct NamedTable {
  const char* title;
  const TABLEDESC* table;
};

TEST(TableNames, BlankNamesAreASingleSpace) {
  const NamedTable tables[] = {
      {"global", &Z52407::TABLEDESC_GLOBAL},           {"drum kit", &Z52407::TABLEDESC_DRUMKIT()},
      {"ext control", &Z52407::TABLEDESC_EXTCONTROL},  {"arp pattern", &Z52407::TABLEDESC_ARPPATTERN},
      {"rtc", &Z52407::TABLEDESC_RTCTL},               {"multi", &Z52407::TABLEDESC_MULTI},
      {"multi track", &Z52407::TABLEDESC_MULTITRK},    {"combi", &Z52407::TABLEDESC_COMBIPLAY},
      {"combi timbre", &Z52407::TABLEDESC_COMBIPLAYTRK}, {"prog play", &Z52407::TABLEDESC_PROGPLAY},
      {"prog edit", &Z52407::TABLEDESC_PROGEDIT},      {"prog osc", &Z52407::TABLEDESC_PROGEDITPCM},
      {"automation", &Z52407::TABLEDESC_AUTOMATION},
  };
  // One list serves for all the tables, so a caption is accepted wherever it occurs; that the
  // sound tables have theirs in the right places is checked with their layout entries.
  const std::set<std::string> captions{
      "ARPEGGIATOR PARAMETERS", "ARPEGGIATOR A", "ARPEGGIATOR B", "PAGE",
      "Filter Cutoff", "Filter Resonance", "EG-Intensity", "EG-Release",
      "Knob 1", "Knob 2", "Knob 3", "Knob 4"};
  for (const NamedTable& t : tables) {
    SCOPED_TRACE(t.title);
    uint32_t faults = 0;
    for (uint32_t i = 0; i < t.table->count; ++i) {
      const char* name = t.table->entries[i].name;
      // A null name has to stop the test here, because building a string from it on the next line
      // would be undefined.
      ASSERT_NE(name, nullptr) << i;
      if (std::string(name) != " " && captions.count(name) == 0) {
        // Every wrong name is counted but only the first three of a table are spelled out, so a
        // table that is wrong throughout does not flood the report. The total still appears in the
        // check after the loop.
        if (++faults <= 3) ADD_FAILURE() << "entry " << i << " is named \"" << name << "\"";
      }
    }
    EXPECT_EQ(faults, 0u);
  }
}

}  // namespace
