#pragma once
// Test data made into records the instrument could hold: a file's load
// refuses a record with a number outside its parameter's range, as no
// instrument makes one, while the tests fill their memories with
// reproducible bytes.

#include <cstdint>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/RemoteSynthLayout.h"
#include "sections/ImageRecordTables.h"

namespace testsupport {

// Moves each number of the image's records in offset..offset + length that
// lies outside its parameter's range inside it (wrapped into the range), an
// effect type that names no effect to no effect, leaving every other byte.
inline void BringIntoRange(uint8_t* image, uint32_t offset, uint32_t length) {
  Z52407::ForEachRecordTable(image, offset, length, 0, [&](const Z52407::SRecordTable& place) {
    uint8_t* record = image + place.recordOffset + place.tableOffset;
    if (place.table == nullptr) {
      record[Z52407::kFxTypeByte] = 0;
      return true;
    }
    int32_t value = 0;
    const SParamDesc* first = place.table->GetAt(0);
    for (const SParamDesc* entry = place.table->FirstValueOutsideRange(record, &value); entry != nullptr;
         entry = place.table->FirstValueOutsideRange(record, &value, static_cast<uint32_t>(entry - first) + 1)) {
      const int32_t span = entry->max - entry->min + 1;
      const int32_t inside = entry->min + ((value - entry->min) % span + span) % span;
      static_cast<const IAccessorI*>(entry->accessor)->Put(record, entry->offset, inside);
    }
    return true;
  });
}

// The same for every record of an image.
inline void BringIntoRange(uint8_t* image) { BringIntoRange(image, 0, Z52407::layout::kImageSize); }

}  // namespace testsupport
