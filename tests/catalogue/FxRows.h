#pragma once
// The effect types' tables as the sections use them: completed through the
// table pool, and their rows found by id.

#include <gtest/gtest.h>

#include <cstdint>

#include "catalogue/FxCatalogue.h"
#include "model/ParamTable.h"

namespace fxrows {

inline constexpr unsigned char kModel = 0;

inline CParamTable* Completed(uint32_t type) { return CParamTable::GetInstance(Z52407::TABLEARRAY_FX[type], kModel); }

// The row of that id in the type's table; a failure when it has none.
inline const SParamDesc& Row(uint32_t type, int32_t id) {
  CParamTable* table = Completed(type);
  const int32_t index = table->GetIndex(id);
  EXPECT_GE(index, 0) << "type " << type << " has no id " << id;
  return *table->GetAt(static_cast<uint32_t>(index));
}

}  // namespace fxrows
