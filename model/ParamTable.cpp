#include "model/ParamTable.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "foundation/mathutl.h"
#include "model/AccessorPool.h"
#include "model/Accessors.h"
#include "model/ConverterPool.h"

namespace {

// Values whose flags place them outside the section's record are pointed
// elsewhere by their section, so the record does not bound them.
constexpr uint32_t kOutsideRecord = 0x10 | 0x20 | 0x40 | 0x400;

std::string Describe(const SParamDesc& entry, uint32_t position) {
  return "parameter table entry " + std::to_string(position) + " (id " + std::to_string(entry.id) +
         ", \"" + (entry.name ? entry.name : "") + "\")";
}

// Throws when the entry's bit range does not fit its container, or when its
// accessor would reach outside a record of recordSize bytes. Every entry with
// an accessor has its bits checked; the record bound applies only to values the
// record holds (not those of kOutsideRecord, nor any when recordSize is 0).
void CheckFits(const SParamDesc& entry, uint32_t position, uint32_t recordSize) {
  if (!entry.accessor) return;
  const SAccessorExtent extent = AccessorExtent(entry.atype);
  std::string fault;
  if (extent.usesBits && entry.firstBit > entry.lastBit) {
    fault = "first bit " + std::to_string(entry.firstBit) + " above last bit " +
            std::to_string(entry.lastBit);
  } else if (extent.usesBits && entry.lastBit >= extent.bytes * 8) {
    fault = "last bit " + std::to_string(entry.lastBit) + " outside its " +
            std::to_string(extent.bytes) + "-byte container";
  } else if (recordSize != 0 && !(entry.flags & kOutsideRecord)) {
    const int64_t first = int64_t{entry.offset} + std::min(extent.copyDistance, 0);
    const int64_t end = int64_t{entry.offset} + extent.bytes + std::max(extent.copyDistance, 0);
    if (first < 0 || end > recordSize)
      fault = "ATYPE " + std::to_string(entry.atype) + " at offset " + std::to_string(entry.offset) +
              " reaches outside the " + std::to_string(recordSize) + "-byte record";
  }
  if (!fault.empty()) throw std::out_of_range(Describe(entry, position) + ": " + fault);
}

}  // namespace

CParamTable* CParamTable::GetInstance(const TABLEDESC& table, unsigned char modelId) {
  static CParamTablePool pool;
  return pool.Get(table, modelId);
}

CParamTable* CParamTable::CParamTablePool::Get(const TABLEDESC& table, unsigned char modelId) {
  std::lock_guard<std::mutex> hold(mLock);
  auto& slot = mTables[{&table, modelId}];
  if (!slot) {
    try {
      slot = std::make_unique<CParamTable>(table, modelId);
    } catch (...) {
      mTables.erase({&table, modelId});
      throw;
    }
  }
  return slot.get();
}

CParamTable::CParamTable(const TABLEDESC& table, unsigned char modelId)
    : mEntries(table.entries, table.entries + (table.entries ? table.count : 0)) {
  // Tables repeat rows (a kit's 128 keys, a pattern's steps): rows of one
  // description share one lookup in the pools, which cost a parse and a
  // formatted key each.
  std::unordered_map<SCompletionKey, SCompletion, SCompletionKeyHash> completed;
  for (uint32_t position = 0; position < mEntries.size(); ++position) {
    SParamDesc& entry = mEntries[position];
    if (!entry.accessor || !entry.converter) {
      const auto [found, fresh] = completed.try_emplace(SCompletionKey{
          entry.format, entry.ptype, entry.atype, entry.firstBit, entry.lastBit, entry.min, entry.max});
      if (fresh) found->second = Lookup(entry, modelId);
      Apply(&entry, found->second);
    }
    CheckFits(entry, position, table.recordSize);
    if (entry.id != -1 && entry.ptype != 0 && entry.atype != 0) mIdIndex.emplace_back(entry.id, position);
  }
  // Sorted by id then position, the last pair of each id is the one kept.
  // Most tables list their ids in order already.
  if (!std::is_sorted(mIdIndex.begin(), mIdIndex.end())) std::sort(mIdIndex.begin(), mIdIndex.end());
  const auto kept = std::unique(mIdIndex.rbegin(), mIdIndex.rend(),
                                [](const auto& a, const auto& b) { return a.first == b.first; });
  mIdIndex.erase(mIdIndex.begin(), kept.base());
  mIdIndex.shrink_to_fit();
}

size_t CParamTable::SCompletionKeyHash::operator()(const SCompletionKey& key) const {
  size_t hash = std::hash<const char*>()(key.format);
  for (const int64_t field : {int64_t{key.ptype}, int64_t{key.atype}, int64_t{key.firstBit},
                              int64_t{key.lastBit}, int64_t{key.min}, int64_t{key.max}}) {
    hash = hash * 1000003u ^ static_cast<size_t>(field);
  }
  return hash;
}

void CParamTable::SetupEntry(SParamDesc* entry, unsigned char modelId) {
  if (entry->accessor && entry->converter) return;
  Apply(entry, Lookup(*entry, modelId));
}

CParamTable::SCompletion CParamTable::Lookup(const SParamDesc& entry, unsigned char modelId) {
  static CAccessorPool apool;
  static CStringConverterPool spool;
  const std::string format = extractformatforpmid(entry.format, modelId);
  SCompletion completion{};
  completion.accessor = apool.Get(modelId, entry.ptype, entry.atype, entry.firstBit, entry.lastBit,
                                  format.c_str());
  completion.converter = spool.Get(modelId, entry.ptype, entry.min, entry.max, format.c_str());
  completion.min = entry.min;
  completion.max = entry.max;
  if (completion.converter) {
    const auto range = completion.converter->Range();
    completion.min = range.first;
    completion.max = range.second;
  }
  return completion;
}

void CParamTable::Apply(SParamDesc* entry, const SCompletion& completion) {
  entry->accessor = completion.accessor;
  entry->converter = completion.converter;
  entry->min = completion.min;
  entry->max = completion.max;
  entry->initial = entry->def;
  if (entry->ptype == 0) {
    entry->id = -1;
    entry->flags |= 0x1;
  }
}

std::string CParamTable::extractformatforpmid(const char* format, unsigned char modelId) {
  if (format && !std::strchr(format, '\f')) return format;  // one text for every model
  const std::vector<std::string> items = mathutl::breakstring(format, '\f');
  if (items.size() == 1) return items[0];
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (strtoull_l(items[i].c_str(), nullptr, 0, HfcCLocale()) == modelId) return items[i + 1];
  }
  return std::string();
}

std::vector<std::string> CParamTable::FormatFaults(const TABLEDESC& table, unsigned char modelId) {
  std::vector<std::string> faults;
  for (uint32_t position = 0; table.entries && position < table.count; ++position) {
    const SParamDesc& entry = table.entries[position];
    const std::string format = extractformatforpmid(entry.format, modelId);
    const std::string fault = ValueFormatFault(entry.ptype, entry.min, entry.max, format.c_str());
    if (!fault.empty()) faults.push_back(Describe(entry, position) + ": " + fault);
  }
  return faults;
}

const SParamDesc* CParamTable::FirstValueOutsideRange(const void* record, int32_t* value, uint32_t from) const {
  for (size_t position = from; position < mEntries.size(); ++position) {
    const SParamDesc& entry = mEntries[position];
    // Numbers only: an enumeration reads an unknown code as its first item.
    const bool number = entry.ptype == 5 || entry.ptype == 9 || entry.ptype == 10;
    // Only -1 is no parameter: the global record's ids have their top bit set.
    if (!number || entry.id == -1 || (entry.flags & kOutsideRecord) != 0) continue;
    const auto* accessor = dynamic_cast<const IAccessorI*>(entry.accessor);
    if (accessor == nullptr) continue;
    const int32_t read = accessor->Get(record, entry.offset);
    if (read < entry.min || read > entry.max) {
      if (value != nullptr) *value = read;
      return &entry;
    }
  }
  return nullptr;
}

int32_t CParamTable::GetIndex(int32_t id) const {
  const auto found = std::lower_bound(mIdIndex.begin(), mIdIndex.end(), id,
                                      [](const auto& pair, int32_t key) { return pair.first < key; });
  return found == mIdIndex.end() || found->first != id ? -1 : static_cast<int32_t>(found->second);
}
