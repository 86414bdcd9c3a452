/*
 * Walks the parameter tables that a byte span of the image touches and finds the first stored
 * value that lies outside its parameter's range. ForEachRecordTable picks the records the span
 * reaches from one list of record kinds and hands them to a walker, which offers their tables to a
 * visitor one at a time. The visitor's false travels back up through the calls and ends the walk.
 * FirstValueOutsideItsRange is built on that walk and uses SRecordTable::Place to word where the
 * value was found.
 */
#include "sections/ImageRecordTables.h"

#include <cstdio>
#include <iterator>

#include "catalogue/FxCatalogue.h"
#include "model/ParamTable.h"
#include "model/RemoteSynthLayout.h"
#include "platform/GroupedDigits.h"
#include "sections/ArpPatternTable.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalTables.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgramTables.h"
#include "sections/SoundRecords.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace Z52407 {

namespace {

namespace L = layout;

enum class Layout : uint8_t { Global, DrumKit, ArpPattern, Program, Combination, SongTimbres };

// Records of one kind, back to back; those in banks are numbered within
// their bank, the bank's letter first.
struct SRecords {
  // Doubles as the key by which Place finds the row again, comparing pointers rather than text, so
  // a place must carry this very pointer.
  const char* name;
  const char* prefix;  // before a number that is not in banks
  Layout layout;
  uint32_t offset;
  uint32_t size;
  uint32_t count;
  uint32_t perBank;  // 0: not in banks
};

// Row order is visiting order, so with several bad values in a span the row listed first decides
// which one is reported.
constexpr SRecords kRecords[] = {
    {"the global settings", "", Layout::Global, L::kGlobalOffset, L::kGlobalSize, 1, 0},
    {"drum kit", "", Layout::DrumKit, L::kDrumKitOffset, L::kDrumKitSize, L::kUserDrumKitCount, 0},
    {"arpeggio pattern", "U", Layout::ArpPattern, L::kArpPatternOffset, L::kArpPatternSize, L::kUserArpPatternCount, 0},
    {"program", "", Layout::Program, L::kProgramBankOffset, L::kProgramSize,
     L::kUserProgramBankCount * L::kProgramsPerBank, L::kProgramsPerBank},
    {"combination", "", Layout::Combination, L::kCombiBankOffset, L::kCombiSize, L::kUserCombiBankCount * L::kCombisPerBank,
     L::kCombisPerBank},
    // A song's timbres stand first in its record, before its own bytes.
    {"song", "", Layout::SongTimbres, L::kSongBankOffset, L::kSongSize, L::kSongCount, 0},
    {"the current program", "", Layout::Program, L::kCurrentProgramOffset, L::kProgramSize, 1, 0},
    {"the current combination", "", Layout::Combination, L::kCurrentCombiOffset, L::kCombiSize, 1, 0},
    {"the current song", "", Layout::SongTimbres, L::kCurrentSongTimbresOffset, L::kSongTimbreSetSize, 1, 0},
};

// Indexed by the same slot number as kFxSetPlaces, so the two must keep the same order.
constexpr const char* kSlotNames[kFxSlotCount] = {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "MFX1", "MFX2", "TFX"};

// The walk over one record; false once the visitor answers false.
class CRecordWalk {
public:
  // Keeps a reference to the visitor, which must outlive the walk. The end is held in 64 bits so
  // that offset plus length cannot wrap.
  CRecordWalk(const uint8_t* image, uint32_t offset, uint32_t length, uint8_t modelId,
              const std::function<bool(const SRecordTable&)>& visit)
      : mImage(image), mFirst(offset), mEnd(uint64_t{offset} + length), mModelId(modelId), mVisit(visit) {}

  bool Record(const SRecords& records, uint32_t index) {
    mPlace = SRecordTable{};
    mPlace.record = records.name;
    // A kind with a single record gets -1, which makes Place leave the number out.
    mPlace.number = records.count > 1 ? static_cast<int32_t>(index) : -1;
    mPlace.partNumber = -1;
    mPlace.recordOffset = records.offset + index * records.size;
    switch (records.layout) {
      case Layout::Global:
        // External-control sets are numbered from 0 while timbres are numbered from 1. Set 3
        // starts at byte 16 + 3 * 40 = 136 of the record.
        return Table(TABLEDESC_GLOBAL, 0) && Parts("external control set", TABLEDESC_EXTCONTROL,
                                                   EXTCONTROL_SETS_OFFSET, EXTCONTROL_SET_SIZE, EXTCONTROL_SET_COUNT, 0);
      case Layout::DrumKit: return Table(TABLEDESC_DRUMKIT(), 0);
      case Layout::ArpPattern: return Table(TABLEDESC_ARPPATTERN, 0);
      case Layout::Program:
        return Table(TABLEDESC_PROGPLAY, 0) && Table(TABLEDESC_PROGEDIT, 0) &&
               Table(TABLEDESC_PROGEDITPCM, PROG_OSC_PART) && Effects();
      case Layout::Combination:
        return Table(TABLEDESC_COMBIPLAY, 0) && Effects() &&
               Parts("timbre", TABLEDESC_COMBIPLAYTRK, SOUND_TIMBRES_OFFSET, TIMBRE_RECORD_SIZE, 16, 1);
      case Layout::SongTimbres:
        return Table(TABLEDESC_MULTI, 0) && Effects() &&
               Parts("timbre", TABLEDESC_MULTITRK, SOUND_TIMBRES_OFFSET, TIMBRE_RECORD_SIZE, 16, 1);
    }
    return true;
  }

private:
  // Both ranges exclude their end: a 40-byte table at 136 ends before 176, so a span starting at
  // 176 misses it. A table touched in part is still visited whole, so the image must hold the
  // bytes around the span too.
  bool Overlaps(uint32_t at, uint32_t size) const {
    const uint64_t first = uint64_t{mPlace.recordOffset} + at;
    return first < mEnd && first + size > mFirst;
  }

  bool Table(const TABLEDESC& table, uint32_t at) {
    // A table outside the span counts as success; false is reserved for the visitor's wish to
    // stop.
    if (!Overlaps(at, table.recordSize)) return true;
    mPlace.tableOffset = at;
    mPlace.table = CParamTable::GetInstance(table, mModelId);
    return mVisit(mPlace);
  }

  bool Parts(const char* part, const TABLEDESC& table, uint32_t first, uint32_t size, uint32_t count,
             int32_t firstNumber) {
    mPlace.part = part;
    for (uint32_t i = 0; i < count; ++i) {
      mPlace.partNumber = firstNumber + static_cast<int32_t>(i);
      if (!Table(table, first + i * size)) return false;
    }
    // Cleared so that a table visited later in the same record is not described as belonging to
    // this part.
    mPlace.part = nullptr;
    mPlace.partNumber = -1;
    return true;
  }

  // Each slot's values are those of the effect its type byte names.
  bool Effects() {
    for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
      const SFxSetPlace& set = kFxSetPlaces[slot];
      if (!Overlaps(set.offset, set.length)) continue;
      mPlace.part = kSlotNames[slot];
      mPlace.tableOffset = set.offset;
      const uint8_t type = mImage[mPlace.recordOffset + set.offset + kFxTypeByte];
      // A type byte beyond the catalogue gives a null table, and the slot is visited all the same,
      // so visitors must test for null before using it.
      mPlace.table = type < FX_TYPE_COUNT ? CParamTable::GetInstance(TABLEARRAY_FX[type], mModelId) : nullptr;
      if (!mVisit(mPlace)) return false;
    }
    mPlace.part = nullptr;
    return true;
  }

  const uint8_t* mImage;
  uint64_t mFirst;
  uint64_t mEnd;
  uint8_t mModelId;
  const std::function<bool(const SRecordTable&)>& mVisit;
  SRecordTable mPlace{};
};

}  // namespace

std::string SRecordTable::Place() const {
  std::string place = record ? record : "";
  for (const SRecords& records : kRecords) {
    if (record != records.name || number < 0) continue;
    char text[16];
    if (records.perBank != 0) {
      // With 128 records to a bank, number 130 would give letter B (130 / 128 = 1) and 002 (130 %
      // 128), so "B002".
      std::snprintf(text, sizeof text, " %c%03u", static_cast<char>('A' + number / static_cast<int32_t>(records.perBank)),
                    static_cast<unsigned>(number) % records.perBank);
    } else {
      std::snprintf(text, sizeof text, " %s%03d", records.prefix, number);
    }
    place += text;
  }
  if (part) {
    place += ", ";
    place += part;
    // Zero is a valid part number, so absence is marked by a negative one, as for effect slots,
    // whose names already tell them apart.
    if (partNumber >= 0) {
      place += ' ';
      place += std::to_string(partNumber);
    }
  }
  return place;
}

// True when the walk ran to its end, even if the span reached no table; false as soon as the
// visitor answers false.
bool ForEachRecordTable(const uint8_t* image, uint32_t offset, uint32_t length, uint8_t modelId,
                        const std::function<bool(const SRecordTable&)>& visit) {
  CRecordWalk walk(image, offset, length, modelId, visit);
  for (const SRecords& records : kRecords) {
    const uint64_t end = uint64_t{records.offset} + uint64_t{records.size} * records.count;
    if (uint64_t{offset} >= end || uint64_t{offset} + length <= records.offset) continue;
    // Only the records the span reaches.
    const uint32_t first = offset > records.offset ? (offset - records.offset) / records.size : 0;
    for (uint32_t i = first; i < records.count; ++i) {
      // Records lie in ascending order without gaps, so once one starts at or after the span's
      // end, the rest do too.
      if (uint64_t{records.offset} + uint64_t{i} * records.size >= uint64_t{offset} + length) break;
      if (!walk.Record(records, i)) return false;
    }
  }
  return true;
}

// An empty result means nothing was out of range. The walk's own result can be ignored, because
// the text is set exactly when the visitor stops it.
std::string FirstValueOutsideItsRange(const uint8_t* image, uint32_t offset, uint32_t length, uint8_t modelId) {
  std::string fault;
  ForEachRecordTable(image, offset, length, modelId, [&](const SRecordTable& place) {
    const uint8_t* at = image + place.recordOffset + place.tableOffset;
    // Must come before the range check, which goes through the table pointer.
    if (place.table == nullptr) {
      fault = place.Place() + ": the effect type (byte " + platform::GroupedDigits(place.tableOffset + kFxTypeByte) +
              ") holds " + platform::GroupedDigits(at[kFxTypeByte]) + ", outside 0 to " +
              platform::GroupedDigits(FX_TYPE_COUNT - 1);
      return false;
    }
    int32_t value = 0;
    const SParamDesc* entry = place.table->FirstValueOutsideRange(at, &value);
    if (entry == nullptr) return true;
    // Trailing blanks are cut so the quoted name ends at its last letter; a name that is missing
    // or all blanks is left out and the id stands alone.
    std::string name = entry->name ? entry->name : "";
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) name = " \"" + name + "\"";
    char id[12];
    std::snprintf(id, sizeof id, "%04X", static_cast<unsigned>(entry->id));
    // The byte is counted from the start of the record, not of the image or the part: offset 8 in
    // external control set 3 is reported as 136 + 8 = 144.
    fault = place.Place() + ": parameter " + id + name + " (byte " +
            platform::GroupedDigits(place.tableOffset + entry->offset) + ") holds " + platform::GroupedDigits(value) +
            ", outside " + platform::GroupedDigits(entry->min) + " to " + platform::GroupedDigits(entry->max);
    return false;
  });
  return fault;
}

}  // namespace Z52407
