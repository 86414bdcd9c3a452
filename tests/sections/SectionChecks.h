#pragma once
// Checks the section tests share: a prepared descriptor and its state flags,
// that every row whose state flags a change changes is told, that an initial
// record reads a valid value in every row of a table, and that a value
// received from the instrument is not sent back.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "model/Accessor.h"
#include "model/ISection.h"
#include "model/ParamTable.h"
#include "model/SectionTypes.h"
#include "platform/RunLoop.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SimulatedInstrument.h"

// The descriptor of an id as the section prepares it now.
inline SParamDesc PreparedDesc(const Z52407::ISection& section, int32_t id) {
  SParamDesc desc{};
  EXPECT_TRUE(section.GetParamDesc(id, &desc)) << std::hex << id;
  return desc;
}

// Its disabled, read-only and hidden flags (1, 2, 4).
inline uint32_t StateFlags(const Z52407::ISection& section, int32_t id) {
  return PreparedDesc(section, id).flags & 7;
}

// The state flags (disabled, read-only, hidden) of every row of the section,
// by id.
inline std::map<int32_t, uint32_t> RowStates(const Z52407::ISection& section) {
  std::map<int32_t, uint32_t> rows;
  for (uint32_t i = 0; i < section.GetParamCount(); ++i) {
    SParamDesc desc{};
    if (section.GetParamDescByIndex(i, &desc) && desc.id != -1) rows[desc.id] = desc.flags & 7;
  }
  return rows;
}

// Puts the value as the editor does; every row whose state flags changed
// with it must be told to the section's sinks (the sink given), or the page
// would go on showing the row as it was: hidden, or open to the user's edits.
// Returns how many rows changed.
inline size_t ExpectEveryRowWhoseStateChangedTold(Z52407::ISection& section, RecordingSectionSink& sink, int32_t id,
                                                  int32_t value) {
  platform::RunPending();
  const auto before = RowStates(section);
  sink.events.clear();
  section.PutParamIEx(id, value, kPutNotify, eChgSourceEditor);
  platform::RunPending();
  std::set<int32_t> told;
  for (const auto& e : sink.events) {
    if (e.type == kSectionEventParamProps) told.insert(e.id);
  }
  size_t changed = 0;
  for (const auto& [row, flags] : RowStates(section)) {
    const auto was = before.find(row);
    if (was == before.end() || was->second == flags) continue;
    ++changed;
    if (told.count(row) == 0) {
      ADD_FAILURE() << std::hex << "0x" << row << " went from state " << was->second << " to " << flags
                    << " with 0x" << id << " = " << std::dec << value << " but was not told";
    }
  }
  return changed;
}

// Each insert effect slot in front of another (IFX1-IFX4, types from
// ifxType on) and the first master effect (mfxType) going to double size and
// back tells every row that hides or frees: the next slot's type and switch,
// and its routing with its individual output.
inline void ExpectDoubleSizeTypesTellEveryRowTheyHideOrFree(Z52407::ISection& section, RecordingSectionSink& sink,
                                                            int32_t ifxType, int32_t mfxType) {
  constexpr int32_t kDoubleInsert = 121, kDoubleMaster = 125, kSingle = 0;
  struct Step {
    int32_t id, value;
  };
  std::vector<Step> steps;
  for (int32_t slot = 0; slot < 4; ++slot) {
    steps.push_back({ifxType + slot, kDoubleInsert});
    steps.push_back({ifxType + slot, kSingle});
  }
  steps.push_back({mfxType, kDoubleMaster});
  steps.push_back({mfxType, kSingle});
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << "0x" << step.id << " = " << std::dec << step.value);
    EXPECT_LT(0u, ExpectEveryRowWhoseStateChangedTold(section, sink, step.id, step.value)) << "nothing hid or freed";
  }
}

// Every numeric or enumerated row whose value the record holds reads a value
// inside its range from record + base.
inline void ExpectValidInitialValues(const TABLEDESC& table, const uint8_t* record, uint32_t base) {
  constexpr uint32_t kOutsideRecord = 0x10 | 0x20 | 0x40 | 0x400;
  const CParamTable* completed = CParamTable::GetInstance(table, 0);
  for (uint32_t i = 0; i < completed->GetCount(); ++i) {
    const SParamDesc& row = *completed->GetAt(i);
    if (row.ptype < 5 || row.ptype > 10 || !row.accessor || (row.flags & kOutsideRecord)) continue;
    const int32_t value = static_cast<const IAccessorI*>(row.accessor)->Get(record + base, row.offset);
    EXPECT_GE(value, row.min) << "entry " << i << " id " << std::hex << row.id;
    EXPECT_LE(value, row.max) << "entry " << i << " id " << std::hex << row.id;
  }
}

// Whether the instrument received a parameter change of the id (its high and
// low byte at 9 and 11) from message `from` on. Other traffic of the object
// (its timers, the connection's last steps) may arrive meanwhile, so tests
// look for the echo itself rather than count messages.
inline bool ParamChangeReceivedSince(const CSimulatedInstrument& instrument, size_t from, int32_t id) {
  const auto received = instrument.Received();
  for (size_t i = from; i < received.size(); ++i) {
    const auto& m = received[i];
    if (m.size() > 11 && m[6] == 0x41 && m[9] == ((id >> 8) & 0xFF) && m[11] == (id & 0xFF)) return true;
  }
  return false;
}
