#pragma once
// The utility-menu entries the Combination and SEQ pages share: writing the
// sound, the files, and the transfers of the mode's data.

#include "editor/shell/MenuItemInfo.h"

#include <list>

namespace modespages {

// Write, Load/Save, Import/Export, the transfers of combinations.
void AppendCombiMenuItems(std::list<MenuItemInfo>& items);
// Write, the SEQ's copy commands, Load/Save, Import/Export, the transfers
// of SEQ data.
void AppendMultiMenuItems(std::list<MenuItemInfo>& items);
// After a separator: Load/Save, Import/Export, the transfers of all data
// and of combinations (SEQ data).
void AppendCombiFileItems(std::list<MenuItemInfo>& items);
void AppendMultiFileItems(std::list<MenuItemInfo>& items);

}  // namespace modespages
