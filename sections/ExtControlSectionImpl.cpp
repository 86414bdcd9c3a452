/*
 * Edits one external-control set at a time through a table that describes a single set. Select
 * only changes the index and posts an event. PrepareParamDesc then turns the index into a data
 * pointer for each row it resolves, so nothing is rebound.
 */
#include "sections/ExtControlSectionImpl.h"

#include <algorithm>

#include "sections/GlobalSectionImpl.h"
#include "sections/GlobalTables.h"

namespace {
constexpr uint32_t kGlobalValue = 0x40;  // the selection byte of the global record
}  // namespace

void CExternalControlSectionImpl::Init(IHostProxy* host, void* sets, CGlobalSectionImpl* global) {
  mSets = static_cast<uint8_t*>(sets);
  mSet = 0;
  mGlobal = global;
  BindSection(host, Z52407::TABLEDESC_EXTCONTROL, eModeGlobal, 0, mSets,
              EXTCONTROL_SET_COUNT * EXTCONTROL_SET_SIZE,
              Z52407::INITCHUNK_GLOBAL() + EXTCONTROL_SETS_OFFSET);
  mNames.clear();
  mNames.Init("Ext.Controls", EXTCONTROL_SET_COUNT, mSets, EXTCONTROL_SET_COUNT * EXTCONTROL_SET_SIZE);
}

CExternalControlSectionImpl::Selection CExternalControlSectionImpl::Select(uint32_t set, uint32_t) {
  mSet = std::min(set, EXTCONTROL_SET_COUNT - 1);
  PostEvent(kSectionEventReinitialized, 0);
  return GetSelection();
}

bool CExternalControlSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (!mSets) return true;
  // The flagged row counts its offset from the start of the global record, so its base steps back
  // there; with set 3 selected, other rows start at mSets + 3 * EXTCONTROL_SET_SIZE.
  desc->data = desc->flags & kGlobalValue ? mSets - EXTCONTROL_SETS_OFFSET
                                          : mSets + mSet * EXTCONTROL_SET_SIZE;
  return true;
}
