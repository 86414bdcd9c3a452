/*
 * Binds the current combination inside the remote-synth image. A static layout supplies the mode,
 * record offset, table, start record and id bases; the shared sound setup takes it first, then
 * each timbre gets its slice of the same record.
 */
#include "sections/CombiPlaySectionImpl.h"

#include "model/RemoteSynthLayout.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace {

const CSoundSectionImpl::SLayout& CombiLayout() {
  static const CSoundSectionImpl::SLayout layout{
      eModeCombiPlay,
      Z52407::layout::kCurrentCombiOffset,
      &Z52407::TABLEDESC_COMBIPLAY,
      Z52407::INITCHUNK_COMBI(),
      CCombiTimbreSectionImpl::kTimbre0Base,
      {0x1500, 0x1B00, 0x1E00, true},
      {0x1600, 0x1700, 0x1800, 0x1900, 0x1A00, 0x1C00, 0x1D00, 0x1F00},
      {0x300, 0x400},
  };
  return layout;
}

}  // namespace

void Z52407CCombiPlaySectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                                       Z52407::CHUNK_REMOTESYNTH* image, Z52407::ISection*,
                                       Z52407::ISection* progEdit, Z52407::ISection* global) {
  // The timbres receive this list's address below, so it is filled before they are set up.
  mChannels.Init("Gch");
  const SLayout& layout = CombiLayout();
  InitSound(host, rtc, global, image, layout);
  for (int32_t t = 0; t < 16; ++t) {
    // One offset serves the live record and the start record: timbre 2 lies two timbre records
    // past SOUND_TIMBRES_OFFSET in both, with ids from timbre0 + 0x200.
    const uint32_t offset = SOUND_TIMBRES_OFFSET + TIMBRE_RECORD_SIZE * static_cast<uint32_t>(t);
    mTimbres[static_cast<size_t>(t)].Init(
        host, Z52407::TABLEDESC_COMBIPLAYTRK, eModeCombiPlay, layout.timbre0 + 0x100 * t,
        Record() + offset, TIMBRE_RECORD_SIZE, layout.initImage + offset, progEdit, rtc, this, t,
        &mChannels);
  }
}
