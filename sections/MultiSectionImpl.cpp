/*
 * Connects the current song's timbre record to the shared sound section and to sixteen track
 * sections. Init first binds the base section to the record, then gives each track its own slice
 * of that record, of the initial image and of the parameter ids. The track calls turn a track
 * number into an id in that track's page and go through the track's section. The current track and
 * the tempo live in this object instead of the record, so their descriptors are redirected here,
 * and a change of current track is passed on to the host.
 */
#include "sections/MultiSectionImpl.h"

#include "model/RemoteSynthLayout.h"
#include "sections/IRemoteSynth.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace {

// Built on the first call, because it stores the pointer that INITCHUNK_SEQTIMBRE returns after
// building its image. The reference stays valid afterwards, and Init reads the track id base and
// the initial image from it.
const CSoundSectionImpl::SLayout& MultiLayout() {
  static const CSoundSectionImpl::SLayout layout{
      eModeMulti,
      Z52407::layout::kCurrentSongTimbresOffset,
      &Z52407::TABLEDESC_MULTI,
      Z52407::INITCHUNK_SEQTIMBRE(),
      CMultiTrackSectionImpl::kTimbre0Base,
      {0x1400, 0x1A00, 0x1D00, true},
      {0x1500, 0x1600, 0x1700, 0x1800, 0x1900, 0x1B00, 0x1C00, 0x1E00},
      {0x200, 0x300},
  };
  return layout;
}

// Track t's ids start at this value plus 0x100 * t, so track 3 starts 0x300 above it. It has to
// equal the layout's timbre0, from which Init numbers the tracks, or the lookups below would ask a
// track for ids it does not own.
constexpr int32_t kTrackPage = CMultiTrackSectionImpl::kTimbre0Base;

}  // namespace

void CMultiSectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                             Z52407::CHUNK_REMOTESYNTH* image, Z52407::ISection* global,
                             Z52407::ISection*, Z52407::ISection* progEdit) {
  const SLayout& layout = MultiLayout();
  // Has to come before the loop, which takes Record() as the base of each track's data.
  InitSound(host, rtc, global, image, layout);
  for (int32_t t = 0; t < 16; ++t) {
    // The same offset serves the live record and the initial image, so both need the same
    // arrangement. Track 3's slice starts 3 * TIMBRE_RECORD_SIZE after the first timbre in each.
    const uint32_t offset = SOUND_TIMBRES_OFFSET + TIMBRE_RECORD_SIZE * static_cast<uint32_t>(t);
    mTracks[static_cast<size_t>(t)].Init(host, Z52407::TABLEDESC_MULTITRK, eModeMulti,
                                         layout.timbre0 + 0x100 * t, Record() + offset,
                                         TIMBRE_RECORD_SIZE, layout.initImage + offset, progEdit,
                                         rtc, this, t);
  }
}

int32_t CMultiSectionImpl::GetTrackMIDICh(int32_t track) const {
  if (track < 0 || track > 15) return -1;
  return mTracks[static_cast<size_t>(track)].GetParamI(kTrackPage + 0x100 * track +
                                                       CTimbreStdSectionImpl::kSubChannel);
}

void CMultiSectionImpl::PutTrackSound(int32_t track, int32_t program) {
  if (track < 0 || track > 15) return;
  CMultiTrackSectionImpl& section = mTracks[static_cast<size_t>(track)];
  const int32_t id = kTrackPage + 0x100 * track + CTimbreStdSectionImpl::kSubProgram;
  // The bits from 7 up hold the bank and are kept. With 643 stored (bank 5, program 3), program 10
  // gives 640 | 10 = 650, which is bank 5, program 10.
  section.PutParamIEx(id, (section.GetParamI(id) & 0xFF80) | (program & 0x7F), kPutNotify,
                      eChgSourceEditor);
}

void CMultiSectionImpl::PutTrackSound(int32_t track, Z52407::SSoundIndex& index) {
  if (track < 0 || track > 15) return;
  // Masks the caller's own struct, since index is a reference: a program of 130 comes back as 2.
  // With bank 5 the value put is then 5 * 128 + 2 = 642.
  index.program &= 0x7F;
  const int32_t id = kTrackPage + 0x100 * track + CTimbreStdSectionImpl::kSubProgram;
  mTracks[static_cast<size_t>(track)].PutParamIEx(id, index.bank * 128 + index.program,
                                                  kPutNotify, eChgSourceEditor);
}

std::string CMultiSectionImpl::PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                           eChgSource source) {
  // Both conditions are needed for the whole-record dump. Another id, or the current track put
  // without kPutSend, takes the base section's ordinary path.
  if (id != kIdCurrentTrack || !(flags & kPutSend)) {
    return CSoundSectionImpl::PutParamSEx(id, text, flags, source);
  }
  // Flags of 0 drop kPutSend, so the base section stores the value without being asked to send it;
  // the dump below does the sending. Other flags given by the caller, such as kPutNotify, are
  // dropped with it.
  const std::string result = CSoundSectionImpl::PutParamSEx(id, text, 0, source);
  // The controller section's state is saved before the dump and put back after it, so this order
  // must stay. Each step copes with a null pointer: without a host or a MIDI link the dump is
  // skipped, but the state is still restored and the text returned.
  Z52407::RTCSTAT saved{};
  if (mRtc) mRtc->SaveStat(&saved);
  if (Z52407::IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr) {
    link->SendCurSongTimbreDump(Record(), Z52407::layout::kCombiSize);
  }
  if (mRtc) mRtc->RestoreStat(&saved, 2);
  return result;
}

void CMultiSectionImpl::OnParamChanged(int32_t id, eChgSource source) {
  CSoundSectionImpl::OnParamChanged(id, source);
  if (id == kIdCurrentTrack) {
    // A dynamic_cast of a null host gives null, so one test covers both having no host and having
    // a host that is not an IRemoteSynth.
    if (auto* synth = dynamic_cast<Z52407::IRemoteSynth*>(mHost)) synth->SetSeqCurTrack(mCurrentTrack);
  }
}

bool CMultiSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  // The base call comes first because it fills the descriptor whose id is read below; when it
  // fails, nothing is redirected.
  if (!CSoundSectionImpl::PrepareParamDesc(index, desc)) return false;
  if (desc->id == kIdCurrentTrack || desc->id == kIdTempo) {
    // These two rows have offset 0 in the table, which in the record is the name. Pointing data at
    // the members and setting the offset to 0 makes reads and puts reach mTempo's two bytes or
    // mCurrentTrack instead. The const_cast is needed because this method is const while the
    // descriptor's data pointer is writable.
    desc->data = const_cast<uint8_t*>(desc->id == kIdTempo ? mTempo : &mCurrentTrack);
    desc->offset = 0;
  }
  return true;
}
