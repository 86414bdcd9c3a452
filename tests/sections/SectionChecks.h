#pragma once
// Checks the section tests share: a prepared descriptor and its state flags,
// that every row whose state flags a change changes is told, that an initial
// record reads a valid value in every row of a table, and that a value
// received from the instrument is not sent back.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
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

// What a page shows of a row besides its value: its disabled, read-only and
// hidden flags, and the range its control offers.
struct SRowState {
  uint32_t flags;
  int32_t min, max;
  bool operator==(const SRowState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SRowState& s) {
  return out << "state " << s.flags << " range " << std::dec << s.min << "-" << s.max;
}

// Every row of the section by id.
inline std::map<int32_t, SRowState> RowStates(const Z52407::ISection& section) {
  std::map<int32_t, SRowState> rows;
  for (uint32_t i = 0; i < section.GetParamCount(); ++i) {
    SParamDesc desc{};
    if (section.GetParamDescByIndex(i, &desc) && desc.id != -1) rows[desc.id] = {desc.flags & 7, desc.min, desc.max};
  }
  return rows;
}

// Puts the value as the editor does; every row whose state flags or range
// changed with it must be told to the section's sinks (the sink given), or
// the page would go on showing the row as it was: hidden, open to the
// user's edits, or offering values the section no longer takes.
// Returns how many rows changed.
inline size_t ExpectEveryRowWhoseStateChangedTold(Z52407::ISection& section, RecordingSectionSink& sink, int32_t id,
                                                  int32_t value) {
  platform::RunPending();
  const auto before = RowStates(section);
  sink.events.clear();
  EXPECT_EQ(value, section.PutParamIEx(id, value, kPutNotify, eChgSourceEditor)) << std::hex << "0x" << id;
  platform::RunPending();
  std::set<int32_t> told;
  for (const auto& e : sink.events) {
    if (e.type == kSectionEventParamProps) told.insert(e.id);
  }
  size_t changed = 0;
  for (const auto& [row, now] : RowStates(section)) {
    const auto was = before.find(row);
    if (was == before.end() || was->second == now) continue;
    ++changed;
    if (told.count(row) == 0) {
      ADD_FAILURE() << std::hex << "0x" << row << " went from " << was->second << " to " << now << " with 0x" << id
                    << " = " << std::dec << value << " but was not told";
    }
  }
  return changed;
}

// Each insert effect slot in front of another (IFX1-IFX4, types from
// ifxType on) and the first master effect (mfxType) going to double size and
// back tells every row that hides, frees or narrows: the next slot's type
// and switch, its routing with its individual output, the type range of the
// slot in front, and the outputs of the slots chained past it. The insert
// steps run with each chain the slots can make: IFX1-IFX3 to each target
// behind them (ifxType + 0x2C on, counted from IFX2), IFX4 to IFX5.
inline void ExpectDoubleSizeTypesTellEveryRowTheyHideOrFree(Z52407::ISection& section, RecordingSectionSink& sink,
                                                            int32_t ifxType, int32_t mfxType) {
  constexpr int32_t kDoubleInsert = 121, kDoubleMaster = 125, kSingle = 0;
  const int32_t chain = ifxType + 0x28, target = ifxType + 0x2C;
  struct Step {
    int32_t id, value;
  };
  const auto run = [&](const std::vector<Step>& steps, bool mustChange) {
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << step.id << " = " << std::dec << step.value);
      const size_t changed = ExpectEveryRowWhoseStateChangedTold(section, sink, step.id, step.value);
      if (mustChange) {
        EXPECT_LT(0u, changed) << "nothing hid or freed";
      }
    }
  };
  std::vector<Step> types;
  for (int32_t slot = 0; slot < 4; ++slot) {
    types.push_back({ifxType + slot, kDoubleInsert});
    types.push_back({ifxType + slot, kSingle});
  }
  run(types, true);
  for (int32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(testing::Message() << "IFX" << slot + 1 << " chained");
    run({{chain + slot, 1}}, false);
    // IFX4 has no target row: it chains to IFX5.
    for (int32_t to = slot + 2; to <= (slot < 3 ? 5 : slot + 2); ++to) {
      SCOPED_TRACE(testing::Message() << "to IFX" << to);
      if (slot < 3) run({{target + slot, to}}, false);
      run(types, true);
    }
    run({{chain + slot, 0}}, false);
  }
  run({{mfxType, kDoubleMaster}, {mfxType, kSingle}}, true);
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
