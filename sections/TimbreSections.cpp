/*
 * Adds the rules in which combination timbres and multi tracks differ from the shared timbre
 * section. Both find the controller of knobs 4-7 through an assign stored in the owning sound, and
 * both extend the descriptor after the base class has prepared it. The base class asks
 * GetKnobControlChange for knobs 0-7 when it builds its controller filter.
 */
#include "sections/TimbreSections.h"

#include "sections/IRemoteSynth.h"
#include "sections/RTCSectionImpl.h"

namespace {

// Knobs 0-3 send their page-A controllers; knobs 4-7 the controller of the
// B assign the sound holds at firstAssignId + knob - 4.
int32_t KnobController(const Z52407::ISoundSection* owner, int32_t knob, int32_t firstAssignId) {
  using namespace Z52407::rtc;
  if (knob >= 0 && knob < kKnobCount) return RTCKNOBTABLE_PAGEA_CC[knob];
  if (knob < kKnobCount || knob >= 2 * kKnobCount || !owner) return -1;
  // Knob 5 with a first id of 0x106 reads id 0x107; the assign found there is checked before it
  // indexes the table.
  const int32_t assign = owner->GetParamI(firstAssignId + knob - kKnobCount);
  if (assign < 0 || assign >= kAssignCount) return -1;
  const int32_t controller = RTCKNOBTABLE_PAGEB_CC[assign];
  return controller < 0 ? -1 : controller;
}

}  // namespace

void CCombiTimbreSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode code,
                                   int32_t idBase, void* record, uint32_t size,
                                   const void* initImage, Z52407::ISection* progEdit,
                                   Z52407CRTCSectionImpl* rtc, Z52407::ISoundSection* owner,
                                   int32_t timbre, CStringConverterEnumCombiMIDICh* channels) {
  CTimbreStdSectionImpl::Init(host, table, code, idBase, record, size, initImage, progEdit, rtc,
                              owner, timbre);
  mChannels = channels;
}

int32_t CCombiTimbreSectionImpl::GetKnobControlChange(int32_t knob) const {
  return KnobController(mOwner, knob, 0x106);
}

int32_t CCombiTimbreSectionImpl::PutParamIEx(int32_t id, int32_t value, uint32_t flags,
                                             eChgSource source) {
  const int32_t timbre = GetTimbre();
  // Timbres 12-15 belong to no group, so their switch goes straight to the base class.
  if ((id & 0xFF) == kSubGroup && value == 0 && timbre < 12 && mOwner) {
    const int32_t first = timbre < 6 ? 0 : 6;
    int32_t on = 0;
    for (int32_t t = first; t < first + 6; ++t) {
      const int32_t other = kTimbre0Base + 0x100 * t + kSubGroup;
      Z52407::ISection* section = nullptr;
      if (mOwner->FindSectionByPID(other, &section) && section) on += section->GetParamI(other) != 0;
    }
    // The count is taken before the write and does not look at which timbre is on: with exactly
    // one on, a 0 from any member of the group returns 0 and stores nothing. Timbre 8 counts
    // timbres 6-11.
    if (on == 1) return 0;
  }
  return CTimbreStdSectionImpl::PutParamIEx(id, value, flags, source);
}

bool CCombiTimbreSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CTimbreStdSectionImpl::PrepareParamDesc(index, desc)) return false;
  if ((desc->id & 0xFF) == kSubChannel && mChannels) desc->converter = mChannels;
  return true;
}

int32_t CMultiTrackSectionImpl::GetKnobControlChange(int32_t knob) const {
  return KnobController(mOwner, knob, 0x3);
}

bool CMultiTrackSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CTimbreStdSectionImpl::PrepareParamDesc(index, desc)) return false;
  const int32_t sub = desc->id & 0xFF;
  const bool midiSetting =
      sub == kSubStatus || sub == kSubChannel || (sub >= kSubFirstFilter && sub <= kSubLastFilter);
  auto* synth = dynamic_cast<Z52407::IRemoteSynth*>(mHost);
  // The song state is asked whenever a descriptor is prepared, so no stored lock has to be lifted
  // when the song stops. A host that is no IRemoteSynth leaves the settings open.
  if (midiSetting && synth && synth->GetSongRunning()) desc->flags |= kParamDisabled | kParamReadOnly;
  return true;
}
