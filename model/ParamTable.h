#pragma once
// The completed, shared copy of one constant parameter table for one
// instrument model id: every entry gets its model's format text, a pooled
// accessor and converter and the converter's range, and entries are indexed by
// their table-relative id. Tables are built on first request, checked against
// their record, and kept for the life of the process; a table never changes
// afterwards and may be read from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "model/SParamDesc.h"

class CParamTable {
 public:
  // The completed table of the pair, built on the first request; never null.
  // Safe to call from several threads at once. Throws std::out_of_range when an
  // entry's bits do not fit their container or its field does not fit its record
  // (see TABLEDESC::recordSize); nothing is kept of such a table.
  static CParamTable* GetInstance(const TABLEDESC& table, unsigned char modelId);

  // Completes one entry in place: accessor, converter, range, initial value;
  // a label (PTYPE 0) ends with id -1 and flag 0x1.
  static void SetupEntry(SParamDesc* entry, unsigned char modelId);

  // The variant of a format text for a model id. Variants are written as
  // "model<FF>format<FF>model<FF>format..."; a text without form feeds serves
  // every model; no matching pair gives the empty text.
  static std::string extractformatforpmid(const char* format, unsigned char modelId);

  // Every format fault of a table for a model id, one message per faulty entry
  // (entry position, id and name, then the fault); empty for a sound table.
  static std::vector<std::string> FormatFaults(const TABLEDESC& table, unsigned char modelId);

  CParamTable(const TABLEDESC& table, unsigned char modelId);

  uint32_t GetCount() const { return static_cast<uint32_t>(mEntries.size()); }
  // The completed entry at a position; null at or beyond the count.
  const SParamDesc* GetAt(uint32_t index) const {
    return index < mEntries.size() ? &mEntries[index] : nullptr;
  }
  // Position of the entry with a table-relative id (the last one when several
  // share it); -1 for ids not in the index, which leaves out labels and every
  // entry with PTYPE or ATYPE 0.
  int32_t GetIndex(int32_t id) const;
  // The first numeric entry from position `from` on whose value in the
  // record (of the table's record size) lies outside its min..max, with that
  // value; null when every one lies inside. Enumerations, texts and values
  // kept outside the record are not looked at.
  const SParamDesc* FirstValueOutsideRange(const void* record, int32_t* value, uint32_t from = 0) const;

  class CParamTablePool {
   public:
    CParamTable* Get(const TABLEDESC& table, unsigned char modelId);

   private:
    std::mutex mLock;
    std::map<std::pair<const TABLEDESC*, unsigned char>, std::unique_ptr<CParamTable>> mTables;
  };

 private:
  // What completion adds to an entry, decided by the entry's format text
  // (its address: table texts are constants) and the fields of SCompletionKey.
  struct SCompletionKey {
    const char* format;
    PTYPE ptype;
    ATYPE atype;
    uint16_t firstBit;
    uint16_t lastBit;
    int32_t min;
    int32_t max;
    bool operator==(const SCompletionKey&) const = default;
  };
  struct SCompletionKeyHash {
    size_t operator()(const SCompletionKey& key) const;
  };
  struct SCompletion {
    IAccessor* accessor;
    IStringConverter* converter;
    int32_t min;
    int32_t max;
  };
  static SCompletion Lookup(const SParamDesc& entry, unsigned char modelId);
  static void Apply(SParamDesc* entry, const SCompletion& completion);

  std::vector<SParamDesc> mEntries;
  // (id, position) pairs sorted by id, one per id: a flat index is built with
  // one sort instead of a node per entry (a kit's table has over 10,000).
  std::vector<std::pair<int32_t, uint32_t>> mIdIndex;
};
