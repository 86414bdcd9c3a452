#pragma once
// Checks the section tests share: a prepared descriptor and its state flags,
// that an initial record reads a valid value in every row of a table, and
// that a value received from the instrument is not sent back.

#include <gtest/gtest.h>

#include <cstdint>

#include "model/Accessor.h"
#include "model/ISection.h"
#include "model/ParamTable.h"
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
