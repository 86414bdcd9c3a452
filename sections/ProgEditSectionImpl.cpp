/*
 * Serves the program edit pages from two places: page 0x2300 and the program name go through the
 * section template, and any other id is handed to mOsc. The parameter calls make that choice with
 * IsOwn, so an id has one owner. Page 0x2300 values sit in mEditBuffer, which PrepareParamDesc
 * swaps in as the data of the flagged entries. Init has to run first, since it stores the pointers
 * and binds the table.
 */
#include "sections/ProgEditSectionImpl.h"

#include <cstring>

#include "model/RemoteSynthLayout.h"
#include "sections/ProgramTables.h"
#include "sections/RTCSectionImpl.h"

using namespace Z52407;

namespace {

// Buffer bytes of the three switches that start at -1 ("PROG").
constexpr uint32_t kProgSwitchBytes[] = {1, 25, 29};
// Must equal kBuffer in the edit table, or PrepareParamDesc would not redirect those rows to the
// buffer.
constexpr uint32_t kEditBufferFlag = 0x400;

}  // namespace

void Z52407CProgEditSectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                                      Z52407CProgPlaySectionImpl* play, CHUNK_REMOTESYNTH* image) {
  mRtc = rtc;
  mOsc.Init(host, eModeProgEdit, play, image);
  ResetEditBuffer();
  BindSection(host, TABLEDESC_PROGEDIT, eModeProgEdit, 0,
              reinterpret_cast<uint8_t*>(image) + layout::kCurrentProgramOffset,
              layout::kProgramSize, INITCHUNK_PROG().bytes);
}

void Z52407CProgEditSectionImpl::ResetEditBuffer() {
  std::memset(mEditBuffer, 0, sizeof(mEditBuffer));
  // 0xFF is -1 as a signed byte, the PROG setting; the zero fill alone would leave these switches
  // at Off.
  for (uint32_t byte : kProgSwitchBytes) mEditBuffer[byte] = 0xFF;
}

int32_t Z52407CProgEditSectionImpl::GetIndexByParamID(int32_t id) const {
  return IsOwn(id) ? CSectionImplBaseT::GetIndexByParamID(id) : mOsc.GetIndexByParamID(id);
}

bool Z52407CProgEditSectionImpl::GetParamDesc(int32_t id, SParamDesc* desc) const {
  return IsOwn(id) ? CSectionImplBaseT::GetParamDesc(id, desc) : mOsc.GetParamDesc(id, desc);
}

int32_t Z52407CProgEditSectionImpl::GetParamI(int32_t id) const {
  return IsOwn(id) ? CSectionImplBaseT::GetParamI(id) : mOsc.GetParamI(id);
}

int32_t Z52407CProgEditSectionImpl::GetParamI_AvoidToCallISectionsPrepareParamDesc(
    int32_t id) const {
  return IsOwn(id) ? CSectionImplBaseT::GetParamI_AvoidToCallISectionsPrepareParamDesc(id)
                   : mOsc.GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
}

std::string Z52407CProgEditSectionImpl::GetParamS(int32_t id) const {
  return IsOwn(id) ? CSectionImplBaseT::GetParamS(id) : mOsc.GetParamS(id);
}

int32_t Z52407CProgEditSectionImpl::PutParamIEx(int32_t id, int32_t value, uint32_t flags,
                                                eChgSource source) {
  return IsOwn(id) ? CSectionImplBaseT::PutParamIEx(id, value, flags, source)
                   : mOsc.PutParamIEx(id, value, flags, source);
}

std::string Z52407CProgEditSectionImpl::PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                                    eChgSource source) {
  return IsOwn(id) ? CSectionImplBaseT::PutParamSEx(id, text, flags, source)
                   : mOsc.PutParamSEx(id, text, flags, source);
}

void Z52407CProgEditSectionImpl::OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
  if (IsOwn(id)) {
    CSectionImplBaseT::OnRcvMIDIParam(id, value, source);
  } else {
    mOsc.OnRcvMIDIParam(id, value, source);
  }
}

int32_t Z52407CProgEditSectionImpl::GetOSCMode() const {
  return mData ? (static_cast<const uint8_t*>(mData)[PROG_OSC_PART] & 7) : -1;
}

bool Z52407CProgEditSectionImpl::FindSectionByPID(int32_t id, ISection** found) {
  *found = IsOwn(id) ? static_cast<ISection*>(this) : &mOsc;
  return true;
}

void Z52407CProgEditSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  // A null info counts as a full reinitialisation. Clearing comes before the event, so listeners
  // find the fresh values.
  if (!info || info->modeChange == 0) ResetEditBuffer();
  PostEvent(kSectionEventReinitialized, 0);
  mOsc.OnReinitialized(info);
  if (mRtc) mRtc->OnReinitialized(info);
}

void Z52407CProgEditSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
}

bool Z52407CProgEditSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  MarkUnknownProgramValue(mHost, desc);
  // Without this, buffer offsets would be applied to the program record: 0x2300 has byte 0, where
  // the name starts.
  if (desc->flags & kEditBufferFlag) desc->data = const_cast<uint8_t*>(mEditBuffer);
  // These two values can be edited only in oscillator mode 1, Double; in other modes they are
  // disabled and read-only.
  if ((desc->id == 0x2321 || desc->id == 0x2322) && mOsc.GetParamI(0) != 1) {
    desc->flags |= kParamDisabled | kParamReadOnly;
  }
  return true;
}

void Z52407CProgEditSectionImpl::SendMIDIParam(const SParamDesc& desc) {
  // Only types 5 to 10 are sent, as integers. The name stays out on two counts: its type is 4, and
  // id 0xFFFF0000 is negative as int32_t.
  if (!mHost || desc.id < 0 || desc.ptype < 5 || desc.ptype > 10 || !desc.accessor) return;
  IRemoteMIDI* link = mHost->GetRemoteMidi();
  if (!link) return;
  link->SendParamChange(mMode, desc.id, IntAccessor(desc)->GetRaw(desc.data, desc.offset));
}
