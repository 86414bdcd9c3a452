#pragma once
// The section over the current song's timbres: the shared sound record with
// sixteen tracks, and two values the editor keeps, the current track and a
// tempo. Its parameter changes leave on mode byte 4.

#include <cstdint>
#include <string>

#include "model/SectionListImplBaseT.h"
#include "model/SoundIndex.h"
#include "sections/SoundSectionImpl.h"
#include "sections/TimbreSections.h"

class CMultiSectionImpl : public CSoundSectionImpl {
public:
  static constexpr int32_t kIdCurrentTrack = 0x1F00;
  static constexpr int32_t kIdTempo = 0x1F01;

  CMultiSectionImpl() : mTracks(16) {}

  // progPlay is not kept; progEdit is handed to the tracks.
  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407::CHUNK_REMOTESYNTH* image,
            Z52407::ISection* global, Z52407::ISection* progPlay, Z52407::ISection* progEdit);

  Z52407::ISectionList* GetTrack() override { return &mTracks; }

  // Track 0-15's MIDI channel; -1 for another track.
  int32_t GetTrackMIDICh(int32_t track) const;
  // A track's program within its bank, or its bank and program; notified,
  // not sent. Other tracks: nothing.
  void PutTrackSound(int32_t track, int32_t program);
  void PutTrackSound(int32_t track, Z52407::SSoundIndex& index);

  // The current track put as text with the send flag goes to the instrument
  // as the whole song timbre record.
  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override;

  // Hooks of the section template.
  void OnParamChanged(int32_t id, eChgSource source) override;
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const override;

protected:
  CTimbreStdSectionImpl* Timbre(int32_t t) override { return &mTracks[static_cast<size_t>(t)]; }

private:
  CSectionListImplBaseT<CMultiTrackSectionImpl> mTracks;
  uint8_t mTempo[2] = {10000 & 0xFF, 10000 >> 8};  // little-endian, as the table reads it
  uint8_t mCurrentTrack = 0;
};
